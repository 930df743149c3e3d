// The Qt layer's tests run against Qt's offscreen platform; the tests of the
// whole program talk to the X server in $DISPLAY themselves.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Given on the command line, not in the environment: the programs that
    // the tests start must see the real display.
    std::vector<char*> args(argv, argv + argc);
    char platformFlag[] = "-platform";
    char offscreen[] = "offscreen";
    args.push_back(platformFlag);
    args.push_back(offscreen);
    int qtArgc = int(args.size());
    QApplication application(qtArgc, args.data());
    return RUN_ALL_TESTS();
}
