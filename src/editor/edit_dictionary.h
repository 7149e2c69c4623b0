#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>

#include "editor/choose_file.h"
#include "editor/word_list_loader.h"
#include "words/word_list_file.h"
#include "words/word_store.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lexoran::ui {
class PictureButton;
}

namespace lexoran::editor {

class DialogGrid;
class StatusBand;
class UniformListView;
class WordListModel;

// Controls of the editor, by the numbers the program knows them by.
enum EditorControl : int {
    kEditorDone = 1,
    kEditorAbort = 1044,
    kEditorSave = 1045,
    kEditorList = 1046,
    kEditorPath = 1048,
    kEditorChooseFile = 1049,
    kEditorSearchButton = 1050,
    kEditorAddButton = 1051,
    kEditorRemoveButton = 1052,
    kEditorSearchField = 1053,
    kEditorAddField = 1054,
    kEditorRemoveField = 1055,
};

// Enter on a focused picture button presses that button rather than the dialog's default one.
// True when it did.
bool PressFocusedPicture(QWidget* dialog, QKeyEvent* event);

// Polls, while a close waits for the loader to stop.
inline constexpr int kTimerEditorCloseWait = 2233;
inline constexpr int kEditorCloseWaitMs = 125;

// The dictionary editor: the whole word list of one file, searched, added to and removed from,
// saved back, or swapped for another file. It works on a list of its own, loaded on a worker
// thread so that the window stays responsive during a large load; the main window's list changes
// only when the main window reloads after the editor.
class CEditDictionary : public QDialog {
    Q_OBJECT
public:
    // `storeDictPath` makes a path the word list setting and writes it; Done calls it with the
    // path in use. `chooseFile` answers the file button.
    CEditDictionary(std::string dictPath, std::function<void(const std::string&)> storeDictPath,
                    ChooseFile chooseFile = ChooseFileWithDialog, QWidget* parent = nullptr);
    ~CEditDictionary() override;

    void StartListLoad(const std::string& path);
    void SetEditorStatus(const QString& text);

    // Button actions, as the buttons run them.
    void Search();
    void Add();
    void Remove();
    // False, with the reason in the status area, when nothing was written: the list is not the
    // whole file (a save would put part of it in its place), the user said no to a save that
    // would change lines of the file, or the file could not be written.
    bool Save();
    void ChooseAnotherFile();
    void Done();

    const std::string& pathInUse() const { return path_; }
    const QString& statusText() const { return status_; }
    bool loading() const { return loader_.loading(); }
    bool closeWaitArmed() const { return closeWait_.isActive(); }
    // The list has been written to a file since the editor opened.
    bool dictionarySaved() const { return dictionarySaved_; }
    const WordStore& words() const { return store_; }
    // The row selected in the list, or -1.
    int selectedRow() const;

    QWidget* control(int id) const;
    UniformListView* listView() const { return list_; }
    WordListModel* listModel() const { return model_; }

    // How Save asks for another file's name when the user wants the list written elsewhere.
    void setChooseSaveFile(ChooseFile choose) { chooseSaveFile_ = std::move(choose); }
    // How the list is written back: the form the file had when it was loaded.
    const ListForm& listForm() const { return form_; }

    void reject() override;

signals:
    // The load's end step ran (after the status reads "Loading Completed").
    void listLoaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void buildFileRows(QVBoxLayout* outer);
    QVBoxLayout* buildTasks(const DialogGrid& grid);
    QWidget* buildList(const DialogGrid& grid);
    QVBoxLayout* buildCommands();
    void connectControls();
    void ListLoadFinished();
    void finishWithoutLoad(const QString& status);
    void refuseList(const QString& why);
    bool writeList(const std::string& path);
    void setLoadingLock(bool locked);
    void setEdited(bool edited);
    void showPath();
    void selectQuietly(int row);
    void prefixSearch(const QString& text);
    void onCloseWaitTick();
    void onListSelection();

    // The store before its loader: the loader's destructor stops and joins a running load while
    // the store still exists.
    WordStore store_;
    WordListLoader loader_{store_};
    std::string path_;
    std::function<void(const std::string&)> storeDictPath_;
    ChooseFile chooseFile_;
    ChooseFile chooseSaveFile_ = ChooseSaveFileWithDialog;
    QString status_;
    // Why the list is not the whole file in use (so Save must not replace that file); empty
    // when it is, or when there was no file.
    QString notWhole_;
    ListForm form_;
    bool dictionarySaved_ = false;
    bool selecting_ = false;  // the editor itself is moving the selection
    QTimer closeWait_;

    QLabel* pathLabel_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QLineEdit* addField_ = nullptr;
    QLineEdit* removeField_ = nullptr;
    ui::PictureButton* chooseButton_ = nullptr;
    ui::PictureButton* searchButton_ = nullptr;
    ui::PictureButton* addButton_ = nullptr;
    ui::PictureButton* removeButton_ = nullptr;
    UniformListView* list_ = nullptr;
    WordListModel* model_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* abort_ = nullptr;
    QPushButton* done_ = nullptr;
    StatusBand* band_ = nullptr;
};

}  // namespace lexoran::editor
