// The dictionary editor: its list, search, add and remove with their status texts, saving and
// failing to save, the file choice, and closing during a load; then the main window around it.

#include "editor/edit_dictionary.h"

#include <sys/stat.h>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window.h"
#include "editor/uniform_list_view.h"
#include "editor/word_list_model.h"
#include "options_editor_support.h"
#include "platform/desktop.h"

namespace lexoran::editor {
namespace {

using gui_test::App;
using gui_test::Folder;
using gui_test::Items;
using gui_test::ReadBytes;
using gui_test::WaitUntil;
using gui_test::WriteBytes;
using Words = std::vector<std::string>;

// Mixed case, a duplicate-free list with two case variants and Windows-1252 letters
// (caf\xe9 is "café", stra\xdf" "straße", ni\xf1o "niño").
const std::string kList =
    "banana\r\napple\r\nApple\r\ncaf\xe9\r\nstra\xdf"
    "e\r\nni\xf1o\r\napricot\r\n";
const Words kSorted = {"Apple",
                       "apple",
                       "apricot",
                       "banana",
                       "caf\xe9",
                       "ni\xf1o",
                       "stra\xdf"
                       "e"};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        WriteBytes(listPath, kList);
    }

    // An editor on `path`, its list loaded.
    std::unique_ptr<CEditDictionary> Open(const std::string& path) {
        auto editor = std::make_unique<CEditDictionary>(
            path, [this](const std::string& p) { storedPaths.push_back(p); },
            [this](QWidget*, const QString&, const QString&, const QString& folder) {
                chooserFolders.push_back(folder);
                return chooserAnswer;
            });
        editor->show();
        EXPECT_TRUE(WaitUntil([&] { return editor->listModel()->shown(); }));
        return editor;
    }

    static QLineEdit* Field(CEditDictionary& e, int id) {
        return qobject_cast<QLineEdit*>(e.control(id));
    }
    static void Press(CEditDictionary& e, int id) {
        qobject_cast<QAbstractButton*>(e.control(id))->click();
    }
    static bool Enabled(CEditDictionary& e, int id) { return e.control(id)->isEnabled(); }
    static QString Shown(CEditDictionary& e, int row) {
        return e.listModel()->data(e.listModel()->index(row)).toString();
    }

    Folder folder;
    std::string listPath = folder.path("words.dat");
    Words storedPaths;  // what Done handed on as the word list setting
    QString chooserAnswer;
    std::vector<QString> chooserFolders;  // where each file choice opened
};

TEST_F(EditorTest, LoadsTheFileSortedAndShowsItsLettersReady) {
    auto editor = Open(listPath);
    EXPECT_EQ(editor->statusText(), "Loading Completed");
    EXPECT_EQ(Items(editor->words()), kSorted);
    EXPECT_EQ(editor->listModel()->rowCount(), int(kSorted.size()));
    EXPECT_EQ(Shown(*editor, 4), QString::fromUtf8("café"));
    EXPECT_EQ(Shown(*editor, 5), QString::fromUtf8("niño"));
    EXPECT_EQ(Shown(*editor, 6), QString::fromUtf8("straße"));
    for (int id : {kEditorDone, kEditorList, kEditorChooseFile, kEditorSearchButton,
                   kEditorAddButton, kEditorRemoveButton}) {
        EXPECT_TRUE(Enabled(*editor, id)) << id;
    }
    EXPECT_FALSE(Enabled(*editor, kEditorSave));
    EXPECT_FALSE(Enabled(*editor, kEditorAbort));
    EXPECT_EQ(editor->pathInUse(), listPath);
}

