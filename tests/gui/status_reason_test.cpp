// The status line keeps the locator's texts exactly; why the game was not found shows as its
// tooltip, and goes once the game is found or another text replaces it.
#include <gtest/gtest.h>

#include "app/ids.h"
#include "gui/main_window_fixture.h"
#include "support/replay_screen.h"
#include "ui/picture_button.h"
#include "ui/status_line.h"

namespace lexoran::test {
namespace {

using app::CDictionaryDlg;

TEST(StatusReason, TheTooltipSaysWhyTheGameIsNotFound) {
    auto owned = std::make_unique<FakeDesktop>();
    FakeDesktop& desktop = *owned;
    MainWindowFixture f;
    CDictionaryDlg& w = f.start(std::move(owned));
    f.waitForLoad();
    w.show();

    QTest::mouseClick(w.button(app::kScanSolve), Qt::LeftButton);
    EXPECT_EQ(w.statusText(), QStringLiteral("Game Window not found"));
    // The reason first; a standing note of the window (where unread tiles go) may follow.
    EXPECT_TRUE(
        w.statusLine()->toolTip().startsWith(QStringLiteral("no browser window is open\n")) ||
        w.statusLine()->toolTip() == QStringLiteral("no browser window is open"))
        << w.statusLine()->toolTip().toStdString();
    const QString note = w.statusLine()->toolTip().section(QLatin1Char('\n'), 1);

    desktop.setWaylandSession(true);
    QTest::mouseClick(w.button(app::kScanSolve), Qt::LeftButton);
    EXPECT_EQ(w.statusText(), QStringLiteral("Game Window not found"));
    EXPECT_TRUE(w.statusLine()->toolTip().contains("--ozone-platform=x11"));
    EXPECT_TRUE(w.statusLine()->toolTip().endsWith(note));

    // The game shows: found, and the tooltip has nothing left to say.
    const auto screen = replay::LoadScreen("board");
    ASSERT_TRUE(screen.has_value());
    replay::AddScreenWindow(desktop, *screen);
    QTest::mouseClick(w.button(app::kScanSolve), Qt::LeftButton);
    EXPECT_NE(w.statusText(), QStringLiteral("Game Window not found"));
    // (The standing note may have changed meanwhile: a tile of the saved screen was kept.)
    EXPECT_FALSE(w.statusLine()->toolTip().contains("browser"))
        << w.statusLine()->toolTip().toStdString();
}

}  // namespace
}  // namespace lexoran::test
