// What the editor's Save may write over: never a file it did not read whole, and no line of a
// file changed without the user's yes; lists of this system (LF lines, UTF-8) keep their form.

#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/main_window.h"
#include "editor/edit_dictionary.h"
#include "editor/word_list_model.h"
#include "options_editor_support.h"
#include "platform/desktop.h"

namespace lexoran::editor {
namespace {

using gui_test::App;
using gui_test::Folder;
using gui_test::ReadBytes;
using gui_test::WaitUntil;
using gui_test::WriteBytes;

constexpr std::uint64_t kOver4GiB = (std::uint64_t{1} << 32) + 10;

// Acts as user nobody while alive, where the test runs as root: root opens a file of mode 000
// all the same. Only the effective user changes, and back again at the end.
class AsNobody {
public:
    AsNobody() {
        if (::geteuid() == 0)
            switched_ = ::seteuid(65534) == 0;
    }
    ~AsNobody() {
        if (switched_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    bool switched_ = false;
};

// Fails and closes a modal box that nobody expected, so that the test goes on.
void RefuseUnexpectedBoxes(QObject* context) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "unexpected question: " << box->text().toStdString();
            box->done(QMessageBox::Cancel);
        }
    });
    poll->start(50);
}

class EditorSaveTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }

    std::unique_ptr<CEditDictionary> Open(const std::string& path) {
        auto editor = std::make_unique<CEditDictionary>(
            path, [](const std::string&) {},
            [](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
        editor->setChooseSaveFile([this](QWidget*, const QString&, const QString&, const QString&) {
            return saveAsAnswer;
        });
        editor->show();
        EXPECT_TRUE(WaitUntil([&] { return editor->listModel()->shown(); }));
        return editor;
    }
    static void AddWord(CEditDictionary& e, const QString& word) {
        qobject_cast<QLineEdit*>(e.control(kEditorAddField))->setText(word);
        qobject_cast<QAbstractButton*>(e.control(kEditorAddButton))->click();
    }
    static void Press(CEditDictionary& e, int id) {
        qobject_cast<QAbstractButton*>(e.control(id))->click();
    }

    Folder folder;
    QString saveAsAnswer;
};

TEST_F(EditorSaveTest, AListNotReadWholeIsNeverSavedOver) {
    namespace fs = std::filesystem;
    const std::string large = folder.path("large.dat");
    WriteBytes(large, "word\r\n");
    fs::resize_file(large, kOver4GiB);  // sparse: no disk taken
    const std::string locked = folder.path("locked.dat");
    WriteBytes(locked, "alpha\r\nbeta\r\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    // Only the file's own mode keeps nobody out, not the folder's.
    ASSERT_EQ(::chmod(folder.path("").c_str(), 0755), 0);

    const struct {
        std::string path;
        QString why;
    } cases[] = {{large, "File Too Large"}, {locked, "File Not Readable"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<CEditDictionary> editor;
        {
            AsNobody nobody;
            editor = Open(c.path);
        }
        EXPECT_EQ(editor->statusText(), c.why + " - List Empty");
        EXPECT_EQ(editor->words().Count(), 0);
        AddWord(*editor, "kiwi");
        Press(*editor, kEditorSave);
        EXPECT_EQ(editor->statusText(), "Save Refused - " + c.why);
        EXPECT_FALSE(editor->dictionarySaved());
        Press(*editor, kEditorDone);  // Done saves first, and is refused the same way
        EXPECT_TRUE(editor->isVisible());
    }
    EXPECT_EQ(fs::file_size(large), kOver4GiB);
    QFile head(QString::fromStdString(large));
    ASSERT_TRUE(head.open(QIODevice::ReadOnly));
    EXPECT_EQ(head.read(6), "word\r\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(locked), "alpha\r\nbeta\r\n");
}

TEST_F(EditorSaveTest, TheMainWindowDoesNotCallARefusedListLoaded) {
    const std::string large = folder.path("large.dat");
    WriteBytes(large, "word\r\n");
    std::filesystem::resize_file(large, kOver4GiB);
    const QString iniPath = folder.qpath("settings.ini");
    Settings first;
    first.DictPath = large;
    first.Hint = false;
    SettingsStore(iniPath).LoadSettings(first);
    app::Environment env;
    env.executableDir = folder.qpath("exe");
    env.settingsStore = std::make_unique<SettingsStore>(iniPath);
    app::CDictionaryDlg window(std::move(env));
    window.Start();
    EXPECT_TRUE(WaitUntil(
        [&] { return !window.storeLoading() && window.statusText() != "Loading In Progress..."; }));
    EXPECT_EQ(window.statusText(), "Word List Not Loaded - File Too Large");
    EXPECT_EQ(window.store().Count(), 0);
}

TEST_F(EditorSaveTest, AListOfThisSystemKeepsItsLinesEncodingAndEndings) {
    // LF lines, UTF-8, a possessive: each line is one item, shown with its letters.
    const std::string path = folder.path("american");
    WriteBytes(path,
               "AARP's\nArd\xC3\xA8"
               "che\nzebra\n");
    auto editor = Open(path);
    RefuseUnexpectedBoxes(editor.get());
    EXPECT_EQ(editor->statusText(), "Loading Completed");
    ASSERT_EQ(editor->listModel()->rowCount(), 3);
    EXPECT_EQ(editor->listModel()->data(editor->listModel()->index(0)).toString(), "AARP's");
    EXPECT_EQ(editor->listModel()->data(editor->listModel()->index(1)).toString(),
              QString::fromUtf8("Ardèche"));
    AddWord(*editor, QString::fromUtf8("Zoë"));
    Press(*editor, kEditorSave);
    EXPECT_EQ(editor->statusText(), "File Saved");
    EXPECT_EQ(ReadBytes(path),
              "AARP's\nArd\xC3\xA8"
              "che\nzebra\nZo\xC3\xAB\n");
}

// A file whose lines a save would change: two of its four (a blank line, another ending).
TEST_F(EditorSaveTest, ASaveThatWouldChangeLinesAsksFirstAndNoIsTheDefault) {
    const std::string before = "apple\n\nbanana\r\ncherry\n";
    const std::string after = "apple\nbanana\ncherry\ndate\n";
    enum Answer { kEscape, kDontSave, kSaveAs, kSave };
    const struct {
        const char* name;
        Answer answer;
        bool original;  // the original file was written
        bool copy;      // the file named anew was written
        const char* status;
    } cases[] = {
        {"escape", kEscape, false, false, "Not Saved - File Unchanged"},
        {"don't save", kDontSave, false, false, "Not Saved - File Unchanged"},
        {"save as", kSaveAs, false, true, "File Saved"},
        {"save", kSave, true, false, "File Saved"},
    };
    const std::string path = folder.path("mixed");
    const std::string copy = folder.path("copy");
    saveAsAnswer = folder.qpath("copy");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, before);
        std::filesystem::remove(copy);
        auto editor = Open(path);
        AddWord(*editor, "date");
        QString asked, defaultButton;
        gui_test::WhenModal<QMessageBox>([&](QMessageBox* box) {
            asked = box->text();
            defaultButton = box->defaultButton()->text();
            const char* names[] = {"", "&Don't Save", "Save &As...", "&Save"};
            if (c.answer == kEscape) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == names[c.answer])
                    b->click();
            }
        });
        Press(*editor, kEditorSave);
        EXPECT_TRUE(asked.startsWith("Saving would change 2 of the 4 lines of mixed:"))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains("blank lines would be left out"));
        EXPECT_TRUE(asked.contains("lines that end otherwise would end with LF"));
        EXPECT_EQ(defaultButton, "&Don't Save");
        EXPECT_EQ(editor->statusText(), c.status);
        EXPECT_EQ(ReadBytes(path), c.original ? after : before);
        EXPECT_EQ(ReadBytes(copy), c.copy ? after : "<unreadable>");
        EXPECT_EQ(editor->pathInUse(), c.copy ? copy : path);
        EXPECT_EQ(editor->dictionarySaved(), c.original || c.copy);
        if (c.original || c.copy) {
            // Written once with the user's yes, the file is as the editor writes it: no question.
            RefuseUnexpectedBoxes(editor.get());
            AddWord(*editor, "elder");
            Press(*editor, kEditorSave);
            EXPECT_EQ(editor->statusText(), "File Saved");
            EXPECT_EQ(ReadBytes(editor->pathInUse()), after + "elder\n");
        }
    }
}

}  // namespace
}  // namespace lexoran::editor
