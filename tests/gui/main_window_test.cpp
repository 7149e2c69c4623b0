/*
 * Drives the main window through start-up, layout, painting, status, list selection, closing,
 * keys, the tray and the menus, each test building a fresh MainWindowFixture so its settings file
 * and fake tray are its own. Most tests call start() and then waitForLoad() before acting, because
 * the buttons, the list and the option actions stay disabled while the word list loads. Settings
 * meant for the first run are written with QSettings before start(). Results are read back through
 * the window's accessors, the statuses the fixture recorded from statusChanged, and the fake
 * tray's counters.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QWindow>
#include <thread>

#include "app/ids.h"
#include "app/show_status.h"
#include "gui/main_window_fixture.h"
#include "play/play_cycle.h"
#include "support/word_lists.h"
#include "ticker/status_bar_ticker.h"
#include "ui/board_view.h"
#include "ui/picture_button.h"
#include "ui/status_line.h"
#include "ui/word_list_box.h"

namespace lexoran::test {
namespace {

using app::CDictionaryDlg;

// Collects the found-words list and every button whose id lies from kPlayHint through kScanSolve
// inclusive, so the set is whatever ids fall in that range.
std::vector<QWidget*> LockedDuringLoad(CDictionaryDlg& w) {
    std::vector<QWidget*> widgets{w.foundWords()};
    for (int id = app::kPlayHint; id <= app::kScanSolve; ++id) widgets.push_back(w.button(id));
    return widgets;
}

// The fixture's statusChanged connection records every status in order, so checking it before
// waitForLoad shows the greeting comes first and the load notice second, with no third status yet.
TEST(MainWindowStart, SaysWhatItDoesInOrderAndLocksTheWindowWhileLoading) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    // The load has begun but its end step waits for the event loop.
    EXPECT_EQ(f.statuses, (QStringList{"This is a GUI application", "Loading In Progress..."}));
    for (QWidget* widget : LockedDuringLoad(w))
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    // While loading, Program Options and the Dictionary Editor are off, but About stays usable.
    EXPECT_FALSE(w.action(app::kProgramOptions)->isEnabled());
    EXPECT_FALSE(w.action(app::kDictionaryEditor)->isEnabled());
    EXPECT_TRUE(w.action(app::kAbout)->isEnabled());

    f.waitForLoad();
    EXPECT_EQ(f.statuses.last(), QStringLiteral("Loading Completed"));
    for (QWidget* widget : LockedDuringLoad(w)) EXPECT_TRUE(widget->isEnabled());
    EXPECT_TRUE(w.action(app::kProgramOptions)->isEnabled());
    // More than 50000 words means the default list under LEXORAN_BINARY_DIR was read, and a
    // non-negative FindWord means "plane" is in it.
    EXPECT_GT(w.store().Count(), 50000);
    EXPECT_GE(w.store().FindWord("plane"), 0);
}

// No setting is written before start(), so the window writes its defaults; nine keys are checked
// here, and the count of 13 covers the four left unchecked.
TEST(MainWindowStart, FirstRunWritesTheDefaultsAndGreets) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    QSettings stored(f.settingsPath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("OnTop").toInt(), 1);
    EXPECT_EQ(stored.value("MinimizeTray").toInt(), 0);
    EXPECT_EQ(stored.value("PlaySpeed").toInt(), 3);
    EXPECT_EQ(stored.value("ComboSel").toInt(), 6);
    EXPECT_EQ(stored.value("DictPath").toString(),
              QStringLiteral(LEXORAN_BINARY_DIR "/dictionary.dat"));
    EXPECT_EQ(stored.value("SoundPath").toString(),
              QStringLiteral(LEXORAN_BINARY_DIR "/Venmora.wav"));
    EXPECT_EQ(stored.value("PicturesFolder").toString(), QString());
    EXPECT_EQ(stored.value("PlayOnce").toInt(), 1);
    EXPECT_EQ(stored.value("KeepBoardRich").toInt(), 0);
    EXPECT_EQ(stored.allKeys().size(), 13);

    // The greeting spells PLAY in tiles 0 to 3 and WORDS in tiles 15 to 19, with one space in each
    // of tiles 4 to 14, and no tile carries a mark.
    const auto& text = w.board().tileText;
    EXPECT_EQ(text[0] + text[1] + text[2] + text[3], "PLAY");
    EXPECT_EQ(text[15] + text[16] + text[17] + text[18] + text[19], "WORDS");
    for (int k = 4; k < 15; ++k) EXPECT_EQ(text[k], " ");
    EXPECT_EQ(w.board().tileMarks, (std::array<std::int32_t, Board::kTiles>{}));
}

TEST(MainWindowStart, ControlHeldAtStartKeepsTheNewsBandAway) {
    // controlHeld must be set before start(), since the ticker is already present or absent right
    // after start() returns.
    for (const bool held : {true, false}) {
        MainWindowFixture f;
        f.controlHeld = held;
        CDictionaryDlg& w = f.start();
        EXPECT_EQ(w.ticker() == nullptr, held);
        if (!held) {
            // Its download waits for the word list, so as not to slow the start.
            EXPECT_FALSE(w.ticker()->running());
            f.waitForLoad();
            // Either outcome shows the download began after the load, without the test needing a
            // network.
            EXPECT_TRUE(w.ticker()->running() || !w.ticker()->lastError().isEmpty());
        }
    }
}

TEST(MainWindowStart, TheChimePlaysOnlyWhenTheSettingSaysSo) {
    for (const bool on : {false, true}) {
        MainWindowFixture f;
        {
            // Kept in its own scope so the QSettings object is destroyed, and its value written to
            // the file, before start() reads it.
            QSettings settings(f.settingsPath(), QSettings::IniFormat);
            settings.setValue("PlayStartup2", on ? 1 : 0);
        }
        CDictionaryDlg& w = f.start();
        EXPECT_EQ(w.chime() != nullptr, on);
        if (on) {
            // With the chime on, its source is the default SoundPath written on first run.
            EXPECT_EQ(w.chime()->source(), QUrl::fromLocalFile(LEXORAN_BINARY_DIR "/Venmora.wav"));
        }
    }
}

TEST(MainWindowLayout, BothViewsPlaceTheirPartsAndComeBack) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    w.show();
    // In the compact view the panel moves from y 160 to y 0 and the status line from 260 to 100,
    // so the height below the menu is 120, the panel's 100 plus the status line's 20, instead of
    // 280.
    auto check = [&](bool compact) {
        EXPECT_EQ(w.compact(), compact);
        EXPECT_EQ(w.buttonPanel()->geometry(), QRect(0, compact ? 0 : 160, 257, 100));
        EXPECT_EQ(w.statusLine()->geometry(), QRect(0, compact ? 100 : 260, 257, 20));
        EXPECT_EQ(w.foundWords()->isVisible(), !compact);
        EXPECT_EQ(w.boardView()->isVisible(), !compact);
        EXPECT_EQ(w.size().height() - w.mainMenu()->height(), compact ? 120 : 280);
        EXPECT_EQ(w.size().width(), 257);
        // The buttons keep their places on the panel in both views.
        EXPECT_EQ(w.button(app::kAutoPlay)->pos(), QPoint(41, 23));
        EXPECT_EQ(w.button(app::kScanSolve)->pos(), QPoint(76, 61));
        EXPECT_EQ(w.button(app::kShowHint)->pos(), QPoint(112, 26));
        EXPECT_EQ(w.button(app::kPlayHint)->pos(), QPoint(185, 25));
        EXPECT_EQ(w.button(app::kToggleView)->pos(), QPoint(144, 68));
        EXPECT_EQ(w.button(app::kToggleView)->text(), compact ? "EXPAND" : "COLLAPSE");
    };
    check(false);
    SaveShot(w, "main-expanded");
    // The cells and the list from dialog units: 9,8 18x15 and 139,3 29x91.
    EXPECT_EQ(ui::BoardView::CellRect(0), QRect(14, 13, 27, 24));
    EXPECT_EQ(ui::BoardView::CellRect(19), QRect(170, 122, 27, 24));
    EXPECT_EQ(w.foundWords()->geometry(), QRect(209, 5, 44, 148));

    // Toggling twice checks the expanded geometry comes back unchanged after a compact pass.
    QTest::mouseClick(w.button(app::kToggleView), Qt::LeftButton);
    check(true);
    SaveShot(w, "main-compact");
    EXPECT_EQ(w.button(app::kToggleView)->size(), QSize(41, 14));  // the EXPAND pictures
    QTest::mouseClick(w.button(app::kToggleView), Qt::LeftButton);
    check(false);
}

// Cell 0 has no mark and shows the base colour, marks 1 and 2 show their own colours, and 7 is
// outside the marks, so cell 3 must match none of the three.
TEST(MainWindowPainting, CellsTakeTheColourOfTheirMark) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    w.show();
    std::array<std::int32_t, Board::kTiles> marks{};
    marks[1] = 1;
    marks[2] = 2;
    marks[3] = 7;  // not a mark: left unpainted
    w.ShowTileMarks(marks);
    const QImage shot = w.boardView()->grab().toImage();
    auto cornerOf = [&](int k) {
        // Samples one pixel in from the cell's top-left corner.
        return shot.pixelColor(ui::BoardView::CellRect(k).topLeft() + QPoint(1, 1));
    };
    EXPECT_EQ(cornerOf(0), QColor(241, 135, 8));
    EXPECT_EQ(cornerOf(1), QColor(159, 226, 75));
    EXPECT_EQ(cornerOf(2), QColor(184, 140, 64));
    for (const QColor& mark : {QColor(241, 135, 8), QColor(159, 226, 75), QColor(184, 140, 64)}) {
        EXPECT_NE(cornerOf(3), mark);
    }
    // In the compact view the board is not painted, but the marks are still kept.
    w.ToggleCompact();
    marks[4] = 1;
    w.ShowTileMarks(marks);
    EXPECT_EQ(w.board().tileMarks[4], 1);
}

// The worker is joined, so ShowStatus has returned before the first check; the text still differs
// because it was queued to the window's thread and arrives only when WaitFor runs the event loop.
TEST(MainWindowStatus, ShowStatusFromAnotherThreadArrivesOnTheWindowsThread) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    std::thread worker([] { app::ShowStatus("from the loader"); });
    worker.join();
    EXPECT_NE(w.statusText(), QStringLiteral("from the loader"));  // queued, not painted from there
    ASSERT_TRUE(WaitFor([&] { return w.statusText() == QStringLiteral("from the loader"); }));
    EXPECT_EQ(w.statusLine()->text(), QStringLiteral("from the loader"));
}

TEST(MainWindowList, SelectingAWordMarksItsTilesAndRightClickOnlyRemembersIt) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    w.show();
    // Type a board by hand, as a user would, and solve it with Enter.
    const char* rows[] = {"SCARE", "PLOTS", "BRINE", "GAMED"};
    QTest::mouseClick(w.boardView(), Qt::LeftButton, {}, ui::BoardView::CellRect(0).center());
    for (int k = 0; k < Board::kTiles; ++k) {
        // Qt key codes for A to Z are consecutive, so an offset from Key_A picks the letter; Tab
        // moves on after every tile but the last, and Return then solves.
        QTest::keyClick(&w, Qt::Key(Qt::Key_A + (rows[k / 5][k % 5] - 'A')));
        if (k < Board::kTiles - 1)
            QTest::keyClick(&w, Qt::Key_Tab);
    }
    QTest::keyClick(&w, Qt::Key_Return);
    const int count = w.foundWords()->count();
    ASSERT_GT(count, 5);
    EXPECT_EQ(w.statusText(), QStringLiteral("%1 word(s) found").arg(count));
    const auto plane = w.foundWords()->findItems("plane", Qt::MatchExactly);
    ASSERT_EQ(plane.size(), 1);

    w.foundWords()->setCurrentItem(plane[0]);
    std::array<std::int32_t, Board::kTiles> expected{};
    // From the rows: P is tile 5 and L tile 6 (PLOTS), A tile 2 and E tile 4 (SCARE), N tile 13
    // (BRINE).
    for (const int k : {5, 6, 2, 13, 4}) expected[std::size_t(k)] = 1;  // p l a n e
    EXPECT_EQ(w.board().tileMarks, expected);

    // A right-click on another word selects it quietly: the marks of "plane" stay.
    ui::CMyListBox* list = w.foundWords();
    // Picks a row other than plane's: row 1 if plane is first, otherwise row 0.
    const int other = w.foundWords()->row(plane[0]) == 0 ? 1 : 0;
    const QPoint at = list->visualItemRect(list->item(other)).center();
    // A context-menu event sent straight to the viewport at the item's centre stands for the
    // right-click.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &menuEvent);
    EXPECT_EQ(list->definitionWord(), list->item(other)->text());
    EXPECT_EQ(list->currentRow(), other);
    EXPECT_EQ(w.board().tileMarks, expected);
    // Closes the menu the right-click opened before the next event is sent.
    list->contextMenu().close();
    // Below the last item there is no word and no menu.
    list->setFixedHeight(list->visualItemRect(list->item(count - 1)).bottom() + 40);
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(5, list->viewport()->height() - 2),
                            {});
    QCoreApplication::sendEvent(list->viewport(), &below);
    EXPECT_TRUE(list->definitionWord().isEmpty());
    EXPECT_FALSE(list->contextMenu().isVisible());
}

// The large system list keeps the loader busy, so close() arrives mid-load; the window stays
// visible with kCloseWait armed at 125 ms, then finishes once the loader ends and disarms that
// timer.
TEST(MainWindowClose, ClosingDuringALoadWaitsForTheLoaderThenCloses) {
    MainWindowFixture f;
    {
        QSettings settings(f.settingsPath(), QSettings::IniFormat);
        settings.setValue("DictPath", test_support::kSystemWordList);
    }
    CDictionaryDlg& w = f.start();
    w.show();
    ASSERT_TRUE(w.storeLoading());
    QSignalSpy finished(&w, &QDialog::finished);
    w.close();
    EXPECT_TRUE(w.isVisible());  // still there while the loader runs
    EXPECT_TRUE(w.playCycle().timerArmed(play_timer::kCloseWait));
    EXPECT_EQ(w.playCycle().timerInterval(play_timer::kCloseWait), 125);
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.storeLoading());
    EXPECT_FALSE(w.playCycle().timerArmed(play_timer::kCloseWait));
}

// Escape is pressed once with the window focused and once after clicking cell 7; finished staying
// at 0 shows neither press closed the dialog.
TEST(MainWindowKeys, EscapeNeverClosesTheWindow) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    w.show();
    QSignalSpy finished(&w, &QDialog::finished);
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::mouseClick(w.boardView(), Qt::LeftButton, {}, ui::BoardView::CellRect(7).center());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(w.isVisible());
}

TEST(MainWindowTray, HidingGoesIntoTheTrayOnceAndComesBack) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    w.show();
    w.action(app::kMinimizeToTray)->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.trayIconShown());
    // A second hide while the icon is already shown.
    w.HideToTray();
    EXPECT_EQ(f.tray->adds, 1);  // a second hide adds nothing
    w.OnTrayLButtonDblClk(0, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.trayIconShown());
    // "Show.." with no icon only shows the window.
    w.action(app::kTrayShow)->trigger();
    // The one removal came from the double-click.
    EXPECT_EQ(f.tray->removes, 1);
}

// Back from the tray the window is where it was, not centred: it may sit beside the game.
TEST(MainWindowTray, ComesBackFromTheTrayWhereItWas) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    w.show();
    // The user drags it aside: a move the window manager makes, not one of the program's.
    w.windowHandle()->setFramePosition(QPoint(500, 30));
    // The frame move reaches the window through the window system, so the test waits until pos()
    // reports it.
    ASSERT_TRUE(WaitFor([&] { return w.pos() == QPoint(500, 30); }));
    const QPoint placed = w.pos();
    // Both ways back from the tray must restore the dragged position.
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "Show.. from the tray menu" : "double-click on the icon");
        w.action(app::kMinimizeToTray)->trigger();
        ASSERT_FALSE(w.isVisible());
        if (byMenu) {
            w.action(app::kTrayShow)->trigger();
        } else {
            w.OnTrayLButtonDblClk(0, 0);
        }
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.pos(), placed);
    }
    // Dragged again in between, it comes back to the new place.
    w.windowHandle()->setFramePosition(QPoint(20, 200));
    ASSERT_TRUE(WaitFor([&] { return w.pos() == QPoint(20, 200); }));
    w.action(app::kMinimizeToTray)->trigger();
    w.OnTrayLButtonDblClk(0, 0);
    EXPECT_EQ(w.pos(), QPoint(20, 200));
}

TEST(MainWindowTray, ARefusedIconIsTriedAgainAndNoTrayMeansMinimise) {
    MainWindowFixture f;
    // With add refused, the icon never shows, so each HideToTray tries again: two hides give two
    // adds.
    f.tray->accept = false;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    w.show();
    w.HideToTray();
    EXPECT_FALSE(w.trayIconShown());
    w.HideToTray();
    EXPECT_EQ(f.tray->adds, 2);

    f.tray->accept = true;
    w.show();
    // With no tray at all, hiding falls back to minimising the window.
    f.tray->available = false;
    w.HideToTray();
    EXPECT_FALSE(w.trayIconShown());
    EXPECT_TRUE(w.isMinimized());
}

TEST(MainWindowTray, MinimiseHidesIntoTheTrayOnlyWhenTheSettingSaysSo) {
    for (const bool minimizeTray : {false, true}) {
        MainWindowFixture f;
        {
            QSettings settings(f.settingsPath(), QSettings::IniFormat);
            settings.setValue("MinimizeTray", minimizeTray ? 1 : 0);
        }
        CDictionaryDlg& w = f.start();
        f.waitForLoad();
        w.show();
        // The minimise comes as a window state change, and processEvents lets the window act on it
        // before the checks.
        w.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.trayIconShown(), minimizeTray);
        EXPECT_EQ(w.isVisible(), !minimizeTray);
    }
}

TEST(MainWindowTray, ExitFromTheTrayEndsTheWindowAndRemovesTheIcon) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    f.waitForLoad();
    w.show();
    w.HideToTray();
    QSignalSpy finished(&w, &QDialog::finished);
    w.action(app::kTrayExit)->trigger();
    EXPECT_EQ(finished.count(), 1);
    // shown is read after the window is destroyed, so the check holds whether Exit or the window's
    // teardown removed the icon.
    f.window.reset();
    EXPECT_FALSE(f.tray->shown);
}

// Menus are read right after start(), with no load wait; each item is indented two spaces under
// its menu title and separators are skipped.
TEST(MainWindowMenus, EveryCommandOfTheMenuBarIsThere) {
    MainWindowFixture f;
    CDictionaryDlg& w = f.start();
    QStringList titles;
    for (QAction* menu : w.mainMenu()->actions()) {
        titles << menu->text();
        for (QAction* item : menu->menu()->actions()) {
            if (!item->isSeparator())
                titles << "  " + item->text();
        }
    }
    EXPECT_EQ(titles,
              (QStringList{"&Options", "  &Program Options...", "  &Dictionary Editor...",
                           "  Request a feature", "&Room", "  Topics", "  Teens", "  20s", "  30s",
                           "  40s", "  50+", "&Help", "  &About...", "  &Help Center",
                           "  &Instructions", "  &Submit a bug report", "  Minimize to tray ..."}));
    QStringList tray;
    for (QAction* item : w.trayMenu()->actions()) tray << item->text();
    EXPECT_EQ(tray, (QStringList{"Show..", "Exit"}));
}

}  // namespace
}  // namespace lexoran::test
