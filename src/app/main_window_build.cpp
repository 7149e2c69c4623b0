// The main window's widgets and menus as it is built, and its two views (full and small): where
// the buttons sit, which pictures they show, and what the menus offer.
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "play/play_cycle.h"
#include "ui/board_view.h"
#include "ui/dialog_units.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/status_line.h"
#include "ui/word_list_box.h"

namespace lexoran::app {
namespace {

// The five buttons: where they sit on the panel, their pictures (normal, hover, pressed) and
// what they say to a user who hovers or tabs to them.
struct ButtonPlace {
    int id;
    QPoint onPanel;
    std::array<int, 3> pictures;
    const char* name;
    const char* tip;
};

constexpr std::array<ButtonPlace, 5> kButtons{{
    {kPlayHint, {185, 25}, {3173, 3174, 3175}, "PLAY HINT", "Play the selected word in the game"},
    {kToggleView,
     {144, 68},
     {3176, 3177, 1378},
     "COLLAPSE",
     "Switch between the full and the small window"},
    {kShowHint, {112, 26}, {185, 186, 187}, "SHOW HINT", "Select the next word and mark its tiles"},
    {kAutoPlay,
     {41, 23},
     {3179, 180, 181},
     "AUTO PLAY",
     "Let Lexoran play the game by itself; press again, or the Pause key, to stop"},
    {kScanSolve,
     {76, 61},
     {182, 183, 184},
     "SCAN + SOLVE",
     "Read the board off the game and list its words"},
}};
constexpr std::array<int, 3> kExpandPictures{188, 189, 190};
constexpr std::array<int, 3> kStopPictures{172, 173, 174};

// The panel under the buttons paints its own picture.
class PanelArea : public QWidget {
public:
    explicit PanelArea(QWidget* parent)
        : QWidget(parent), picture_(ui::Picture(3171, parent->devicePixelRatioF())) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(22, 30, 48));
        painter.drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
};

void SetPictures(ui::PictureButton* button, const std::array<int, 3>& ids) {
    const qreal ratio = button->devicePixelRatioF();
    button->setPictureSet(ui::Picture(ids[0], ratio), ui::Picture(ids[1], ratio),
                          ui::Picture(ids[2], ratio));
    button->resize(button->sizeHint());
}

}  // namespace

ui::PictureButton* CDictionaryDlg::button(int id) const {
    if (id < kPlayHint || id > kScanSolve)
        return nullptr;
    return buttons_[std::size_t(id - kPlayHint)];
}

QAction* CDictionaryDlg::action(int command) const {
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void CDictionaryDlg::buildWidgets() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);

    client_ = new QWidget(this);
    client_->setFixedSize(kExpandedClient);
    layout->addWidget(client_);

    boardView_ = new ui::BoardView(client_);
    boardView_->setGeometry(0, 0, kExpandedClient.width(), 160);

    foundWords_ = new ui::CMyListBox(client_);
    foundWords_->setObjectName(QStringLiteral("foundWords"));
    foundWords_->setGeometry(ui::DluRect(139, 3, 29, 91));
    foundWords_->setToolTip(
        tr("Words on this board: click one to see its tiles, double-click to "
           "play it, right-click for its definition"));
    boardView_->setBackgroundWidth(foundWords_->geometry().right() + 1 + 8);
    // Selections made by the program are quiet; these are the user's.
    connect(foundWords_, &QListWidget::itemSelectionChanged, this, [this] {
        if (SelectedIndex() >= 0)
            cycle_->MarkSelection();
    });
    connect(foundWords_, &QListWidget::itemDoubleClicked, this,
            [this] { cycle_->PlayMarkedTilesOnRelease(); });
    connect(foundWords_, &ui::CMyListBox::definitionRequested, this,
            &CDictionaryDlg::ShowDefinition);

    panel_ = new PanelArea(client_);
    panel_->resize(kExpandedClient.width(), 100);
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonPlace& place = kButtons[i];
        auto* button = new ui::PictureButton(panel_);
        button->setObjectName(QString::number(place.id));
        button->setText(QString::fromLatin1(place.name));
        button->setAccessibleName(QString::fromLatin1(place.name));
        button->setToolTip(tr(place.tip));
        button->move(place.onPanel);
        buttons_[i] = button;
    }
    if (desktop_->waylandSession()) {
        // The key reaches us through X: only while an X window (the browser under XWayland,
        // or this one) has the focus, not while a native Wayland window has it.
        button(kAutoPlay)->setToolTip(
            button(kAutoPlay)->toolTip() +
            tr(" (in a Wayland session the Pause key works only while the browser or Lexoran "
               "has the focus)"));
    }
    connect(button(kToggleView), &QAbstractButton::clicked, this, &CDictionaryDlg::ToggleCompact);
    connect(button(kScanSolve), &QAbstractButton::clicked, this, [this] {
        // The status line is painted once, with the rest of the window after the click, instead
        // of at every status the step passes through.
        statusLine_->setUpdatesEnabled(false);
        cycle_->ScanAndSolve();
        statusLine_->setUpdatesEnabled(true);
    });
    connect(button(kShowHint), &QAbstractButton::clicked, this, [this] { cycle_->ShowNextHint(); });
    connect(button(kPlayHint), &QAbstractButton::clicked, this, [this] { cycle_->PlayHint(); });
    connect(button(kAutoPlay), &QAbstractButton::clicked, this,
            [this] { cycle_->ToggleAutoPlay(); });

    statusLine_ = new ui::CMyStatusStatic(client_);
    statusLine_->resize(kExpandedClient.width(), 20);

    // Tab order: the main command first, then the others as they stand on the panel, the list.
    setTabOrder(button(kScanSolve), button(kAutoPlay));
    setTabOrder(button(kAutoPlay), button(kShowHint));
    setTabOrder(button(kShowHint), button(kPlayHint));
    setTabOrder(button(kPlayHint), button(kToggleView));
    setTabOrder(button(kToggleView), foundWords_);
}

