// The program options dialog: what it shows, what OK, Cancel and Default leave in the settings
// and in the settings file, its file choices, and what the main window does after it.

#include "app/options_dialog.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "app/main_window.h"
#include "board/picture_source.h"
#include "options_editor_support.h"
#include "platform/desktop.h"
#include "play/play_cycle.h"

namespace lexoran::app {
namespace {

using gui_test::App;
using gui_test::Folder;

// Every field away from its default, booleans in an uneven pattern so that two controls wired
// to each other's fields would show.
Settings Unusual(const Folder& folder) {
    Settings s;
    s.OnTop = false;
    s.Hint = true;
    s.PlayAgain = false;
    s.MinimizeTray = true;
    s.NewGameStuck = false;
    s.PlayStartup2 = true;
    // Speed 8 lies inside the slider's range of 1 to 10 checked below, and differs from the 3 that
    // RestoreDefaults shows.
    s.PlaySpeed = 8;
    // Index 2 of the play-time list, which the dialog shows as "4 hour"; the default index is 6,
    // shown as "Never Stop".
    s.ComboSel = 2;
    s.PlayOnce = false;
    s.KeepBoardRich = true;
    s.DictPath = folder.path("words \xc3\xa9.dat");  // a non-ASCII file name
    s.SoundPath = folder.path("chime.wav");
    // A non-empty folder is needed to see the field filled, since empty stands for the default
    // pictures folder.
    s.PicturesFolder = folder.path("pictures \xc3\xa9");
    return s;
}

// Compares all thirteen fields that Unusual sets, one expectation each, so a failure names the
// field that differs; used both on the caller's Settings and on what Stored() reads back.
void ExpectSame(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.OnTop, b.OnTop);
    EXPECT_EQ(a.Hint, b.Hint);
    EXPECT_EQ(a.PlayAgain, b.PlayAgain);
    EXPECT_EQ(a.MinimizeTray, b.MinimizeTray);
    EXPECT_EQ(a.NewGameStuck, b.NewGameStuck);
    EXPECT_EQ(a.PlayStartup2, b.PlayStartup2);
    EXPECT_EQ(a.PlaySpeed, b.PlaySpeed);
    EXPECT_EQ(a.ComboSel, b.ComboSel);
    EXPECT_EQ(a.PlayOnce, b.PlayOnce);
    EXPECT_EQ(a.KeepBoardRich, b.KeepBoardRich);
    EXPECT_EQ(a.DictPath, b.DictPath);
    EXPECT_EQ(a.SoundPath, b.SoundPath);
    EXPECT_EQ(a.PicturesFolder, b.PicturesFolder);
}

// Looks a control up by its dialog id and casts it; qobject_cast yields null when the widget found
// is of another kind, so a wrong id shows as a null pointer at the call.
QCheckBox* Check(CProgramOptions& d, int id) {
    return qobject_cast<QCheckBox*>(d.control(id));
}
QLineEdit* Edit(CProgramOptions& d, int id) {
    return qobject_cast<QLineEdit*>(d.control(id));
}
QComboBox* PlayTime(CProgramOptions& d) {
    return qobject_cast<QComboBox*>(d.control(kOptionsPlayTime));
}
QSlider* Speed(CProgramOptions& d) {
    return qobject_cast<QSlider*>(d.control(kOptionsPlaySpeed));
}

class OptionsDialogTest : public ::testing::Test {
protected:
    // The application object must exist before any widget is made, so App() runs first.
    void SetUp() override {
        App();
        initial = Unusual(folder);
        // The settings file exists with the initial values, as after a first start.
        Settings written = initial;
        // The file is written through LoadSettings, which on a first start writes the settings it
        // is given; `written` is a copy, so `initial` stays as Unusual made it whatever the load
        // does to its argument.
        store.LoadSettings(written);
    }