TEST_F(EditorTest, TypingSelectsTheFirstWordWithThatBeginning) {
    auto editor = Open(listPath);
    struct Case {
        int field;
        const char* typed;
        int row;  // -1: nothing selected
    };
    const Case cases[] = {
        {kEditorSearchField, "ap", 0},    {kEditorSearchField, "APR", 2},
        {kEditorSearchField, "b", 3},     {kEditorSearchField, "CAFÉ", 4},
        {kEditorSearchField, "zz", -1},   {kEditorSearchField, "", -1},
        {kEditorRemoveField, "nI", 5},    {kEditorRemoveField, "bananas", -1},
        {kEditorRemoveField, "straß", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Field(*editor, c.field)->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(editor->selectedRow(), c.row);
    }
    // The add field searches nothing.
    Field(*editor, kEditorSearchField)->setText("banana");
    Field(*editor, kEditorAddField)->setText("apple");
    EXPECT_EQ(editor->selectedRow(), 3);
}

TEST_F(EditorTest, SearchButtonReportsAWordListedInAnyCase) {
    auto editor = Open(listPath);
    Field(*editor, kEditorSearchField)->setText("BANANA");
    Press(*editor, kEditorSearchButton);
    EXPECT_EQ(editor->statusText(), "WORD <BANANA> FOUND");
    // A word not listed (only a prefix of one) says nothing.
    Field(*editor, kEditorSearchField)->setText("ban");
    Press(*editor, kEditorSearchButton);
    EXPECT_EQ(editor->statusText(), "WORD <BANANA> FOUND");
}

TEST_F(EditorTest, AddKeepsOrderAndRefusesCaseVariants) {
    auto editor = Open(listPath);
    struct Case {
        const char* typed;
        const char* status;  // nullptr: status unchanged
        bool added;
    };
    const Case cases[] = {
        {"Cherry", "THE WORD <Cherry> ADDED", true},
        {"BANANA", "THE WORD <BANANA> ALREADY EXISTS", false},
        {"CAFÉ", "THE WORD <CAFÉ> ALREADY EXISTS", false},
        {"", nullptr, false},
        {"aardvark", "THE WORD <aardvark> ADDED", true},
    };
    Words expected = kSorted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = editor->statusText();
        Field(*editor, kEditorAddField)->setText(QString::fromUtf8(c.typed));
        Press(*editor, kEditorAddButton);
        EXPECT_EQ(editor->statusText(), c.status ? QString::fromUtf8(c.status) : before);
        if (c.added) {
            expected.push_back(c.typed);
            std::sort(expected.begin(), expected.end(), WordStore::Less);
        }
        EXPECT_EQ(Items(editor->words()), expected);
        EXPECT_EQ(editor->listModel()->rowCount(), int(expected.size()));
    }
    EXPECT_EQ(Shown(*editor, 0), "aardvark");
    EXPECT_TRUE(Enabled(*editor, kEditorSave));
    EXPECT_TRUE(Enabled(*editor, kEditorAbort));
}

TEST_F(EditorTest, AddingOnAFocusedButtonWithEnterAddsAndKeepsTheEditorOpen) {
    auto editor = Open(listPath);
    Field(*editor, kEditorAddField)->setText("kiwi");
    editor->control(kEditorAddButton)->setFocus();
    QTest::keyClick(editor->control(kEditorAddButton), Qt::Key_Return);
    EXPECT_EQ(editor->statusText(), "THE WORD <kiwi> ADDED");
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditorTest, PickingAWordFillsTheRemoveFieldAndRemoveDeletesThatWord) {
    auto editor = Open(listPath);
    // The user clicks the lower-case "apple", below its capitalised twin.
    const QModelIndex apple = editor->listModel()->index(1);
    QAbstractItemView* view = editor->listView();
    view->scrollTo(apple);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(apple).center());
    EXPECT_EQ(Field(*editor, kEditorRemoveField)->text(), "apple");
    EXPECT_EQ(editor->selectedRow(), 1);  // the click's word stays picked

    Press(*editor, kEditorRemoveButton);
    EXPECT_EQ(editor->statusText(), "WORD <apple> REMOVED");
    Words expected = kSorted;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Items(editor->words()), expected);
    EXPECT_TRUE(Enabled(*editor, kEditorSave));

    // Typed in another case, the remaining variant goes; a word not listed changes nothing.
    Field(*editor, kEditorRemoveField)->setText("APPLE");
    Press(*editor, kEditorRemoveButton);
    EXPECT_EQ(editor->statusText(), "WORD <APPLE> REMOVED");
    Field(*editor, kEditorRemoveField)->setText("durian");
    Press(*editor, kEditorRemoveButton);
    EXPECT_EQ(editor->statusText(), "WORD <APPLE> REMOVED");
    EXPECT_EQ(Items(editor->words()), Words(kSorted.begin() + 2, kSorted.end()));
}

