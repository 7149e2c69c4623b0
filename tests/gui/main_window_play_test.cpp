// The main window as the play cycle's host: its buttons reach the cycle, and what the cycle
// says shows in the list, the cells, the status line and the AUTO PLAY button.
#include <gtest/gtest.h>
#include <QSettings>

#include "app/ids.h"
#include "gui/main_window_fixture.h"
#include "play/play_cycle.h"
#include "support/replay_screen.h"
#include "support/word_lists.h"
#include "ui/picture_button.h"
#include "ui/word_list_box.h"

namespace lexoran::test {
namespace {

using app::CDictionaryDlg;

// A fake desktop showing a practice board as Chromium drew it.
std::unique_ptr<FakeDesktop> SavedBoard() {
    auto desktop = std::make_unique<FakeDesktop>();
    const auto screen = replay::LoadScreen("board");
    EXPECT_TRUE(screen.has_value());
    if (screen) {
        replay::AddScreenWindow(*desktop, *screen);
        desktop->setForeground(0);
    }
    return desktop;
}

void UseBigList(MainWindowFixture& f) {
    QSettings settings(f.settingsPath(), QSettings::IniFormat);
    settings.setValue("DictPath", test_support::kSystemWordList);
}

TEST(MainWindowPlay, ScanAndSolveFillsTheListAndMarksTheFirstWord) {
    MainWindowFixture f;
    UseBigList(f);
    CDictionaryDlg& w = f.start(SavedBoard());
    f.waitForLoad();
    w.show();
    QTest::mouseClick(w.button(app::kScanSolve), Qt::LeftButton);
    const int count = w.foundWords()->count();
    ASSERT_GT(count, 0);
    EXPECT_EQ(w.statusText(), QStringLiteral("%1 word(s) found").arg(count));
    EXPECT_EQ(w.foundWords()->selectedItems().size(), 1);
    EXPECT_EQ(w.foundWords()->currentRow(), 0);
    int marked = 0;
    for (const auto mark : w.board().tileMarks) marked += mark == Board::kInWord;
    EXPECT_GE(marked, 4);
    // The board's letters came from the screen, not from the greeting.
    EXPECT_NE(w.board().tileText[0], "P");
    EXPECT_TRUE(w.playCycle().timerArmed(play_timer::kHint));

    // SHOW HINT walks on through the list.
    QTest::mouseClick(w.button(app::kShowHint), Qt::LeftButton);
    EXPECT_EQ(w.foundWords()->currentRow(), count > 1 ? 1 : 0);
}

TEST(MainWindowPlay, AutoPlaySwitchesItsButtonAndItsTimers) {
    MainWindowFixture f;
    UseBigList(f);
    CDictionaryDlg& w = f.start(SavedBoard());
    f.waitForLoad();
    w.show();
    ui::PictureButton* autoPlay = w.button(app::kAutoPlay);
    QTest::mouseClick(autoPlay, Qt::LeftButton);
    EXPECT_TRUE(w.playing());
    EXPECT_EQ(autoPlay->text(), QStringLiteral("STOP AUTOPLAY"));
    EXPECT_EQ(autoPlay->size(), QSize(39, 24));  // the STOP AUTOPLAY pictures
    EXPECT_TRUE(w.playCycle().timerArmed(play_timer::kPlay));
    EXPECT_EQ(w.playCycle().timerInterval(play_timer::kPlay), PlayCycle::kFirstStepMs);
    EXPECT_FALSE(w.playCycle().timerArmed(play_timer::kHint));

    QTest::mouseClick(autoPlay, Qt::LeftButton);
    EXPECT_FALSE(w.playing());
    EXPECT_EQ(autoPlay->text(), QStringLiteral("AUTO PLAY"));
    EXPECT_FALSE(w.playCycle().timerArmed(play_timer::kPlay));
    EXPECT_TRUE(w.playCycle().timerArmed(play_timer::kHint));
}

TEST(MainWindowPlay, WithoutTheGameNothingStartsAndTheStatusSaysSo) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start(std::make_unique<FakeDesktop>());
    f.waitForLoad();
    w.show();
    QTest::mouseClick(w.button(app::kAutoPlay), Qt::LeftButton);
    EXPECT_FALSE(w.playing());
    EXPECT_EQ(w.statusText(), QStringLiteral("Game Window not found"));
    EXPECT_EQ(w.button(app::kAutoPlay)->text(), QStringLiteral("AUTO PLAY"));
    QTest::mouseClick(w.button(app::kScanSolve), Qt::LeftButton);
    EXPECT_EQ(w.foundWords()->count(), 0);
}

TEST(MainWindowPlay, TheCycleAsksTheWindowWhetherTheListLoads) {
    MainWindowFixture f;
    UseBigList(f);
    CDictionaryDlg& w = f.start(SavedBoard());
    ASSERT_TRUE(w.storeLoading());
    // Auto-play runs while the user loads another list: its step must not read the half-filled
    // list, and stays due at its own pace.
    PlayCycle& cycle = w.playCycle();
    cycle.ToggleAutoPlay();
    ASSERT_TRUE(cycle.playing());
    const QString status = w.statusText();
    EXPECT_TRUE(cycle.OnTimer(play_timer::kPlay));
    EXPECT_EQ(w.foundWords()->count(), 0);
    EXPECT_EQ(w.statusText(), status);
    EXPECT_EQ(cycle.timerInterval(play_timer::kPlay), PlayCycle::kFirstStepMs);
    // Once the list is whole, the step reads the board. (The play timer may have run that step
    // already and put its own status over the load's, so the wait is for the load alone.)
    ASSERT_TRUE(WaitFor([&w] { return !w.storeLoading(); }));
    EXPECT_TRUE(cycle.OnTimer(play_timer::kPlay));
    EXPECT_GT(w.foundWords()->count(), 0);
    cycle.ToggleAutoPlay();
    EXPECT_FALSE(cycle.playing());
}

}  // namespace
}  // namespace lexoran::test
