#include "app/options_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSoundEffect>
#include <QUrl>

#include "editor/dialog_grid.h"
#include "board/picture_source.h"
#include "editor/edit_dictionary.h"
#include "ui/picture_button.h"
#include "ui/plain_tip.h"
#include "ui/pictures.h"

namespace lexoran::app {
namespace {

// Puts a control at its place in dialog units inside its parent group box (or the dialog). A
// caption that needs more room than its place gets it, so no text is cut off.
template <class W>
W* Place(W* widget, const QRect& inDialog, QWidget* dialog) {
    QWidget* parent = widget->parentWidget();
    QRect place = parent == dialog ? inDialog : inDialog.translated(-parent->pos());
    const QSize wanted = widget->sizeHint();
    if (qobject_cast<QCheckBox*>(widget) != nullptr || qobject_cast<QLabel*>(widget) != nullptr) {
        place.setWidth(std::max(place.width(), wanted.width()));
        if (wanted.height() > place.height()) {
            // Grow about the middle, so the row stays where it was.
            place.adjust(0, -(wanted.height() - place.height()) / 2, 0, 0);
            place.setHeight(wanted.height());
        }
    }
    widget->setGeometry(place);
    return widget;
}

ui::PictureButton* MakePictureButton(QWidget* group, int bitmap, QPoint inDialog,
                                     const QString& tip) {
    auto* button = new ui::PictureButton(group);
    button->setPictureStrip(ui::Picture(bitmap, group->devicePixelRatioF()));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->move(inDialog - group->pos());
    button->resize(button->sizeHint());
    return button;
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildControls();
    showSettings(settings_);
}

CProgramOptions::~CProgramOptions() = default;

void CProgramOptions::buildControls() {
    const editor::DialogGrid grid(font());
    setFixedSize(grid.size(212, 213));
    const auto group = [&](const QString& title, QRect where) {
        auto* box = new QGroupBox(title, this);
        box->setGeometry(where);
        return box;
    };
    const auto check = [&](QWidget* box, const QString& text, QRect where, const QString& tip) {
        auto* c = Place(new QCheckBox(text, box), where, this);
        c->setToolTip(tip);
        return c;
    };

    QGroupBox* game = group(tr("Game"), grid.rect(7, 7, 83, 48));
    onTop_ = check(game, tr("Always on &top"), grid.rect(13, 16, 66, 10),
                   tr("Keep the Lexoran window above all other windows"));
    hint_ = check(game, tr("Always &hint"), grid.rect(13, 27, 66, 10),
                  tr("Select the first word after every solve and keep watching the board"));
    minimizeTray_ = check(game, tr("&Minimize to tray"), grid.rect(13, 38, 71, 8),
                          tr("Minimising hides the window in the notification area"));

    QGroupBox* autoPlay = group(tr("Auto Play"), grid.rect(93, 7, 106, 48));
    playAgain_ = check(autoPlay, tr("Always play &again"), grid.rect(99, 16, 79, 10),
                       tr("Auto play starts the next game when one ends"));
    auto* playTimeLabel =
        Place(new QLabel(tr("Play T&ime"), autoPlay), grid.rect(100, 30, 33, 10), this);
    playTime_ = new QComboBox(autoPlay);
    playTime_->addItems({tr("1 hour"), tr("2 hour"), tr("4 hour"), tr("8 hour"), tr("16 hour"),
                         tr("24 hour"), tr("Never Stop")});
    playTime_->setToolTip(tr("Auto play stops after this time"));
    {
        // The template's height is the open list's; the closed box is as tall as it needs.
        QRect where = grid.rect(139, 28, 57, 12).translated(-autoPlay->pos());
        where.setHeight(std::max(where.height(), playTime_->sizeHint().height()));
        where.moveTop(
            std::min(where.top(), playTimeLabel->geometry().center().y() - where.height() / 2));
        playTime_->setGeometry(where);
    }
    playTimeLabel->setBuddy(playTime_);
    newGameStuck_ = check(autoPlay, tr("&New game if stuck"), grid.rect(101, 42, 79, 10),
                          tr("Start a new game when auto play finds the game stuck"));

    QGroupBox* sound = group(tr("Sound"), grid.rect(7, 57, 198, 37));
    playStartup_ = check(sound, tr("Play sound on &startup"), grid.rect(18, 65, 88, 10),
                         tr("Play the sound file below when Lexoran starts"));
    soundPath_ = Place(new QLineEdit(sound), grid.rect(17, 78, 138, 12), this);
    soundPath_->setToolTip(tr("The sound file"));
    soundPath_->setAccessibleName(tr("Sound file"));
    playSound_ =
        MakePictureButton(sound, 197, grid.rect(162, 78, 0, 0).topLeft(), tr("Play this sound"));
    chooseSound_ = MakePictureButton(sound, 194, grid.rect(182, 78, 0, 0).topLeft(),
                                     tr("Choose a sound file"));

    QGroupBox* dictionary = group(tr("Di&ctionary"), grid.rect(10, 97, 192, 28));
    dictPath_ = Place(new QLineEdit(dictionary), grid.rect(16, 108, 158, 12), this);
    dictPath_->setToolTip(tr("The word list file"));
    dictPath_->setAccessibleName(tr("Word list file"));
    chooseDict_ = MakePictureButton(dictionary, 194, grid.rect(182, 108, 0, 0).topLeft(),
                                    tr("Choose a word list file"));

    QGroupBox* pictures = group(tr("Game Pict&ures"), grid.rect(10, 128, 192, 28));
    picturesFolder_ = Place(new QLineEdit(pictures), grid.rect(16, 139, 158, 12), this);
    picturesFolder_->setToolTip(
        tr("A folder of your own game pictures (168.bmp, the letter strips ...), made with\n"
           "lexoran-cli grab and learn-letters. A picture there is used instead of the\n"
           "built-in one of the same number. Empty: %1")
            .arg(QFile::decodeName(QByteArray::fromStdString(DefaultUserPicturesFolder()))));
    picturesFolder_->setAccessibleName(tr("Picture folder"));
    ui::ShowToolTipPlain(picturesFolder_);  // its tip names a folder from the environment
    picturesFolder_->setPlaceholderText(tr("default: %1").arg(QFile::decodeName(
        QByteArray::fromStdString(DefaultUserPicturesFolder()))));
    choosePictures_ = MakePictureButton(pictures, 194, grid.rect(182, 139, 0, 0).topLeft(),
                                        tr("Browse for a picture folder"));

    QGroupBox* speed = group(tr("Play S&peed"), grid.rect(10, 159, 192, 28));
    auto* fast = Place(new QLabel(tr("fast"), speed), grid.rect(17, 168, 14, 8), this);
    speed_ = Place(new QSlider(Qt::Horizontal, speed), grid.rect(33, 168, 140, 14), this);
    speed_->setRange(1, 10);
    speed_->setSingleStep(1);
    speed_->setPageStep(1);
    speed_->setTickPosition(QSlider::TicksBothSides);
    speed_->setTickInterval(1);
    speed_->setToolTip(tr("Play speed, from fast (1) to slow (10)"));
    speed_->setAccessibleName(tr("Play speed"));
    {
        // Ticks above and below need the slider's own height; it grows about its middle.
        QRect r = speed_->geometry();
        const int wanted = speed_->sizeHint().height();
        if (wanted > r.height())
            r.adjust(0, -(wanted - r.height()) / 2, 0,
                     wanted - r.height() - (wanted - r.height()) / 2);
        speed_->setGeometry(r);
    }
    auto* slow = Place(new QLabel(tr("slow"), speed), grid.rect(173, 168, 14, 8), this);
    // The end labels sit level with the slider's groove.
    for (QLabel* label : {fast, slow}) {
        QRect r = label->geometry();
        r.moveCenter(QPoint(r.center().x(), speed_->geometry().center().y()));
        label->setGeometry(r);
    }
    slow->move(std::max(slow->x(), speed_->geometry().right() + 4), slow->y());

    ok_ = Place(new QPushButton(tr("OK"), this), grid.rect(17, 190, 56, 15), this);
    cancel_ = Place(new QPushButton(tr("Cancel"), this), grid.rect(77, 190, 56, 15), this);
    default_ = Place(new QPushButton(tr("&Default"), this), grid.rect(137, 190, 56, 15), this);
    ok_->setDefault(true);
    default_->setToolTip(tr("Put the default settings back in the dialog"));

    // The order a user reads the dialog in.
    QWidget* order[] = {onTop_,     hint_,         minimizeTray_, playAgain_,
                        playTime_,  newGameStuck_, playStartup_,  soundPath_,
                        playSound_, chooseSound_,  dictPath_,     chooseDict_,
                        picturesFolder_, choosePictures_, speed_, ok_,
                        cancel_,    default_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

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
    sound_->setSource(QUrl::fromLocalFile(soundPath_->text()));
    sound_->play();
}

QString CProgramOptions::lastPlayed() const {
    return sound_ == nullptr ? QString() : sound_->source().toLocalFile();
}

void CProgramOptions::ChooseSoundFile() {
    if (!chooseFile_)
        return;
    const QString chosen = chooseFile_(this, tr("wav files (*.wav)"), QStringLiteral("wav"));
    if (!chosen.isEmpty())
        soundPath_->setText(chosen);
}

void CProgramOptions::ChooseDictionaryFile() {
    if (!chooseFile_)
        return;
    const QString chosen = chooseFile_(this, tr("dat files (*.dat)"), QStringLiteral("dat"));
    if (!chosen.isEmpty())
        dictPath_->setText(chosen);
}

void CProgramOptions::ChoosePicturesFolder() {
    if (!chooseFolder_)
        return;
    const QString shown = picturesFolder_->text().isEmpty()
                              ? QFile::decodeName(QByteArray::fromStdString(
                                    DefaultUserPicturesFolder()))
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
