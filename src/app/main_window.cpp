#include "app/main_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QSoundEffect>
#include <QUrl>
#ifdef __GLIBC__
#include <malloc.h>

#include <cstdio>
#endif

#include "app/no_desktop.h"
#include "app/show_status.h"
#include "board/game_locator.h"
#include "board/letter_reader.h"
#include "platform/desktop.h"
#include "play/play_cycle.h"
#include "ticker/status_bar_ticker.h"
#include "ticker/ticker_text.h"
#include "ui/about_dialog.h"
#include "ui/ansi_text.h"
#include "ui/board_view.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/status_line.h"
#include "ui/word_list_box.h"
#include "words/store_image.h"

namespace lexoran::app {
namespace {

// The greeting on the board before the first reading: four letters on top, five below.
constexpr const char* kGreetingTop = "PLAY";
constexpr const char* kGreetingBottom = "WORDS";

}  // namespace

CDictionaryDlg::CDictionaryDlg(Environment environment, QWidget* parent)
    : CTrayDialog(parent, std::move(environment.tray)),
      env_(std::move(environment)),
      timers_(this) {
    // Only the buttons named: a window of fixed size has nothing to maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Lexoran 2.5 - Pogo Version"));
    setWindowIcon(ui::ProgramIcon());
    if (!env_.settingsStore)
        env_.settingsStore = std::make_unique<SettingsStore>();
    desktop_ = std::move(env_.desktop);
    // Without a desktop to look at (no X display) the window still works; the game is simply
    // never found.
    if (!desktop_)
        desktop_ = std::make_unique<NoDesktop>("no X display");
    pictures_ = std::make_unique<ui::ResourcePictures>();
    connect(&timers_, &TimerBank::fired, this, [this](int id) { cycle_->OnTimer(id); });
    connect(&loader_, &editor::WordListLoader::finished, this, &CDictionaryDlg::StoreLoadFinished);
    buildWidgets();
}

void CDictionaryDlg::keepUnreadTiles() {
    // Tiles read as nothing while the game is found are kept as pictures, so the user can see
    // what was not read (and teach it with lexoran-cli learn-letters); the status line's tooltip
    // says where.
    unreadTiles_ = std::make_unique<UnreadTiles>(DefaultUnreadTilesFolder());
    const QString folder = QFile::decodeName(QByteArray::fromStdString(unreadTiles_->folder()));
    if (folder.isEmpty())
        return;
    statusLine_->SetNote(tr("Tiles that can't be read are kept as pictures in %1").arg(folder));
    cycle_->reader().setUnreadSink([this, folder](const CxImage& tile) {
        if (!unreadTiles_->keep(tile))
            return;
        statusLine_->SetNote(tr("%1 picture(s) of tiles that can't be read are kept in %2")
                                 .arg(unreadTiles_->count())
                                 .arg(folder));
    });
}

CDictionaryDlg::~CDictionaryDlg() {
    if (stripsWorker_.joinable())
        stripsWorker_.join();
    SetStatusWindow(nullptr);
    qApp->removeEventFilter(this);
    // loader_ stops a running load and waits for its thread before the store goes away.
}

void CDictionaryDlg::Start() {
    SetStatusWindow(this);

    readSettings();
    // The word list needs only its path: it loads while the rest of the window is set up, and
    // the window says so and locks once it is (below), as for any later load.
    storeLoadEnded_ = false;
    loader_.keepImageIn(DefaultStoreImageFile());
    const bool loadStarted = loader_.start(settings_.DictPath);
    prepareLetterStrips();

    boardView_->setBackground(ui::Picture(196, devicePixelRatioF()));
    loadButtonPictures();
    statusLine_->SetBackground(ui::Picture(3172, devicePixelRatioF()));

    // The engine: reading, solving and playing, through the desktop.
    const QString domain = env_.settingsStore->text(QStringLiteral("Sites/GameDomain"),
                                                    QString::fromLatin1(kDefaultSiteDomainSuffix));
    PlayHost& host = *this;
    userPictures_ = std::make_unique<UserPictures>(
        UserPicturesFolder(settings_.PicturesFolder), *pictures_,
        [](const std::string& line) { std::fprintf(stderr, "lexoran: %s\n", line.c_str()); });
    cycle_ = std::make_unique<PlayCycle>(host, *desktop_, *userPictures_, board_, store_,
                                         domain.toStdString());
    cycle_->locator().keepPlaceIn(DefaultGamePlaceFile());
    applyPlaySettings();
    // The options dialog and the editor save through the store; what the engine keeps of the
    // settings follows each save.
    connect(env_.settingsStore.get(), &SettingsStore::changed, this, [this] {
        userPictures_->setFolder(UserPicturesFolder(settings_.PicturesFolder));
        applyPlaySettings();
    });
    keepUnreadTiles();

    std::array<std::string, Board::kTiles> greeting;
    greeting.fill(" ");
    for (int i = 0; i < 4; ++i) greeting[std::size_t(i)] = std::string(1, kGreetingTop[i]);
    for (int i = 0; i < 5; ++i) greeting[std::size_t(15 + i)] = std::string(1, kGreetingBottom[i]);
    ShowTileMarks({});
    ShowBoardLetters(greeting);

    // The news band, unless the user holds Control while the program starts (asked twice: once
    // before it is set up, once before it downloads, when the word list has loaded).
    if (!controlHeld()) {
        ticker_ = new StatusBarTicker(this);
        QStringList keys;
        for (const std::string& key : TickerAcceptedKeys()) keys << QString::fromStdString(key);
        const QString host = env_.settingsStore->text(QStringLiteral("Sites/Ticker"), hosts_.maker);
        ticker_->Init(this, statusLine_,
                      QUrl(QString::fromStdString(TickerUrl(host.toStdString()))), keys,
                      QColor(255, 255, 255), QColor(255, 0, 0));
        tickerDue_ = true;
        if (!loadStarted)
            startTickerOnce();
    }

    buildMenus();
    SetTrayIcon(ui::ProgramIcon());
    SetTrayMenu(trayMenu_);
    SetTrayTip(QStringLiteral("Dictionary"));
    UpdateTrayIcon();

    ShowStatus("This is a GUI application");
    RefreshLayout();
    playStartupSound();
    foundWords_->setEnabled(false);
    if (loadStarted && !storeLoadEnded_)
        showStoreLoading();
    cycle_->UpdateHintPoll();
    qApp->installEventFilter(this);
    button(kScanSolve)->setFocus();
}

void CDictionaryDlg::readSettings() {
    const DefaultPaths defaults = DefaultPathsFor(env_.executableDir, env_.installedDataDir);
    settings_ = DefaultSettings(defaults);
    env_.settingsStore->LoadSettings(settings_);
    FallBackToDefaultPaths(settings_, defaults);
    hosts_.maker = env_.settingsStore->text(QStringLiteral("Sites/Maker"), hosts_.maker);
    hosts_.gameSite = env_.settingsStore->text(QStringLiteral("Sites/GameSite"), hosts_.gameSite);
    hosts_.dictionary =
        env_.settingsStore->text(QStringLiteral("Sites/Dictionary"), hosts_.dictionary);
}

void CDictionaryDlg::playStartupSound() {
    // The setting decides: a chime the user switched off stays silent.
    // Only a regular file: the player's thread, which the exit waits for, would block on a FIFO.
    if (!settings_.PlayStartup2 || !IsPlayableSoundFile(settings_.SoundPath))
        return;
    chime_ = new QSoundEffect(this);
    chime_->setSource(QUrl::fromLocalFile(QFile::decodeName(settings_.SoundPath.c_str())));
    chime_->play();
}

void CDictionaryDlg::SetStatusText(const QString& text) {
    lastStatus_ = text;
    statusLine_->SetText(text);
    emit statusChanged(text);
}

void CDictionaryDlg::ShowBoardLetters(const std::array<std::string, Board::kTiles>& letters) {
    board_.tileText = letters;
    if (!compact_)
        boardView_->ShowBoardLetters(letters);
}

void CDictionaryDlg::ShowTileMarks(const std::array<std::int32_t, Board::kTiles>& marks) {
    board_.tileMarks = marks;
    if (!compact_)
        boardView_->ShowTileMarks(marks);
}

void CDictionaryDlg::applyOnTop() {
    const bool onTop = settings_.OnTop;
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        show();  // changing the flags takes the window off the screen
}

void CDictionaryDlg::setLoadingLock(bool locked) {
    foundWords_->setEnabled(!locked);
    for (const int command : {kDictionaryEditor, kProgramOptions}) {
        if (QAction* a = action(command))
            a->setEnabled(!locked);
    }
    for (const int id : {kToggleView, kPlayHint, kShowHint, kScanSolve, kAutoPlay}) {
        button(id)->setEnabled(!locked);
    }
}

void CDictionaryDlg::StartStoreLoad(const std::string& path) {
    foundWords_->setEnabled(false);
    storeLoadEnded_ = false;
    if (loader_.start(path))
        showStoreLoading();
}

void CDictionaryDlg::showStoreLoading() {
    ShowStatus("Loading In Progress...");
    setLoadingLock(true);
}

void CDictionaryDlg::StoreLoadFinished() {
    storeLoadEnded_ = true;
#ifdef __GLIBC__
    // The load's scratch memory is free again; hand it back instead of keeping it resident
    // for the life of the window.
    malloc_trim(0);
#endif
    // A list that could not be read whole is not called loaded (a missing file is an empty one).
    const QString why = loader_.whyNotWhole();
    ShowStatus(why.isEmpty() ? std::string("Loading Completed")
                             : "Word List Not Loaded - " + why.toStdString());
    setLoadingLock(false);
    // The first SCAN + SOLVE can come any moment now; the desktop's first-capture work is done
    // while the user has yet to click.
    desktop_->prepareCapture();
    startTickerOnce();
    QWidget* focus = focusWidget();
    if (focus == nullptr || !focus->isEnabled())
        button(kScanSolve)->setFocus();
}

bool CDictionaryDlg::controlHeld() const {
    return env_.controlHeld ? env_.controlHeld()
                            : bool(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

void CDictionaryDlg::startTickerOnce() {
    if (!tickerDue_)
        return;
    tickerDue_ = false;
    if (!controlHeld())
        ticker_->Start();
}

void CDictionaryDlg::fillFoundWords(const WordStore& found) {
    foundWords_->setUpdatesEnabled(false);
    foundWords_->clear();
    QStringList words;
    words.reserve(found.Count());
    for (int i = 0; i < found.Count(); ++i) words.append(ui::FromAnsi(found.Text(i)));
    foundWords_->addItems(words);
    foundWords_->setUpdatesEnabled(true);
}

void CDictionaryDlg::ShowDefinition(const QString& word) {
    if (!word.isEmpty())
        OpenPage(DefinitionPage(hosts_, word));
}

void CDictionaryDlg::HideToTray() {
    if (!trayAvailable()) {
        // No tray to come back from: an ordinary minimise keeps the window reachable.
        showMinimized();
        return;
    }
    hide();
    ShowTrayIcon();
}

void CDictionaryDlg::OnTrayRestore() {
    showNormal();
    activateWindow();
    HideTrayIcon();
}

void CDictionaryDlg::runCommand(int command) {
    switch (command) {
        case kSystemAbout:
        case kAbout: {
            ui::CAboutDlg about(ui::MakerLinks{hosts_.maker}, this);
            about.exec();
            break;
        }
        case kMinimizeToTray:
            HideToTray();
            break;
        case kProgramOptions:
            OnProgramOptions();
            break;
        case kDictionaryEditor:
            OnDictionaryEditor();
            break;
        case kHelpCenter:
            OpenPage(ForumPage(hosts_));
            break;
        case kInstructions:
            OpenPage(HelpPage(hosts_));
            break;
        case kBugReport:
            OpenPage(
                BugReportPage(hosts_, QStringLiteral("hlpmenu"), cycle_->locator().gameWindow()));
            break;
        case kRequestFeature:
            OpenPage(FeatureRequestPage(hosts_));
            break;
        case kTrayShow:
            OnTrayRestore();
            break;
        case kTrayExit:
            reject();
            break;
        default:
            if (command >= kRoomTopics && command <= kRoomLast) {
                OpenPage(RoomPage(hosts_, command - kRoomTopics + 1));
            }
            break;
    }
}

void CDictionaryDlg::closeEvent(QCloseEvent* event) {
    if (loader_.cancel()) {
        // Closing mid-load: the loader stops at its next word; the window goes when it has.
        event->ignore();
        cycle_->BeginCloseWait();
        return;
    }
    CTrayDialog::closeEvent(event);
}

void CDictionaryDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized() && settings_.MinimizeTray &&
        trayAvailable()) {
        // The minimise box hides the window into the tray instead.
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                HideToTray();
            },
            Qt::QueuedConnection);
    }
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        entry_.Deactivate();
    CTrayDialog::changeEvent(event);
}

void CDictionaryDlg::contextMenuEvent(QContextMenuEvent* event) {
    systemMenu_->popup(event->globalPos());
    event->accept();
}

}  // namespace lexoran::app