// The remove field follows only the user's own picks in the list. The selection moves when a
// word goes in above it or when the selected word goes; neither is a pick, so the field keeps
// what the user named and a second press never takes a word the user did not name.
TEST_F(EditorTest, RemoveFieldKeepsWhatTheUserNamedThroughAddsAndRemoves) {
    enum Kind { kType, kPress, kClickRow };
    struct Step {
        Kind kind;
        int id;            // the field typed into, the button pressed, or the row clicked
        const char* text;  // what is typed
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QString removeField;
        int count;
        int selected;
    };
    const int n = int(kSorted.size());
    const Case cases[] = {
        {"search a word, then add one above it",
         {{kType, kEditorSearchField, "banana"},
          {kPress, kEditorSearchButton, nullptr},
          {kType, kEditorAddField, "Abcdefx"},
          {kPress, kEditorAddButton, nullptr}},
         "",
         n + 1,
         0},
        {"remove a typed word",
         {{kType, kEditorRemoveField, "banana"}, {kPress, kEditorRemoveButton, nullptr}},
         "banana",
         n - 1,
         -1},
        {"remove a typed word twice",
         {{kType, kEditorRemoveField, "banana"},
          {kPress, kEditorRemoveButton, nullptr},
          {kPress, kEditorRemoveButton, nullptr}},
         "banana",
         n - 1,
         -1},
        {"pick a word, remove it twice",
         {{kClickRow, 2, nullptr},
          {kPress, kEditorRemoveButton, nullptr},
          {kPress, kEditorRemoveButton, nullptr}},
         "apricot",
         n - 1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = Open(listPath);
        QAbstractItemView* view = editor->listView();
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case kType:
                    Field(*editor, step.id)->setText(QString::fromLatin1(step.text));
                    break;
                case kPress:
                    Press(*editor, step.id);
                    break;
                case kClickRow: {
                    const QModelIndex row = editor->listModel()->index(step.id);
                    view->scrollTo(row);
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                      view->visualRect(row).center());
                    break;
                }
            }
        }
        EXPECT_EQ(Field(*editor, kEditorRemoveField)->text(), c.removeField);
        EXPECT_EQ(editor->words().Count(), c.count);
        EXPECT_EQ(editor->selectedRow(), c.selected);
    }
}

TEST_F(EditorTest, SaveWritesTheListOneWordPerLine) {
    auto editor = Open(listPath);
    Field(*editor, kEditorAddField)->setText("fig");
    Press(*editor, kEditorAddButton);
    Press(*editor, kEditorSave);
    EXPECT_EQ(editor->statusText(), "File Saved");
    EXPECT_TRUE(editor->dictionarySaved());
    EXPECT_FALSE(Enabled(*editor, kEditorSave));
    EXPECT_FALSE(Enabled(*editor, kEditorAbort));
    EXPECT_EQ(ReadBytes(listPath),
              "Apple\r\napple\r\napricot\r\nbanana\r\ncaf\xe9\r\nfig\r\nni\xf1o\r\nstra\xdf"
              "e\r\n");
}

TEST_F(EditorTest, AFailedSaveSaysSoKeepsTheEditsAndDoneStaysOpen) {
    // The list's folder is a plain file: nothing can be written there, whoever runs the test.
    WriteBytes(folder.path("plain"), "x");
    const std::string unwritable = folder.path("plain") + "/words.dat";
    auto editor = Open(unwritable);
    EXPECT_EQ(editor->statusText(), "Loading Completed");  // a missing file is an empty list
    Field(*editor, kEditorAddField)->setText("word");
    Press(*editor, kEditorAddButton);

    Press(*editor, kEditorSave);
    EXPECT_EQ(editor->statusText(), "Saving Failed - File Unchanged");
    EXPECT_TRUE(Enabled(*editor, kEditorSave));
    EXPECT_TRUE(Enabled(*editor, kEditorAbort));
    EXPECT_FALSE(editor->dictionarySaved());

    Press(*editor, kEditorDone);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(storedPaths.empty());
    EXPECT_EQ(Items(editor->words()), Words{"word"});
}

TEST_F(EditorTest, DoneSavesOnlyWhenEditedAndAlwaysHandsOnThePath) {
    // Words apart on one line: a save would rewrite them one per line in order.
    WriteBytes(listPath, "pear fig");
    {
        auto editor = Open(listPath);
        Press(*editor, kEditorDone);
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        EXPECT_FALSE(editor->dictionarySaved());
        EXPECT_EQ(ReadBytes(listPath), "pear fig");
    }
    {
        auto editor = Open(listPath);
        Field(*editor, kEditorRemoveField)->setText("pear");
        Press(*editor, kEditorRemoveButton);
        // The one line would come back as its words: the save asks first, and the user agrees.
        QString asked;
        gui_test::WhenModal<QMessageBox>([&](QMessageBox* box) {
            asked = box->text();
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == "&Save")
                    b->click();
            }
        });
        Press(*editor, kEditorDone);
        EXPECT_TRUE(asked.contains("1 of the 1 lines")) << asked.toStdString();
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        EXPECT_TRUE(editor->dictionarySaved());
        EXPECT_EQ(ReadBytes(listPath), "fig\r\n");
    }
    EXPECT_EQ(storedPaths, (Words{listPath, listPath}));
}

