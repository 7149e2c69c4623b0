#include "app/options_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSoundEffect>
#include <QUrl>

#include "board/picture_source.h"
#include "editor/dialog_grid.h"
#include "editor/edit_dictionary.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/plain_tip.h"

namespace lexoran::app {
namespace {

ui::PictureButton* MakePictureButton(QWidget* group, int bitmap, const QString& tip) {
    auto* button = new ui::PictureButton(group);
    button->setPictureStrip(ui::Picture(bitmap, group->devicePixelRatioF()));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(button->sizeHint());
    return button;
}

QCheckBox* MakeCheck(QWidget* box, const QString& text, const QString& tip) {
    auto* check = new QCheckBox(text, box);
    check->setToolTip(tip);
    return check;
}

QString PathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

}  // namespace

CProgramOptions::CProgramOptions(Settings& settings, SettingsStore& store, DefaultPaths defaults,
                                 editor::ChooseFile chooseFile, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      store_(store),
      defaults_(std::move(defaults)),
      chooseFile_(std::move(chooseFile)) {
    setWindowTitle(tr("Program Options"));
    setWindowIcon(ui::SmallProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildControls();
    showSettings(settings_);
}

CProgramOptions::~CProgramOptions() = default;

void CProgramOptions::buildControls() {
    // One grid that grows with the font: each group lays out its own controls inside its frame,
    // the path fields share their left edge and the browse buttons their column on the right.
    const editor::DialogGrid grid(font());
    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->addLayout(buildTopRow());
    buildPathGroups(outer, grid);
    outer->addWidget(buildSpeedGroup());
    outer->addWidget(buildChoiceGroup());
    outer->addLayout(buildCommands(grid));
    setReadingOrder();
    connectControls();
}

QHBoxLayout* CProgramOptions::buildTopRow() {
    auto* topRow = new QHBoxLayout;
    auto* game = new QGroupBox(tr("Game"), this);
    auto* gameColumn = new QVBoxLayout(game);
    onTop_ = MakeCheck(game, tr("Always on &top"),
                       tr("Keep the Lexoran window above all other windows"));
    hint_ = MakeCheck(game, tr("Always &hint"),
                      tr("Select the first word after every solve and keep watching the board"));
    minimizeTray_ = MakeCheck(game, tr("&Minimize to tray"),
                              tr("Minimising hides the window in the notification area"));
    for (QWidget* w : {onTop_, hint_, minimizeTray_}) gameColumn->addWidget(w);
    gameColumn->addStretch(1);
    topRow->addWidget(game);

    auto* autoPlay = new QGroupBox(tr("Auto Play"), this);
    auto* autoGrid = new QGridLayout(autoPlay);
    playAgain_ = MakeCheck(autoPlay, tr("Always play &again"),
                           tr("Auto play starts the next game when one ends"));
    auto* playTimeLabel = new QLabel(tr("Play T&ime"), autoPlay);
    playTime_ = new QComboBox(autoPlay);
    playTime_->addItems({tr("1 hour"), tr("2 hour"), tr("4 hour"), tr("8 hour"), tr("16 hour"),
                         tr("24 hour"), tr("Never Stop")});
    playTime_->setToolTip(tr("Auto play stops after this time"));
    playTimeLabel->setBuddy(playTime_);
    newGameStuck_ = MakeCheck(autoPlay, tr("&New game if stuck"),
                              tr("Start a new game when auto play finds the game stuck"));
    autoGrid->addWidget(playAgain_, 0, 0, 1, 2);
    autoGrid->addWidget(playTimeLabel, 1, 0);
    autoGrid->addWidget(playTime_, 1, 1);
    autoGrid->addWidget(newGameStuck_, 2, 0, 1, 2);
    autoGrid->setColumnStretch(1, 1);
    topRow->addWidget(autoPlay, 1);
    return topRow;
}

std::vector<ui::PictureButton*> CProgramOptions::addPathGroup(
    QVBoxLayout* outer, const editor::DialogGrid& grid, const QString& title, QLineEdit*& field,
    std::initializer_list<std::pair<int, QString>> buttons, QCheckBox* above) {
    auto* box = new QGroupBox(title, this);
    auto* rows = new QGridLayout(box);
    const int fieldRow = above != nullptr ? 1 : 0;
    if (above != nullptr)
        rows->addWidget(above, 0, 0, 1, -1);
    field = new QLineEdit(box);
    field->setMinimumWidth(grid.x(130));
    rows->addWidget(field, fieldRow, 0);
    std::vector<ui::PictureButton*> made;
    int column = 1;
    for (const auto& [bitmap, tip] : buttons) {
        made.push_back(MakePictureButton(box, bitmap, tip));
        rows->addWidget(made.back(), fieldRow, column++, Qt::AlignVCenter);
    }
    rows->setColumnStretch(0, 1);
    outer->addWidget(box);
    return made;
}

void CProgramOptions::buildPathGroups(QVBoxLayout* outer, const editor::DialogGrid& grid) {
    playStartup_ = MakeCheck(this, tr("Play sound on &startup"),
                             tr("Play the sound file below when Lexoran starts"));
    const std::vector<ui::PictureButton*> soundButtons = addPathGroup(
        outer, grid, tr("Sound"), soundPath_,
        {{197, tr("Play this sound")}, {194, tr("Choose a sound file")}}, playStartup_);
    soundPath_->setToolTip(tr("The sound file"));
    soundPath_->setAccessibleName(tr("Sound file"));
    playSound_ = soundButtons[0];
    chooseSound_ = soundButtons[1];

    const auto dictionary = addPathGroup(outer, grid, tr("Di&ctionary"), dictPath_,
                                         {{194, tr("Choose a word list file")}});
    dictPath_->setToolTip(tr("The word list file"));
    dictPath_->setAccessibleName(tr("Word list file"));
    chooseDict_ = dictionary[0];

    const auto pictures = addPathGroup(outer, grid, tr("Game Pict&ures"), picturesFolder_,
                                       {{194, tr("Browse for a picture folder")}});
    picturesFolder_->setToolTip(
        tr("A folder of your own game pictures (168.bmp, the letter strips ...), made with\n"
           "lexoran-cli grab and learn-letters. A picture there is used instead of the\n"
           "built-in one of the same number. Empty: %1")
            .arg(QFile::decodeName(QByteArray::fromStdString(DefaultUserPicturesFolder()))));
    picturesFolder_->setAccessibleName(tr("Picture folder"));
    ui::ShowToolTipPlain(picturesFolder_);  // its tip names a folder from the environment
    picturesFolder_->setPlaceholderText(
        tr("default: %1")
            .arg(QFile::decodeName(QByteArray::fromStdString(DefaultUserPicturesFolder()))));
    choosePictures_ = pictures[0];
}

QGroupBox* CProgramOptions::buildSpeedGroup() {
    auto* speed = new QGroupBox(tr("Play S&peed"), this);
    auto* speedRow = new QHBoxLayout(speed);
    auto* fast = new QLabel(tr("fast"), speed);
    speed_ = new QSlider(Qt::Horizontal, speed);
    speed_->setRange(1, 10);
    speed_->setSingleStep(1);
    speed_->setPageStep(1);
    speed_->setTickPosition(QSlider::TicksBothSides);
    speed_->setTickInterval(1);
    speed_->setToolTip(tr("Play speed, from fast (1) to slow (10)"));
    speed_->setAccessibleName(tr("Play speed"));
    auto* slow = new QLabel(tr("slow"), speed);
    speedRow->addWidget(fast);
    speedRow->addWidget(speed_, 1);
    speedRow->addWidget(slow);
    return speed;
}

QGroupBox* CProgramOptions::buildChoiceGroup() {
    auto* choice = new QGroupBox(tr("Auto Play Chooses"), this);
    auto* choiceRow = new QHBoxLayout(choice);
    playOnce_ = MakeCheck(choice, tr("Play each word &once"),
                          tr("Auto play passes over the words it has already played in this "
                             "game,\nwhich the game would refuse, while another word is left"));
    keepBoardRich_ =
        MakeCheck(choice, tr("Keep the board &rich"),
                  tr("Auto play first plays the word whose tiles the fewest other words need:\n"
                     "the game replaces played tiles, so more words stay on the board.\n"
                     "Off: the words are played in the list's order"));
    choiceRow->addWidget(playOnce_);
    choiceRow->addWidget(keepBoardRich_, 1);
    return choice;
}

QHBoxLayout* CProgramOptions::buildCommands(const editor::DialogGrid& grid) {
    auto* commands = new QHBoxLayout;
    ok_ = new QPushButton(tr("OK"), this);
    cancel_ = new QPushButton(tr("Cancel"), this);
    default_ = new QPushButton(tr("&Default"), this);
    commands->addStretch(1);
    for (QPushButton* b : {ok_, cancel_, default_}) {
        b->setMinimumWidth(grid.x(56));
        commands->addWidget(b);
    }
    commands->addStretch(1);
    ok_->setDefault(true);
    default_->setToolTip(tr("Put the default settings back in the dialog"));
    return commands;
}

void CProgramOptions::setReadingOrder() {
    // The order a user reads the dialog in.
    QWidget* order[] = {onTop_,          hint_,           minimizeTray_,
                        playAgain_,      playTime_,       newGameStuck_,
                        playStartup_,    soundPath_,      playSound_,
                        chooseSound_,    dictPath_,       chooseDict_,
                        picturesFolder_, choosePictures_, speed_,
                        playOnce_,       keepBoardRich_,  ok_,
                        cancel_,         default_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void CProgramOptions::connectControls() {
    connect(ok_, &QPushButton::clicked, this, &CProgramOptions::accept);
    connect(cancel_, &QPushButton::clicked, this, &CProgramOptions::reject);
    connect(default_, &QPushButton::clicked, this, &CProgramOptions::RestoreDefaults);
    connect(playSound_, &QAbstractButton::clicked, this, &CProgramOptions::PlaySound);
    connect(chooseSound_, &QAbstractButton::clicked, this, &CProgramOptions::ChooseSoundFile);
    connect(chooseDict_, &QAbstractButton::clicked, this, &CProgramOptions::ChooseDictionaryFile);
    connect(choosePictures_, &QAbstractButton::clicked, this,
            &CProgramOptions::ChoosePicturesFolder);
}

void CProgramOptions::showSettings(const Settings& shown) {
    onTop_->setChecked(shown.OnTop);
    newGameStuck_->setChecked(shown.NewGameStuck);
    hint_->setChecked(shown.Hint);
    playAgain_->setChecked(shown.PlayAgain);
    playStartup_->setChecked(shown.PlayStartup2);
    playOnce_->setChecked(shown.PlayOnce);
    keepBoardRich_->setChecked(shown.KeepBoardRich);
    minimizeTray_->setChecked(shown.MinimizeTray);
    soundPath_->setText(PathText(shown.SoundPath));
    dictPath_->setText(PathText(shown.DictPath));
    picturesFolder_->setText(PathText(shown.PicturesFolder));
    speed_->setValue(shown.PlaySpeed);
    // A stored index outside the list leaves it without a selection.
    const bool listed = shown.ComboSel >= 0 && shown.ComboSel < playTime_->count();
    playTime_->setCurrentIndex(listed ? shown.ComboSel : -1);
}

QWidget* CProgramOptions::control(int id) const {
    switch (id) {
        case kOptionsOk:
            return ok_;
        case kOptionsCancel:
            return cancel_;
        case kOptionsPlaySound:
            return playSound_;
        case kOptionsChooseSound:
            return chooseSound_;
        case kOptionsChooseDict:
            return chooseDict_;
        case kOptionsDictPath:
            return dictPath_;
        case kOptionsSoundPath:
            return soundPath_;
        case kOptionsPlayTime:
            return playTime_;
        case kOptionsPlayAgain:
            return playAgain_;
        case kOptionsOnTop:
            return onTop_;
        case kOptionsHint:
            return hint_;
        case kOptionsPlaySpeed:
            return speed_;
        case kOptionsNewGameStuck:
            return newGameStuck_;
        case kOptionsPlayStartup:
            return playStartup_;
        case kOptionsDefault:
            return default_;
        case kOptionsMinimizeTray:
            return minimizeTray_;
        case kOptionsPicturesFolder:
            return picturesFolder_;
        case kOptionsChoosePictures:
            return choosePictures_;
        case kOptionsPlayOnce:
            return playOnce_;
        case kOptionsKeepBoardRich:
            return keepBoardRich_;
        default:
            return nullptr;
    }
}

void CProgramOptions::RestoreDefaults() {
    // These two take effect at once and stay even if the dialog is then cancelled.
    const Settings defaults = DefaultSettings(defaults_);
    settings_.PlaySpeed = defaults.PlaySpeed;
    settings_.ComboSel = defaults.ComboSel;
    showSettings(defaults);
}

void CProgramOptions::PlaySound() {
    // Whatever the field holds now, stored or not; a file that can't be played stays silent.
    if (sound_ == nullptr)
        sound_ = new QSoundEffect(this);
    sound_->stop();
    if (!IsPlayableSoundFile(PathBytes(soundPath_->text())))
        return;  // a FIFO or a device would hold the player's thread, and the exit with it
    sound_->setSource(QUrl::fromLocalFile(soundPath_->text()));
    sound_->play();
}

QString CProgramOptions::lastPlayed() const {
    return sound_ == nullptr ? QString() : sound_->source().toLocalFile();
}

void CProgramOptions::ChooseSoundFile() {
    if (!chooseFile_)
        return;
    const QString chosen = chooseFile_(this, tr("wav files (*.wav)"), QStringLiteral("wav"),
                                       editor::FolderOfPath(soundPath_->text()));
    if (!chosen.isEmpty())
        soundPath_->setText(chosen);
}

void CProgramOptions::ChooseDictionaryFile() {
    if (!chooseFile_)
        return;
    const QString chosen = chooseFile_(this, tr("dat files (*.dat)"), QStringLiteral("dat"),
                                       editor::FolderOfPath(dictPath_->text()));
    if (!chosen.isEmpty())
        dictPath_->setText(chosen);
}

void CProgramOptions::ChoosePicturesFolder() {
    if (!chooseFolder_)
        return;
    const QString shown =
        picturesFolder_->text().isEmpty()
            ? QFile::decodeName(QByteArray::fromStdString(DefaultUserPicturesFolder()))
            : picturesFolder_->text();
    const QString chosen = chooseFolder_(this, shown);
    if (!chosen.isEmpty())
        picturesFolder_->setText(chosen);
}

QString ChooseFolderWithDialog(QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, QObject::tr("Picture folder"), start);
}

void CProgramOptions::accept() {
    settings_.SoundPath = PathBytes(soundPath_->text());
    settings_.DictPath = PathBytes(dictPath_->text());
    settings_.PicturesFolder = PathBytes(picturesFolder_->text());
    settings_.OnTop = onTop_->isChecked();
    settings_.Hint = hint_->isChecked();
    settings_.PlayAgain = playAgain_->isChecked();
    settings_.PlayStartup2 = playStartup_->isChecked();
    settings_.MinimizeTray = minimizeTray_->isChecked();
    settings_.NewGameStuck = newGameStuck_->isChecked();
    settings_.PlayOnce = playOnce_->isChecked();
    settings_.KeepBoardRich = keepBoardRich_->isChecked();
    settings_.ComboSel = playTime_->currentIndex();
    settings_.PlaySpeed = speed_->value();
    store_.SaveSettings(settings_);
    QDialog::accept();
}

void CProgramOptions::keyPressEvent(QKeyEvent* event) {
    if (editor::PressFocusedPicture(this, event))
        return;
    QDialog::keyPressEvent(event);
}

}  // namespace lexoran::app
