#include "popups/GDPRPopup.h"

#include <gtest/gtest.h>

namespace {

class GDPRPopupConsentState : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        GDPRPopup::userLocatedInGdprZone = GDPRPopup::kZoneUnknown;
        GDPRPopup::isUserFromEurope = false;
    }
};

TEST_F(GDPRPopupConsentState, TheHostDecidesTheZoneOnlyWhileItIsUnknown) {
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), -2);
    GDPRPopup::setUserInEea(true);
    EXPECT_TRUE(GDPRPopup::isUserFromEurope.load());
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), 1);

    // A later report changes the flag, not the zone already decided.
    GDPRPopup::setUserInEea(false);
    EXPECT_FALSE(GDPRPopup::isUserFromEurope.load());
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), 1);
}

TEST_F(GDPRPopupConsentState, AZoneFromTheCountryCheckStays) {
    GDPRPopup::userLocatedInGdprZone = 0;
    GDPRPopup::setUserInEea(true);
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), 0);
}

}  // namespace