TEST_F(EditorTest, AbortDropsEditsAndStoresNothing) {
    auto editor = Open(listPath);
    Field(*editor, kEditorAddField)->setText("kiwi");
    Press(*editor, kEditorAddButton);
    Press(*editor, kEditorAbort);
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(ReadBytes(listPath), kList);
    EXPECT_TRUE(storedPaths.empty());
}

TEST_F(EditorTest, ChoosingAnotherFileLoadsItAndDropsEditsButTheSameFileKeepsThem) {
    const std::string other = folder.path("other.dat");
    WriteBytes(other, "zebra\r\n");
    auto editor = Open(listPath);
    Field(*editor, kEditorAddField)->setText("kiwi");
    Press(*editor, kEditorAddButton);

    chooserAnswer.clear();  // cancelled
    Press(*editor, kEditorChooseFile);
    // The chooser opens in the folder of the list in use.
    ASSERT_EQ(chooserFolders.size(), 1u);
    EXPECT_EQ(chooserFolders[0], QFileInfo(QString::fromStdString(listPath)).absolutePath());
    chooserAnswer = QString::fromStdString(listPath);  // the file in use
    Press(*editor, kEditorChooseFile);
    EXPECT_EQ(editor->statusText(), "THE WORD <kiwi> ADDED");
    EXPECT_EQ(editor->words().Count(), int(kSorted.size()) + 1);
    EXPECT_TRUE(Enabled(*editor, kEditorSave));

    chooserAnswer = QString::fromStdString(other);
    Press(*editor, kEditorChooseFile);
    ASSERT_TRUE(WaitUntil([&] { return editor->statusText() == "Loading Completed"; }));
    EXPECT_EQ(Items(editor->words()), Words{"zebra"});
    EXPECT_EQ(editor->pathInUse(), other);
    EXPECT_FALSE(Enabled(*editor, kEditorSave));
    EXPECT_EQ(ReadBytes(listPath), kList);

    Press(*editor, kEditorDone);
    EXPECT_EQ(storedPaths, Words{other});
}

// The real file dialog: it opens in the folder it is given, takes a typed name as typed when
// such a file exists (word lists often have no extension), and adds the extension only to a
// name that names no file without it.
TEST(ChooseFileWithDialogTest, OpensInTheFolderAndTakesTypedNamesAsTypedWhenTheyExist) {
    App();
    Folder folder;
    WriteBytes(folder.path("american-english-insane"), "zebra\r\n");
    WriteBytes(folder.path("words.dat"), "zebra\r\n");
    const QString where = QFileInfo(folder.qpath("words.dat")).absolutePath();
    struct Case {
        const char* typed;
        const char* chosen;
    };
    for (const Case c :
         {Case{"american-english-insane", "american-english-insane"}, Case{"words", "words.dat"}}) {
        SCOPED_TRACE(c.typed);
        QString openedIn;
        gui_test::WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            openedIn = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->clear();
            QTest::keyClicks(name, QString::fromLatin1(c.typed));
            // A name the dialog refuses brings up its warning, modal in turn: that is a failure,
            // and both go away so that the test goes on.
            QTimer::singleShot(3000, dialog, [dialog] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ADD_FAILURE() << "refused: " << box->text().toStdString();
                    box->done(QMessageBox::Ok);
                    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                }
            });
            QTest::keyClick(name, Qt::Key_Return);  // as the user confirms
        });
        const QString chosen = ChooseFileWithDialog(nullptr, QStringLiteral("dat files (*.dat)"),
                                                    QStringLiteral("dat"), where);
        EXPECT_EQ(openedIn, where);
        EXPECT_EQ(chosen, folder.qpath(c.chosen));
    }
}

TEST_F(EditorTest, AChosenPathThatIsNoPlainFileGivesAnEmptyListAndSaysSo) {
    const std::string fifo = folder.path("pipe.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, folder.path(""), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        auto editor = Open(listPath);
        chooserAnswer = QString::fromStdString(path);
        Press(*editor, kEditorChooseFile);
        // Refused at once, without a load that could wait on the pipe or read for ever.
        EXPECT_FALSE(editor->loading());
        EXPECT_EQ(editor->statusText(), "Not a Word List File - List Empty");
        EXPECT_EQ(editor->words().Count(), 0);
        EXPECT_EQ(editor->listModel()->rowCount(), 0);
        EXPECT_TRUE(Enabled(*editor, kEditorChooseFile));
        EXPECT_TRUE(Enabled(*editor, kEditorDone));
    }
}

