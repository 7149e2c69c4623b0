// One QApplication for the whole test program, on whatever platform the environment names
// (the test runner sets the offscreen one).
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The user's data and cache folders (pictures, kept tiles) of the tests' own, never the
    // real user's.
    QTemporaryDir user;
    qputenv("XDG_DATA_HOME", (user.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (user.path() + "/cache").toLocal8Bit());
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
