#pragma once

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "editor/choose_file.h"
#include "settings/settings_store.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSlider;
class QSoundEffect;
class QVBoxLayout;

namespace lexoran::editor {
class DialogGrid;
}

namespace lexoran::ui {
class PictureButton;
}

namespace lexoran::app {

// Controls of the options dialog, by the numbers the program knows them by.
enum OptionsControl : int {
    kOptionsOk = 1,
    kOptionsCancel = 2,
    kOptionsPlaySound = 1036,
    kOptionsChooseSound = 1037,
    kOptionsChooseDict = 1038,
    kOptionsDictPath = 1039,
    kOptionsSoundPath = 1040,
    kOptionsPlayTime = 1041,
    kOptionsPlayAgain = 1042,
    kOptionsOnTop = 1043,
    kOptionsHint = 1044,
    kOptionsPlaySpeed = 1045,
    kOptionsNewGameStuck = 1046,
    kOptionsPlayStartup = 1047,
    kOptionsDefault = 1161,
    kOptionsMinimizeTray = 1263,
    kOptionsPicturesFolder = 1300,
    kOptionsChoosePictures = 1301,
    kOptionsPlayOnce = 1302,
    kOptionsKeepBoardRich = 1303,
};

// Asks the user for a folder; an empty text when they cancel.
using ChooseFolder = std::function<QString(QWidget* parent, const QString& start)>;
QString ChooseFolderWithDialog(QWidget* parent, const QString& start);

// The program options: every setting in one dialog. It shows the settings as they are when it
// opens; OK copies the controls back and writes them all; Cancel leaves them, except that
// Default puts the play speed and the play time back at once (the rest of Default is undone by
// Cancel).
class CProgramOptions : public QDialog {
    Q_OBJECT
public:
    CProgramOptions(Settings& settings, SettingsStore& store, DefaultPaths defaults,
                    editor::ChooseFile chooseFile = editor::ChooseFileWithDialog,
                    QWidget* parent = nullptr);
    ~CProgramOptions() override;

    void accept() override;
    void RestoreDefaults();
    void PlaySound();
    void ChooseSoundFile();
    void ChooseDictionaryFile();
    void ChoosePicturesFolder();
    // The folder dialog behind the pictures field's Browse button (tests answer it themselves).
    void setChooseFolder(ChooseFolder choose) { chooseFolder_ = std::move(choose); }

    QWidget* control(int id) const;
    // The file the play button last played; empty before the first press.
    QString lastPlayed() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    QHBoxLayout* buildTopRow();
    // A group of a path field and its buttons, below an optional check box; the last button of
    // each group sits in the same column at the right.
    std::vector<ui::PictureButton*> addPathGroup(
        QVBoxLayout* outer, const editor::DialogGrid& grid, const QString& title, QLineEdit*& field,
        std::initializer_list<std::pair<int, QString>> buttons, QCheckBox* above = nullptr);
    void buildPathGroups(QVBoxLayout* outer, const editor::DialogGrid& grid);
    QGroupBox* buildSpeedGroup();
    QGroupBox* buildChoiceGroup();
    QHBoxLayout* buildCommands(const editor::DialogGrid& grid);
    void setReadingOrder();
    void connectControls();
    void showSettings(const Settings& shown);

    Settings& settings_;
    SettingsStore& store_;
    DefaultPaths defaults_;
    editor::ChooseFile chooseFile_;
    ChooseFolder chooseFolder_ = ChooseFolderWithDialog;
    QSoundEffect* sound_ = nullptr;

    QCheckBox* onTop_ = nullptr;
    QCheckBox* hint_ = nullptr;
    QCheckBox* minimizeTray_ = nullptr;
    QCheckBox* playAgain_ = nullptr;
    QComboBox* playTime_ = nullptr;
    QCheckBox* newGameStuck_ = nullptr;
    QCheckBox* playStartup_ = nullptr;
    QCheckBox* playOnce_ = nullptr;
    QCheckBox* keepBoardRich_ = nullptr;
    QLineEdit* soundPath_ = nullptr;
    ui::PictureButton* playSound_ = nullptr;
    ui::PictureButton* chooseSound_ = nullptr;
    QLineEdit* dictPath_ = nullptr;
    ui::PictureButton* chooseDict_ = nullptr;
    QLineEdit* picturesFolder_ = nullptr;
    ui::PictureButton* choosePictures_ = nullptr;
    QSlider* speed_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* default_ = nullptr;
};

}  // namespace lexoran::app