// A list big enough that its load is still running when the test acts right after opening.
class SlowLoadTest : public EditorTest {
protected:
    void SetUp() override {
        App();
        std::string big;
        big.reserve(40'000'000);
        for (int i = 0; i < 4'000'000; ++i) {
            const unsigned n = unsigned(i) * 2654435761u;
            for (int k = 0; k < 7; ++k) big.push_back(char('a' + (n >> (k * 4)) % 26));
            big += "\r\n";
        }
        WriteBytes(listPath, big);
    }
};

TEST_F(SlowLoadTest, EscapeAndAbortWaitButTheCloseBoxStopsTheLoadAndCloses) {
    CEditDictionary editor(listPath, [this](const std::string& p) { storedPaths.push_back(p); });
    editor.show();
    ASSERT_TRUE(editor.loading()) << "the load ended before the test could act";
    EXPECT_EQ(editor.statusText(), "Loading Dictionary...");
    for (int id : {kEditorDone, kEditorSave, kEditorAbort, kEditorList, kEditorChooseFile,
                   kEditorAddButton}) {
        EXPECT_FALSE(Enabled(editor, id)) << id;
    }
    QTest::keyClick(&editor, Qt::Key_Escape);
    editor.reject();
    EXPECT_TRUE(editor.isVisible());

    editor.close();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.closeWaitArmed());
    ASSERT_TRUE(WaitUntil([&] { return !editor.isVisible(); }));
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_FALSE(editor.loading());
    EXPECT_FALSE(editor.closeWaitArmed());
    EXPECT_TRUE(storedPaths.empty());
    // Stopped at the request: fewer words than the file holds.
    EXPECT_LT(editor.words().Count(), 4'000'000);
}

// The main window around the editor: when it loads its own list again, and the path it keeps.
class EditorFromMainWindowTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Settings first;
        first.DictPath = listPath;
        first.Hint = false;
        SettingsStore(iniPath).LoadSettings(first);
        app::Environment env;
        env.executableDir = folder.qpath("exe");
        env.settingsStore = std::make_unique<SettingsStore>(iniPath);
        window = std::make_unique<app::CDictionaryDlg>(std::move(env));
        window->Start();
        ASSERT_TRUE(LoadedAgain());
    }

    bool LoadedAgain() {
        return WaitUntil(
            [&] { return !window->storeLoading() && window->statusText() == "Loading Completed"; });
    }

    // Runs the Dictionary Editor command, `act` answering the editor once its list is loaded;
    // says whether the main window loaded its list again.
    bool RunEditor(std::function<void(CEditDictionary*)> act) {
        QSignalSpy status(window.get(), &app::CDictionaryDlg::statusChanged);
        gui_test::WhenModal<CEditDictionary>(
            std::move(act), [](CEditDictionary* e) { return e->listModel()->shown(); });
        window->OnDictionaryEditor();
        for (const QList<QVariant>& args : status) {
            if (args.at(0).toString() == "Loading In Progress...")
                return true;
        }
        return false;
    }

    QString iniPath = folder.qpath("settings.ini");
    std::unique_ptr<app::CDictionaryDlg> window;
};

TEST_F(EditorFromMainWindowTest, ReloadsAfterASaveEvenWhenAbortedButNotAfterAPlainDone) {
    EXPECT_FALSE(RunEditor([](CEditDictionary* e) { Press(*e, kEditorDone); }));
    EXPECT_FALSE(RunEditor([](CEditDictionary* e) { QTest::keyClick(e, Qt::Key_Escape); }));

    EXPECT_TRUE(RunEditor([](CEditDictionary* e) {
        Field(*e, kEditorAddField)->setText("kiwi");
        Press(*e, kEditorAddButton);
        Press(*e, kEditorSave);
        // Saved, Abort is disabled again; Escape is the dialog's cancel.
        EXPECT_FALSE(Enabled(*e, kEditorAbort));
        QTest::keyClick(e, Qt::Key_Escape);
    }));
    ASSERT_TRUE(LoadedAgain());
    EXPECT_GE(window->store().FindWord("kiwi"), 0);
    EXPECT_EQ(window->settings().DictPath, listPath);
}

TEST_F(EditorFromMainWindowTest, DoneWritesThePathSettingEveryTime) {
    // Someone else changed the stored path meanwhile; Done writes the one in use back.
    QSettings(iniPath, QSettings::IniFormat).setValue("DictPath", "/elsewhere.dat");
    EXPECT_FALSE(RunEditor([](CEditDictionary* e) { Press(*e, kEditorDone); }));
    Settings stored;
    SettingsStore(iniPath).LoadSettings(stored);
    EXPECT_EQ(stored.DictPath, listPath);
}

}  // namespace
}  // namespace lexoran::editor
