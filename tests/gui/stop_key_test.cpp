// The stop key in the main window: taken while auto-play runs, and pressing it ends auto-play
// as STOP AUTOPLAY does.
#include <gtest/gtest.h>
#include <QSettings>

#include "app/ids.h"
#include "gui/main_window_fixture.h"
#include "play/play_cycle.h"
#include "support/replay_screen.h"
#include "support/word_lists.h"
#include "ui/picture_button.h"

namespace lexoran::test {
namespace {

using app::CDictionaryDlg;

TEST(MainWindowStopKey, IsHeldOnlyWhilePlayingAndStopsAutoPlayLikeTheButton) {
    auto owned = std::make_unique<FakeDesktop>();
    FakeDesktop& desktop = *owned;
    const auto screen = replay::LoadScreen("board");
    ASSERT_TRUE(screen.has_value());
    replay::AddScreenWindow(desktop, *screen);
    MainWindowFixture f;
    QSettings(f.settingsPath(), QSettings::IniFormat)
        .setValue("DictPath", test_support::kSystemWordList);
    CDictionaryDlg& w = f.start(std::move(owned));
    f.waitForLoad();
    w.show();
    EXPECT_FALSE(desktop.stopKeyArmed());

    ui::PictureButton* autoPlay = w.button(app::kAutoPlay);
    EXPECT_TRUE(autoPlay->toolTip().contains("Pause")) << autoPlay->toolTip().toStdString();
    QTest::mouseClick(autoPlay, Qt::LeftButton);
    ASSERT_TRUE(w.playing());
    EXPECT_TRUE(desktop.stopKeyArmed());

    ASSERT_TRUE(w.playCycle().timerArmed(play_timer::kStopKey));
    desktop.pressStopKey();
    // The watch's next tick (its pace is the cycle's, and tested there) stops auto-play.
    EXPECT_TRUE(w.playCycle().OnTimer(play_timer::kStopKey));
    EXPECT_FALSE(w.playing());
    EXPECT_EQ(autoPlay->text(), QStringLiteral("AUTO PLAY"));
    for (const int id : {play_timer::kPlay, play_timer::kColumn, play_timer::kStopKey})
        EXPECT_FALSE(w.playCycle().timerArmed(id)) << id;
    EXPECT_FALSE(desktop.stopKeyArmed());

    // Played again, then stopped with the button: the key is given back all the same.
    QTest::mouseClick(autoPlay, Qt::LeftButton);
    ASSERT_TRUE(w.playing());
    EXPECT_TRUE(desktop.stopKeyArmed());
    QTest::mouseClick(autoPlay, Qt::LeftButton);
    EXPECT_FALSE(w.playing());
    EXPECT_FALSE(desktop.stopKeyArmed());
}

}  // namespace
}  // namespace lexoran::test