    // What the settings file holds now.
    Settings Stored() {
        // A fresh SettingsStore on the same path reads the file itself, so nothing held in `store`
        // can hide what was or was not written.
        Settings s;
        SettingsStore(iniPath).LoadSettings(s);
        return s;
    }

    // Members are built in declaration order: `folder` must come before `iniPath`, and `iniPath`
    // before `store`, since each initializer uses the one above it.
    Folder folder;
    QString iniPath = folder.qpath("settings.ini");
    SettingsStore store{iniPath};
    // Neither file is created; these are the paths RestoreDefaults puts into DictPath and
    // SoundPath, as the Default-then-OK test expects.
    DefaultPaths defaults{folder.path("exe/dictionary.dat"), folder.path("exe/Venmora.wav")};
    Settings initial;
};

TEST_F(OptionsDialogTest, OpensWithTheSettingsAndOkWritesThemBackUnchanged) {
    Settings settings = initial;
    CProgramOptions dialog(settings, store, defaults);
    EXPECT_EQ(PlayTime(dialog)->currentText(), "4 hour");
    EXPECT_EQ(Speed(dialog)->value(), 8);
    EXPECT_EQ(Speed(dialog)->minimum(), 1);
    EXPECT_EQ(Speed(dialog)->maximum(), 10);
    EXPECT_EQ(Edit(dialog, kOptionsDictPath)->text(), folder.qpath("words \xc3\xa9.dat"));
    // accept() takes the OK path without a click, and the outcome is checked both in the caller's
    // Settings and in the file.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ExpectSame(settings, initial);
    ExpectSame(Stored(), initial);
}

// One control at a time, so each is seen to reach its own field and the file.
TEST_F(OptionsDialogTest, EachControlReachesItsOwnSettingThroughOk) {
    // One row per control: `change` works the control, and `expect` applies the single field
    // change that should follow to a copy of `initial`.
    struct Case {
        const char* name;
        std::function<void(CProgramOptions&)> change;
        std::function<void(Settings&)> expect;
    };
    // A click toggles a check box, so each boolean row expects the opposite of Unusual's value;
    // for example, OnTop false becomes true.
    const std::vector<Case> cases = {
        {"OnTop", [](auto& d) { Check(d, kOptionsOnTop)->click(); },
         [](Settings& s) { s.OnTop = true; }},
        {"Hint", [](auto& d) { Check(d, kOptionsHint)->click(); },
         [](Settings& s) { s.Hint = false; }},
        {"PlayAgain", [](auto& d) { Check(d, kOptionsPlayAgain)->click(); },
         [](Settings& s) { s.PlayAgain = true; }},
        {"MinimizeTray", [](auto& d) { Check(d, kOptionsMinimizeTray)->click(); },
         [](Settings& s) { s.MinimizeTray = false; }},
        {"NewGameStuck", [](auto& d) { Check(d, kOptionsNewGameStuck)->click(); },
         [](Settings& s) { s.NewGameStuck = true; }},
        {"PlayStartup2", [](auto& d) { Check(d, kOptionsPlayStartup)->click(); },
         [](Settings& s) { s.PlayStartup2 = false; }},
        {"PlayOnce", [](auto& d) { Check(d, kOptionsPlayOnce)->click(); },
         [](Settings& s) { s.PlayOnce = true; }},
        {"KeepBoardRich", [](auto& d) { Check(d, kOptionsKeepBoardRich)->click(); },
         [](Settings& s) { s.KeepBoardRich = false; }},
        {"PlaySpeed", [](auto& d) { Speed(d)->setValue(1); }, [](Settings& s) { s.PlaySpeed = 1; }},
        {"ComboSel", [](auto& d) { PlayTime(d)->setCurrentIndex(5); },
         [](Settings& s) { s.ComboSel = 5; }},
        {"DictPath", [](auto& d) { Edit(d, kOptionsDictPath)->setText("/tmp/other.dat"); },
         [](Settings& s) { s.DictPath = "/tmp/other.dat"; }},
        {"SoundPath", [](auto& d) { Edit(d, kOptionsSoundPath)->setText("/tmp/x.wav"); },
         [](Settings& s) { s.SoundPath = "/tmp/x.wav"; }},
        {"PicturesFolder", [](auto& d) { Edit(d, kOptionsPicturesFolder)->setText("/my/look"); },
         [](Settings& s) { s.PicturesFolder = "/my/look"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings = initial;
        // The file is reset to `initial` before each row, or the previous row's OK would leave its
        // change behind and Stored() would differ in two fields.
        store.SaveSettings(initial);
        // A new dialog per row starts its controls from the same `initial` values.
        CProgramOptions dialog(settings, store, defaults);
        c.change(dialog);
        dialog.accept();
        Settings expected = initial;
        c.expect(expected);
        ExpectSame(settings, expected);
        ExpectSame(Stored(), expected);
    }
}

TEST_F(OptionsDialogTest, CancelKeepsSettingsAndFileAsTheyWere) {
    Settings settings = initial;
    CProgramOptions dialog(settings, store, defaults);
    // Every check box, the speed, the play time and the word-list path are changed before Cancel,
    // so any control that writes through early would show.
    for (int id :
         {kOptionsOnTop, kOptionsHint, kOptionsPlayAgain, kOptionsMinimizeTray,
          kOptionsNewGameStuck, kOptionsPlayStartup, kOptionsPlayOnce, kOptionsKeepBoardRich}) {
        Check(dialog, id)->click();
    }
    Speed(dialog)->setValue(1);
    PlayTime(dialog)->setCurrentIndex(0);
    Edit(dialog, kOptionsDictPath)->setText("/elsewhere.dat");
    dialog.reject();
    ExpectSame(settings, initial);
    ExpectSame(Stored(), initial);
}

TEST_F(OptionsDialogTest, DefaultThenCancelKeepsOnlySpeedAndPlayTime) {
    Settings settings = initial;
    CProgramOptions dialog(settings, store, defaults);
    dialog.RestoreDefaults();
    // The dialog shows every default...
    EXPECT_TRUE(Check(dialog, kOptionsOnTop)->isChecked());
    EXPECT_FALSE(Check(dialog, kOptionsMinimizeTray)->isChecked());
    EXPECT_FALSE(Check(dialog, kOptionsPlayStartup)->isChecked());
    EXPECT_TRUE(Check(dialog, kOptionsPlayOnce)->isChecked());
    EXPECT_FALSE(Check(dialog, kOptionsKeepBoardRich)->isChecked());
    EXPECT_EQ(PlayTime(dialog)->currentText(), "Never Stop");
    EXPECT_EQ(Speed(dialog)->value(), 3);
    // ...and two of them are in effect before OK.
    EXPECT_EQ(settings.PlaySpeed, 3);
    EXPECT_EQ(settings.ComboSel, 6);
    dialog.reject();

    // After Cancel only those two fields differ from `initial`; the rest return to the values the
    // dialog opened with.
    Settings expected = initial;
    expected.PlaySpeed = 3;
    expected.ComboSel = 6;
    ExpectSame(settings, expected);
    ExpectSame(Stored(), initial);  // the file waits for the next OK
}

TEST_F(OptionsDialogTest, DefaultThenOkStoresTheDefaultsWithTheDefaultPaths) {
    Settings settings = initial;
    CProgramOptions dialog(settings, store, defaults);
    dialog.RestoreDefaults();
    dialog.accept();
    // A default-constructed Settings is the expectation except for the two paths, which come from
    // DefaultPaths rather than from Settings' own defaults.
    Settings expected;
    expected.DictPath = defaults.dictPath;
    expected.SoundPath = defaults.soundPath;
    ExpectSame(settings, expected);
    ExpectSame(Stored(), expected);
}

TEST_F(OptionsDialogTest, PlayTimeOutsideTheListShowsNoSelectionAndOkStoresMinusOne) {
    // Valid indices run 0 to 6, so 7 is one past the end, -1 is already no selection and 100 is
    // far out; each shows no selection, and OK writes -1 rather than the value it opened with.
    for (const int stored : {7, -1, 100}) {
        SCOPED_TRACE(stored);
        Settings settings = initial;
        settings.ComboSel = stored;
        CProgramOptions dialog(settings, store, defaults);
        EXPECT_EQ(PlayTime(dialog)->currentIndex(), -1);
        dialog.accept();
        EXPECT_EQ(settings.ComboSel, -1);
        EXPECT_EQ(Stored().ComboSel, -1);
    }
}

TEST_F(OptionsDialogTest, FileButtonsFillTheirFieldsAndCancelledChoicesChangeNothing) {
    Settings settings = initial;
    QString answer;
    std::vector<QString> filters, folders;
    // The fourth argument stands in for the file chooser: it records each call's filter and start
    // folder and returns `answer`, where empty means the user cancelled.
    CProgramOptions dialog(
        settings, store, defaults,
        [&](QWidget*, const QString& filter, const QString&, const QString& folder) {
            filters.push_back(filter);
            folders.push_back(folder);
            return answer;
        });
    auto* sound = Edit(dialog, kOptionsSoundPath);
    auto* dict = Edit(dialog, kOptionsDictPath);
    const QString soundBefore = sound->text(), dictBefore = dict->text();

    answer.clear();  // the user cancels both
    qobject_cast<QAbstractButton*>(dialog.control(kOptionsChooseSound))->click();
    qobject_cast<QAbstractButton*>(dialog.control(kOptionsChooseDict))->click();
    EXPECT_EQ(sound->text(), soundBefore);
    EXPECT_EQ(dict->text(), dictBefore);
    // Each chooser opens in the folder of the file its field names.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], QFileInfo(folder.qpath("chime.wav")).absolutePath());
    // Both start in the same folder, because chime.wav and Unusual's word list both lie in the
    // test folder.
    EXPECT_EQ(folders[1], folders[0]);

    answer = "/sounds/new.wav";
    qobject_cast<QAbstractButton*>(dialog.control(kOptionsChooseSound))->click();
    answer = "/lists/new.dat";
    qobject_cast<QAbstractButton*>(dialog.control(kOptionsChooseDict))->click();
    EXPECT_EQ(sound->text(), "/sounds/new.wav");
    EXPECT_EQ(dict->text(), "/lists/new.dat");
    // Indexes 2 and 3 are the second sound choice and the second word-list choice, each filtered
    // to its own file type.
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_TRUE(filters[2].contains("*.wav"));
    EXPECT_TRUE(filters[3].contains("*.dat"));
    // Chosen is not stored: that waits for OK.
    EXPECT_EQ(settings.DictPath, initial.DictPath);
}

TEST_F(OptionsDialogTest, PictureFolderFieldBrowsesTabsInOrderAndSaysWhatEmptyMeans) {
    Settings settings = initial;
    CProgramOptions dialog(settings, store, defaults);
    std::vector<QString> starts;
    QString answer;
    // The folder chooser is replaced after construction; it records where browsing starts and
    // returns `answer`, where empty means cancelled.
    dialog.setChooseFolder([&](QWidget*, const QString& start) {
        starts.push_back(start);
        return answer;
    });
    auto* field = Edit(dialog, kOptionsPicturesFolder);
    auto* browse = qobject_cast<QAbstractButton*>(dialog.control(kOptionsChoosePictures));
    ASSERT_TRUE(field && browse);
    EXPECT_EQ(field->text(), QString::fromStdString(initial.PicturesFolder));

    browse->click();  // cancelled
    EXPECT_EQ(field->text(), QString::fromStdString(initial.PicturesFolder));
    answer = "/chosen/look";
    browse->click();
    EXPECT_EQ(field->text(), "/chosen/look");
    ASSERT_EQ(starts.size(), 2u);
    // The first browse starts at the folder the field holds.
    EXPECT_EQ(starts[0], QString::fromStdString(initial.PicturesFolder));

    // Empty means the default folder, which the field and its tooltip name.
    const QString fallback = QString::fromStdString(DefaultUserPicturesFolder());
    ASSERT_FALSE(fallback.isEmpty());
    EXPECT_TRUE(field->placeholderText().contains(fallback));
    EXPECT_TRUE(field->toolTip().contains(fallback));
    EXPECT_FALSE(browse->toolTip().isEmpty());
    dialog.RestoreDefaults();
    // The pictures folder's default is empty text, which leaves the placeholder naming the
    // fallback.
    EXPECT_EQ(field->text(), "");
    // A picture of the dialog is saved only when LEXORAN_SHOT_DIR is set; no check depends on it.
    if (const QByteArray dir = qgetenv("LEXORAN_SHOT_DIR"); !dir.isEmpty()) {
        dialog.show();
        dialog.grab().save(QString::fromLocal8Bit(dir) + "/options-dialog.png");
    }
    browse->click();
    EXPECT_EQ(starts.back(), fallback);  // browsing starts where the pictures are looked for

    // Tab goes from the word list's button to the field, its button, then the speed.
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* chain[] = {dialog.control(kOptionsChooseDict), field, browse,
                        dialog.control(kOptionsPlaySpeed)};
    chain[0]->setFocus(Qt::TabFocusReason);
    // Each Tab goes to whatever widget has focus now, then the next widget in the chain is
    // checked; `i` names the step that failed.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), chain[i + 1]) << i;
    }
    dialog.reject();
}

TEST_F(OptionsDialogTest, PlayButtonPlaysWhatTheFieldHoldsNotWhatIsStored) {
    Settings settings = initial;
    CProgramOptions dialog(settings, store, defaults);
    // A real sound file is copied from the build folder, so the play button has a regular file to
    // play.
    ASSERT_TRUE(QFile::copy(LEXORAN_BINARY_DIR "/Venmora.wav", folder.qpath("typed.wav")));
    Edit(dialog, kOptionsSoundPath)->setText(folder.qpath("typed.wav"));
    auto* play = qobject_cast<QAbstractButton*>(dialog.control(kOptionsPlaySound));
    play->click();
    EXPECT_EQ(dialog.lastPlayed(), folder.qpath("typed.wav"));
    // Play reads the field, while the caller's Settings keep the path the dialog opened with.
    EXPECT_EQ(settings.SoundPath, initial.SoundPath);

    // A FIFO is never handed to the player, whose thread would wait on it and hold the exit.
    ASSERT_EQ(mkfifo(folder.path("fifo.wav").c_str(), 0600), 0);
    Edit(dialog, kOptionsSoundPath)->setText(folder.qpath("fifo.wav"));
    play->click();
    // lastPlayed still names the earlier file, which shows the FIFO was turned away before
    // playing.
    EXPECT_EQ(dialog.lastPlayed(), folder.qpath("typed.wav"));
}

// The main window around the dialog: it reloads its list only for a new path, and applies the
// window and hint options.
class OptionsFromMainWindowTest : public OptionsDialogTest {
protected:
    // This SetUp replaces the base one, which is not called, so `initial` stays default and the
    // file is written from `first` instead.
    void SetUp() override {
        App();
        // a.dat holds two words with CRLF line ends and b.dat holds one, so the list count shows
        // which file is loaded.
        gui_test::WriteBytes(folder.path("a.dat"), "apple\r\nbanana\r\n");
        gui_test::WriteBytes(folder.path("b.dat"), "cherry\r\n");
        Settings first;
        first.DictPath = folder.path("a.dat");
        first.OnTop = false;
        first.Hint = false;
        // No file exists yet, so LoadSettings writes `first`, and the window reads it on start.
        store.LoadSettings(first);

        Environment env;
        env.executableDir = folder.qpath("exe");
        // The window gets its own store on the same file the fixture wrote.
        env.settingsStore = std::make_unique<SettingsStore>(iniPath);
        window = std::make_unique<CDictionaryDlg>(std::move(env));
        window->Start();
        // Start loads the list without blocking, so the event loop is run until the status reports
        // completion.
        ASSERT_TRUE(gui_test::WaitUntil([&] {
            return !window->storeLoading() && window->statusText() == "Loading Completed";
        }));
        ASSERT_EQ(window->store().Count(), 2);
    }

    // Runs the Program Options command with `act` answering the dialog; says whether the word
    // list was loaded again.
    bool RunOptions(std::function<void(CProgramOptions*)> act) {
        // The spy is made before the command, so it sees every status change the dialog's OK
        // causes.
        QSignalSpy status(window.get(), &CDictionaryDlg::statusChanged);
        // The answer is set up before OnProgramOptions, which waits in the dialog's modal loop
        // until `act` closes it.
        gui_test::WhenModal<CProgramOptions>(std::move(act));
        window->OnProgramOptions();
        // A reload is recognised by the progress status alone; loading may still be running when
        // this returns, so callers wait for completion themselves.
        for (const QList<QVariant>& args : status) {
            if (args.at(0).toString() == "Loading In Progress...")
                return true;
        }
        return false;
    }

    std::unique_ptr<CDictionaryDlg> window;
};

TEST_F(OptionsFromMainWindowTest, OkReloadsTheListOnlyWhenItsPathChanged) {
    // OK with the path unchanged does not reload.
    EXPECT_FALSE(RunOptions([](CProgramOptions* d) { d->accept(); }));

    EXPECT_TRUE(RunOptions([this](CProgramOptions* d) {
        qobject_cast<QLineEdit*>(d->control(kOptionsDictPath))->setText(folder.qpath("b.dat"));
        d->accept();
    }));
    // The reload runs on after RunOptions returns, so this waits for it before reading the list.
    ASSERT_TRUE(gui_test::WaitUntil([&] { return window->statusText() == "Loading Completed"; }));
    EXPECT_EQ(gui_test::Items(window->store()), std::vector<std::string>{"cherry"});

    // A changed path that is then cancelled is no change.
    EXPECT_FALSE(RunOptions([this](CProgramOptions* d) {
        qobject_cast<QLineEdit*>(d->control(kOptionsDictPath))->setText(folder.qpath("a.dat"));
        d->reject();
    }));
    // Cancel kept b.dat, the path from the last OK.
    EXPECT_EQ(window->settings().DictPath, folder.path("b.dat"));
}

TEST_F(OptionsFromMainWindowTest, OkAppliesOnTopHintPollAndPlaySpeed) {
    // From `first`, OnTop and Hint are off, so the window starts without stay-on-top and with no
    // hint timer.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window->playCycle().timerArmed(play_timer::kHint));
    RunOptions([](CProgramOptions* d) {
        qobject_cast<QCheckBox*>(d->control(kOptionsOnTop))->setChecked(true);
        qobject_cast<QCheckBox*>(d->control(kOptionsHint))->setChecked(true);
        qobject_cast<QSlider*>(d->control(kOptionsPlaySpeed))->setValue(9);
        d->accept();
    });
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->playCycle().timerArmed(play_timer::kHint));
    // After OK with Hint on and speed 9, the hint timer's interval is 2000 ms.
    EXPECT_EQ(window->playCycle().timerInterval(play_timer::kHint), 2000);
    EXPECT_EQ(window->settings().PlaySpeed, 9);

    // Turning both off again clears the window flag and disarms the hint timer.
    RunOptions([](CProgramOptions* d) {
        qobject_cast<QCheckBox*>(d->control(kOptionsOnTop))->setChecked(false);
        qobject_cast<QCheckBox*>(d->control(kOptionsHint))->setChecked(false);
        d->accept();
    });
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window->playCycle().timerArmed(play_timer::kHint));
}

}  // namespace
}  // namespace lexoran::app
