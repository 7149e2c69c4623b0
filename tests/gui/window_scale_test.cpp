// A window position given on the command line is in the screen's own pixels at every scale.
// This program runs with the screen scaled by 1.5 (QT_SCALE_FACTOR, set by the test's
// environment), where the toolkit's own units are 1.5 screen pixels wide.

#include <gtest/gtest.h>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "app/window_place.h"

namespace lexoran::app {
namespace {

TEST(GivenPlace, ReadsTheGeometryFormAndOnlyItsPosition) {
    struct Case {
        const char* given;
        bool named;
        GivenPlace place;
    };
    const Case cases[] = {
        {"+1100+40", true, {1100, 40, false, false}},
        {"257x333+1100+40", true, {1100, 40, false, false}},
        {"=300x200-10+0", true, {10, 0, true, false}},
        {"+0-25", true, {0, 25, false, true}},
        {"300x200", false, {}},
        {"", false, {}},
        {"+1100", false, {}},
        {"+a+b", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const std::optional<GivenPlace> got = ParseGivenPlace(QString::fromLatin1(c.given));
        ASSERT_EQ(got.has_value(), c.named);
        if (!got)
            continue;
        EXPECT_EQ(got->x, c.place.x);
        EXPECT_EQ(got->y, c.place.y);
        EXPECT_EQ(got->fromRight, c.place.fromRight);
        EXPECT_EQ(got->fromBottom, c.place.fromBottom);
    }
}

TEST(GivenPlace, GeometryOptionLeavesTheArgumentsWithoutIt) {
    char a0[] = "lexoran", a1[] = "-qwindowgeometry", a2[] = "+1100+40", a3[] = "--print-status",
         a4[] = "--geometry", a5[] = "+5+6", a6[] = "-geometry";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6, nullptr};
    int argc = 7;
    const std::optional<QString> value = TakeGeometryOption(argc, argv);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, "+5+6");  // the last one counts
    ASSERT_EQ(argc, 3);         // a trailing option without a value is left for the toolkit
    EXPECT_STREQ(argv[1], "--print-status");
    EXPECT_STREQ(argv[2], "-geometry");
    EXPECT_EQ(argv[3], nullptr);
}

TEST(GivenPlace, FrameGoesToTheScreenPixelsNamedAtScaleOneAndAHalf) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_DOUBLE_EQ(screen->devicePixelRatio(), 1.5) << "run with QT_SCALE_FACTOR=1.5";
    // The screen's size in its own pixels.
    const QSize pixels = screen->geometry().size() * 1.5;

    QDialog window;
    window.setFixedSize(200, 100);  // 300 x 150 screen pixels
    MoveToScreenPixels(window, GivenPlace{300, 45});
    window.show();
    // 300 and 45 screen pixels are 200 and 30 of the window's units; read as units they
    // would have put it at 450, 67 screen pixels.
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(200, 30));

    // Counted from the right and bottom edges: the frame's far corner is that far inside. (The
    // frame's size is known once the window is shown, so it is moved after that here.)
    QDialog corner;
    corner.setFixedSize(200, 100);
    corner.show();
    MoveToScreenPixels(corner, GivenPlace{30, 15, true, true});
    const QRect frame = corner.frameGeometry();
    EXPECT_NEAR((frame.right() + 1) * 1.5, pixels.width() - 30, 1.5);
    EXPECT_NEAR((frame.bottom() + 1) * 1.5, pixels.height() - 15, 1.5);
}

}  // namespace
}  // namespace lexoran::app
