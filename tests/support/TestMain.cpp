// The main of every test program: the desktop's back ends (the SQLite store, HTTP through
// libcurl), then the tests.

#include <gtest/gtest.h>

#include "DesktopBackends.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    installDesktopBackends();
    return RUN_ALL_TESTS();
}
