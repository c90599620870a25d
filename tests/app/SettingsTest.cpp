/*
 * Checks that the settings start from their defaults, write to the store when a value really
 * changes, and load again after a restart. Settings is a singleton, so the fixture drops it around
 * each test, and restart() drops it mid-test to force a new load. The tests then compare the
 * getters with the raw store keys.
 */
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "engine/store/UserDefault.h"
#include "support/EngineTest.h"

namespace {

class SettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An instance left by an earlier test would still hold that test's values.
        classic::Settings::destroyInstance();
    }
    void TearDown() override {
        classic::Settings::destroyInstance();
        EngineTest::TearDown();
    }

    // A new run: the settings are read again from the store.
    classic::Settings* restart() {
        classic::Settings::destroyInstance();
        return classic::Settings::getInstance();
    }

    eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
};

TEST_F(SettingsTest, AFreshInstallAimsWithLaserDotsAndHasNoColourBlindMarks) {
    classic::Settings* settings = classic::Settings::getInstance();
    EXPECT_EQ(settings->GetAimingMethod(), classic::EAIM_LASER_DOTS);
    EXPECT_EQ(settings->PuzzleAimingMethod(), classic::EAIM_LASER_DOTS);
    EXPECT_FALSE(settings->GetColorblind());
}

TEST_F(SettingsTest, SettingTheCurrentValuesLeavesTheStoreUntouched) {
    classic::Settings* settings = classic::Settings::getInstance();
    settings->SetAimingMethod(classic::EAIM_LASER_DOTS);
    settings->SetPuzzleAimingMethod(classic::EAIM_LASER_DOTS);
    settings->SetColorblind(false);
    EXPECT_FALSE(store()->hasKey("puzzleModeAim"));
    EXPECT_FALSE(store()->hasKey("ColorBlind"));
}

TEST_F(SettingsTest, ChangesArePersistedAndReadInTheNextRun) {
    classic::Settings::getInstance()->SetAimingMethod(classic::EAIM_NONE);
    classic::Settings::getInstance()->SetColorblind(true);
    // EAIM_NONE is stored as 2; the default of -1 would show a missing key.
    EXPECT_EQ(store()->getIntegerForKey("puzzleModeAim", -1), 2);
    EXPECT_TRUE(store()->getBoolForKey("ColorBlind", false));

    classic::Settings* next = restart();
    EXPECT_EQ(next->GetAimingMethod(), classic::EAIM_NONE);
    EXPECT_TRUE(next->GetColorblind());
}

TEST_F(SettingsTest, AnAimingMethodOutsideTheThreeIsNeitherStoredNorRead) {
    classic::Settings::getInstance()->SetPuzzleAimingMethod(5);
    EXPECT_EQ(classic::Settings::getInstance()->GetAimingMethod(), classic::EAIM_LASER_DOTS);
    EXPECT_FALSE(store()->hasKey("puzzleModeAim"));

    // Written past the setter's check, so the load itself has to reject -3 and fall back to the
    // laser dots.
    store()->setIntegerForKey("puzzleModeAim", -3);
    EXPECT_EQ(restart()->GetAimingMethod(), classic::EAIM_LASER_DOTS);
}

}  // namespace