void CDictionaryDlg::buildMenus() {
    auto add = [this](QMenu* menu, int command, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        actions_[command] = action;
        return action;
    };
    QMenu* options = menuBar_->addMenu(tr("&Options"));
    add(options, kProgramOptions, tr("&Program Options..."));
    add(options, kDictionaryEditor, tr("&Dictionary Editor..."));
    options->addSeparator();
    add(options, kRequestFeature, tr("Request a feature"));

    QMenu* room = menuBar_->addMenu(tr("&Room"));
    const char* rooms[] = {"Topics", "Teens", "20s", "30s", "40s", "50+"};
    for (int i = 0; i < 6; ++i) add(room, kRoomTopics + i, QString::fromLatin1(rooms[i]));

    QMenu* help = menuBar_->addMenu(tr("&Help"));
    add(help, kAbout, tr("&About..."));
    add(help, kHelpCenter, tr("&Help Center"));
    add(help, kInstructions, tr("&Instructions"));
    help->addSeparator();
    add(help, kBugReport, tr("&Submit a bug report"));

    // What a title-bar menu would offer: in the window's own context menu, and the tray
    // item also at the end of Help, where a user looks for it.
    systemMenu_ = new QMenu(this);
    add(systemMenu_, kSystemAbout, tr("&About Lexoran..."));
    systemMenu_->addSeparator();
    add(systemMenu_, kMinimizeToTray, tr("Minimize to tray ..."));
    help->addSeparator();
    help->addAction(action(kMinimizeToTray));

    trayMenu_ = new QMenu(this);
    add(trayMenu_, kTrayShow, tr("Show.."));
    add(trayMenu_, kTrayExit, tr("Exit"));

    // A menu is a window of its own, which would otherwise take the program's icon: handing
    // the icon's pictures to the X server each time a menu first opens held the window up for
    // milliseconds, for an icon no menu shows.
    for (QMenu* menu : findChildren<QMenu*>()) menu->setWindowIcon(QIcon());
}

void CDictionaryDlg::loadButtonPictures() {
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        SetPictures(buttons_[i], kButtons[i].pictures);
}

void CDictionaryDlg::RefreshLayout() {
    foundWords_->setVisible(!compact_);
    boardView_->setVisible(!compact_);
    applyOnTop();
    client_->setFixedSize(compact_ ? kCompactClient : kExpandedClient);
    panel_->move(0, compact_ ? 0 : 160);
    statusLine_->move(0, compact_ ? 100 : 260);

    SetPictures(button(kToggleView), compact_ ? kExpandPictures : kButtons[1].pictures);
    button(kToggleView)->setText(compact_ ? QStringLiteral("EXPAND") : QStringLiteral("COLLAPSE"));
    button(kToggleView)->setAccessibleName(button(kToggleView)->text());
    const bool playing = this->playing();
    SetPictures(button(kAutoPlay), playing ? kStopPictures : kButtons[3].pictures);
    button(kAutoPlay)->setText(playing ? QStringLiteral("STOP AUTOPLAY")
                                       : QStringLiteral("AUTO PLAY"));
    button(kAutoPlay)->setAccessibleName(button(kAutoPlay)->text());
    if (!compact_) {
        boardView_->ShowTileMarks(board_.tileMarks);
        boardView_->ShowBoardLetters(board_.tileText);
    }
    adjustSize();
    update();
}

void CDictionaryDlg::ToggleCompact() {
    compact_ = !compact_;
    RefreshLayout();
}

}  // namespace lexoran::app
