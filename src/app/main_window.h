#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/ids.h"
#include "app/support.h"
#include "app/timer_bank.h"
#include "app/tray_dialog.h"
#include "base/board.h"
#include "board/grid_entry.h"
#include "board/picture_source.h"
#include "board/unread_tiles.h"
#include "editor/word_list_loader.h"
#include "play/play_host.h"
#include "settings/settings_store.h"
#include "words/word_list_file.h"
#include "words/word_store.h"

class QAction;
class QMenu;
class QMenuBar;
class QSoundEffect;

namespace lexoran {
class Desktop;
class PlayCycle;
class StatusBarTicker;
class GameLocator;
class LetterReader;
namespace ui {
class BoardView;
class CMyListBox;
class CMyStatusStatic;
class PictureButton;
class ResourcePictures;
}  // namespace ui
}  // namespace lexoran

namespace lexoran::app {

// What the main window takes from outside. The program passes the real things; tests pass a
// settings file of their own, a fake desktop, a tray that answers as told.
struct Environment {
    QString executableDir;
    QString installedDataDir;
    std::unique_ptr<SettingsStore> settingsStore;  // null: the user's own settings
    std::unique_ptr<Desktop> desktop;              // null: no desktop, the game is never found
    std::unique_ptr<TrayArea> tray;                // null: the desktop's notification area
    std::function<bool()> controlHeld;             // null: ask the keyboard
};

// The main window: the board's 20 letter cells, the found-words list, the status line, the five
// picture buttons and the menus. It owns the word store, the board and everything the play
// commands work on, for the life of the program.
class CDictionaryDlg : public CTrayDialog, private PlayHost {
    Q_OBJECT
public:
    explicit CDictionaryDlg(Environment environment, QWidget* parent = nullptr);
    ~CDictionaryDlg() override;

    // The start-up sequence: settings, pictures, greeting board, menus, layout, chime, and the
    // word list's load. Call once, before showing the window.
    void Start();

    void SetStatusText(const QString& text);
    void ShowBoardLetters(const std::array<std::string, Board::kTiles>& letters) override;
    void ShowTileMarks(const std::array<std::int32_t, Board::kTiles>& marks) override;
    void RefreshLayout();
    void ToggleCompact();
    void StartStoreLoad(const std::string& path);
    void StoreLoadFinished();

    void ShowDefinition(const QString& word);
    // The play commands and the timers behind them.
    PlayCycle& playCycle() { return *cycle_; }
    void HideToTray();
    void OnTrayRestore() override;
    // The Options menu's two dialogs, and what the window does after them.
    void OnProgramOptions();
    void OnDictionaryEditor();

    const Board& board() const { return board_; }
    bool compact() const { return compact_; }
    bool playing() const;
    bool storeLoading() const { return loader_.loading(); }
    const QString& statusText() const { return lastStatus_; }
    Settings& settings() { return settings_; }
    const WordStore& store() const { return store_; }
    // The news band's owner; null when Control was held at start-up.
    StatusBarTicker* ticker() const { return ticker_; }
    // The start-up chime; null when it was not played.
    const QSoundEffect* chime() const { return chime_; }

    ui::PictureButton* button(int id) const;
    ui::CMyListBox* foundWords() const { return foundWords_; }
    ui::BoardView* boardView() const { return boardView_; }
    ui::CMyStatusStatic* statusLine() const { return statusLine_; }
    QWidget* buttonPanel() const { return panel_; }
    QMenuBar* mainMenu() const { return menuBar_; }
    QAction* action(int command) const;
    QMenu* trayMenu() const { return trayMenu_; }

    // The client area below the menu bar in both views.
    static constexpr QSize kExpandedClient{257, 280};
    static constexpr QSize kCompactClient{257, 120};

signals:
    void statusChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildWidgets();
    void buildMenus();
    void loadButtonPictures();
    void setLoadingLock(bool locked);
    // "Loading In Progress..." and the lock, while a load runs.
    void showStoreLoading();
    void applyOnTop();
    bool controlHeld() const;
    // The news band's download, once, after the first load of the word list: the secure
    // connection's set-up costs the start-up a good part of its time otherwise.
    void startTickerOnce();
    // The settings the play cycle reads, handed over again whenever they change.
    void applyPlaySettings();

    // What the play cycle asks of its window.
    void ArmTimer(int id, int intervalMs) override;
    void KillTimer(int id) override;
    bool WordListLoading() override { return storeLoading(); }
    WordStore& FoundWords() override { return found_; }
    void FoundWordsChanged() override;
    int SelectedIndex() override;
    void SelectIndex(int index) override;
    void ShowStatus(const std::string& text, const std::string& whyNotFound) override;
    // The window's own statuses keep the reason of the last look for the game.
    void ShowStatus(const std::string& text);
    void RefreshLayout(bool playing) override;
    bool LoaderCancelPending() override;
    void CloseNow() override;
    void runCommand(int command);
    void fillFoundWords(const WordStore& found);
    bool filterKey(QKeyEvent* event);
    // Repaints, prompts and solves as typing into the board asks.
    void applyEntryEffect(const EntryEffect& effect);
    void playStartupSound();
    void readSettings();
    void prepareLetterStrips();
    void keepUnreadTiles();

    Environment env_;
    Settings settings_;
    SiteHosts hosts_;
    Board board_;
    GridEntry entry_;
    bool compact_ = false;
    QString lastStatus_;

    WordStore store_;
    WordStore found_;                        // what the found-words list shows
    editor::WordListLoader loader_{store_};  // fills store_
    TimerBank timers_;

    std::unique_ptr<ui::ResourcePictures> pictures_;
    std::unique_ptr<UserPictures> userPictures_;  // the user's folder over pictures_
    std::unique_ptr<UnreadTiles> unreadTiles_;    // tiles read as nothing, kept for the user
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<PlayCycle> cycle_;
    std::thread stripsWorker_;  // decodes the letter strips while the program starts

    QMenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
    ui::BoardView* boardView_ = nullptr;
    ui::CMyListBox* foundWords_ = nullptr;
    QWidget* panel_ = nullptr;
    ui::CMyStatusStatic* statusLine_ = nullptr;
    std::array<ui::PictureButton*, 5> buttons_{};  // 1031 .. 1035
    QMenu* trayMenu_ = nullptr;
    QMenu* systemMenu_ = nullptr;
    std::map<int, QAction*> actions_;
    QSoundEffect* chime_ = nullptr;
    StatusBarTicker* ticker_ = nullptr;
    bool tickerDue_ = false;        // set up, its download not started yet
    bool dictionarySaved_ = false;  // the editor wrote the word list
    bool storeLoadEnded_ = false;   // the last load started has finished
    quint64 lastPressStamp_ = 0;
};

}  // namespace lexoran::app
