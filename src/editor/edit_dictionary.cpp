#include "editor/edit_dictionary.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <cerrno>

#include "editor/dialog_grid.h"
#include "editor/rewrite_question.h"
#include "editor/status_band.h"
#include "editor/uniform_list_view.h"
#include "editor/word_list_model.h"
#include "editor/word_search.h"
#include "ui/ansi_text.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"

namespace lexoran::editor {
namespace {

// A picture button at its picture's size.
ui::PictureButton* MakePictureButton(QWidget* parent, int bitmap, const QString& tip) {
    auto* button = new ui::PictureButton(parent);
    button->setPictureStrip(ui::Picture(bitmap, parent->devicePixelRatioF()));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(button->sizeHint());
    return button;
}

}  // namespace

bool PressFocusedPicture(QWidget* dialog, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    auto* button = qobject_cast<ui::PictureButton*>(dialog->focusWidget());
    if (button == nullptr || !button->isEnabled())
        return false;
    button->click();
    return true;
}

namespace {

QString PathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The path on at most two lines of `width` pixels: broken anywhere (paths have no spaces),
// and when even two lines are too short, the second keeps the path's end (the file's name).
QString TwoLinePath(const QString& path, const QFontMetrics& metrics, int width) {
    qsizetype first = 0;
    while (first < path.size() && metrics.horizontalAdvance(path.left(first + 1)) <= width) ++first;
    if (first >= path.size())
        return path;
    QString rest = path.mid(first);
    if (metrics.horizontalAdvance(rest) > width)
        rest = metrics.elidedText(rest, Qt::ElideLeft, width);
    return path.left(first) + QLatin1Char('\n') + rest;
}

}  // namespace

CEditDictionary::CEditDictionary(std::string dictPath,
                                 std::function<void(const std::string&)> storeDictPath,
                                 ChooseFile chooseFile, QWidget* parent)
    : QDialog(parent),
      path_(std::move(dictPath)),
      storeDictPath_(std::move(storeDictPath)),
      chooseFile_(std::move(chooseFile)) {
    setWindowTitle(tr("Edit Dictionary"));
    setWindowIcon(ui::SmallProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    closeWait_.setInterval(kEditorCloseWaitMs);
    connect(&closeWait_, &QTimer::timeout, this, &CEditDictionary::onCloseWaitTick);
    connect(&loader_, &WordListLoader::finished, this, &CEditDictionary::ListLoadFinished);
    loader_.setReadForm(true);
    loader_.setLookups(false);  // the editor searches by halving in its own order
    loader_.setYieldToWindow(true);
    buildControls();

    showPath();
    setEdited(false);
    StartListLoad(path_);
    searchField_->setFocus();
}

CEditDictionary::~CEditDictionary() {
    // The loader writes into the store: stop it first, then let the view and the model go
    // while the store they read still exists.
    loader_.stop();
    delete list_;
    delete model_;
    store_.Clear();
#ifdef __GLIBC__
    // The list was the largest thing the editor held: give its memory back now.
    malloc_trim(0);
#endif
}

void CEditDictionary::buildControls() {
    // Laid out on one grid that grows with the font: the three task groups stacked on the left
    // with their fields and buttons in one column each, the list beside them, the command buttons
    // on the right. The dialog units only give the proportions.
    const DialogGrid grid(font());
    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    buildFileRows(outer);

    auto* work = new QHBoxLayout;
    work->addLayout(buildTasks(grid));
    work->addWidget(buildList(grid), 1);
    work->addLayout(buildCommands());
    outer->addLayout(work, 1);

    band_ = new StatusBand(this);
    band_->setFixedHeight(band_->fontMetrics().height() + 10);
    outer->addWidget(band_);

    connectControls();
    // Everything in place now, so that the path is broken to the width it will be shown at.
    outer->activate();
}

void CEditDictionary::buildFileRows(QVBoxLayout* outer) {
    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(tr("Dictionary &File in use:"), this);
    chooseButton_ = MakePictureButton(this, 169, tr("Choose another word list file"));
    fileLabel->setBuddy(chooseButton_);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(chooseButton_);
    fileRow->addStretch(1);
    outer->addLayout(fileRow);

    pathLabel_ = new QLabel(this);
    pathLabel_->setTextFormat(Qt::PlainText);
    pathLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pathLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Two lines of the path, as wide as the dialog's other rows make it (the path is broken
    // to that width once the layout has placed it).
    pathLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    pathLabel_->setFixedHeight(2 * pathLabel_->fontMetrics().lineSpacing() + 2);
    outer->addWidget(pathLabel_);
}

QVBoxLayout* CEditDictionary::buildTasks(const DialogGrid& grid) {
    auto* tasksColumn = new QVBoxLayout;
    // One group per task: a field and its picture button.
    struct Task {
        QString title;
        int bitmap;
        QString tip;
        QLineEdit** field;
        ui::PictureButton** button;
    };
    const Task tasks[] = {
        {tr("S&earch"), 195, tr("Search for this word"), &searchField_, &searchButton_},
        {tr("&Add a new word"), 165, tr("Add this word to the list"), &addField_, &addButton_},
        {tr("Re&move a word"), 192, tr("Remove this word from the list"), &removeField_,
         &removeButton_},
    };
    for (const Task& task : tasks) {
        auto* group = new QGroupBox(task.title, this);
        auto* row = new QHBoxLayout(group);
        *task.field = new QLineEdit(group);
        (*task.field)->setToolTip(task.tip);
        (*task.field)->setMinimumWidth(grid.x(70));
        *task.button = MakePictureButton(group, task.bitmap, task.tip);
        row->addWidget(*task.field, 1);
        row->addWidget(*task.button, 0, Qt::AlignVCenter);
        tasksColumn->addWidget(group);
    }
    tasksColumn->addStretch(1);
    return tasksColumn;
}

QWidget* CEditDictionary::buildList(const DialogGrid& grid) {
    model_ = new WordListModel(store_, this);
    // Every row has the same height: the view places rows without laying out each one, so
    // showing a list of hundreds of thousands of words holds the window up for no time.
    list_ = new UniformListView(this);
    list_->setModel(model_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setAccessibleName(tr("Words"));
    // Wide enough for the words of a long list: at less, most words longer than eight letters
    // were cut off in the fonts we have.
    list_->setFixedWidth(grid.x(73));
    return list_;
}

QVBoxLayout* CEditDictionary::buildCommands() {
    auto* commands = new QVBoxLayout;
    save_ = new QPushButton(tr("&Save"), this);
    abort_ = new QPushButton(tr("A&bort"), this);
    done_ = new QPushButton(tr("&Done"), this);
    for (QPushButton* button : {save_, abort_, done_}) commands->addWidget(button);
    commands->addStretch(1);
    done_->setDefault(true);
    save_->setToolTip(tr("Write the list to the file"));
    abort_->setToolTip(tr("Close without saving"));
    done_->setToolTip(tr("Save if changed, use this file and close"));
    return commands;
}

void CEditDictionary::connectControls() {
    setTabOrder(chooseButton_, searchField_);
    setTabOrder(searchField_, searchButton_);
    setTabOrder(searchButton_, addField_);
    setTabOrder(addField_, addButton_);
    setTabOrder(addButton_, removeField_);
    setTabOrder(removeField_, removeButton_);
    setTabOrder(removeButton_, list_);
    setTabOrder(list_, save_);
    setTabOrder(save_, abort_);
    setTabOrder(abort_, done_);

    connect(chooseButton_, &QAbstractButton::clicked, this, &CEditDictionary::ChooseAnotherFile);
    connect(searchButton_, &QAbstractButton::clicked, this, &CEditDictionary::Search);
    connect(addButton_, &QAbstractButton::clicked, this, &CEditDictionary::Add);
    connect(removeButton_, &QAbstractButton::clicked, this, &CEditDictionary::Remove);
    connect(save_, &QPushButton::clicked, this, &CEditDictionary::Save);
    connect(abort_, &QPushButton::clicked, this, &CEditDictionary::reject);
    connect(done_, &QPushButton::clicked, this, &CEditDictionary::Done);
    connect(searchField_, &QLineEdit::textChanged, this, &CEditDictionary::prefixSearch);
    connect(removeField_, &QLineEdit::textChanged, this, &CEditDictionary::prefixSearch);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CEditDictionary::onListSelection);
}

QWidget* CEditDictionary::control(int id) const {
    switch (id) {
        case kEditorDone:
            return done_;
        case kEditorAbort:
            return abort_;
        case kEditorSave:
            return save_;
        case kEditorList:
            return list_;
        case kEditorPath:
            return pathLabel_;
        case kEditorChooseFile:
            return chooseButton_;
        case kEditorSearchButton:
            return searchButton_;
        case kEditorAddButton:
            return addButton_;
        case kEditorRemoveButton:
            return removeButton_;
        case kEditorSearchField:
            return searchField_;
        case kEditorAddField:
            return addField_;
        case kEditorRemoveField:
            return removeField_;
        default:
            return nullptr;
    }
}

void CEditDictionary::showPath() {
    const QString path = PathText(path_);
    pathLabel_->setText(TwoLinePath(path, pathLabel_->fontMetrics(), pathLabel_->width()));
    pathLabel_->setToolTip(path);
}

void CEditDictionary::SetEditorStatus(const QString& text) {
    status_ = text;
    band_->SetText(text);
}

void CEditDictionary::setLoadingLock(bool locked) {
    // While the loader fills the store nothing may read or change it; the remove button is
    // locked too, since it has nothing to remove until the list is there.
    for (QWidget* w : std::initializer_list<QWidget*>{chooseButton_, searchButton_, addButton_,
                                                      removeButton_, done_, list_}) {
        w->setEnabled(!locked);
    }
}

void CEditDictionary::setEdited(bool edited) {
    save_->setEnabled(edited);
    abort_->setEnabled(edited);
}

void CEditDictionary::StartListLoad(const std::string& path) {
    if (loading())
        return;
    setLoadingLock(true);
    setEdited(false);
    SetEditorStatus(tr("Loading Dictionary..."));
    // Hidden before the loader touches the store; unsaved edits go with the old list.
    model_->setShown(false);

    notWhole_.clear();
    form_ = ListForm();
    // Only a plain file is a word list. A folder reads as nothing, and a pipe or a device could
    // keep a reader waiting for ever, so they are turned down here with a word to the user.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            refuseList(tr("Not a Word List File"));
            return;
        }
    } else if (errno != ENOENT && errno != ENOTDIR) {
        // Some file may be there that this process can't see: nothing to write over.
        refuseList(tr("File Not Readable"));
        return;
    }
    if (!loader_.start(path))
        refuseList(tr("Loading Failed"));
}

void CEditDictionary::refuseList(const QString& why) {
    store_.Clear();
    notWhole_ = why;
    finishWithoutLoad(tr("%1 - List Empty").arg(why));
}

void CEditDictionary::ListLoadFinished() {
    // The load's scratch memory went back on the loader's thread (see WordListLoader).
    notWhole_ = loader_.whyNotWhole();
    form_ = loader_.form();
    if (!notWhole_.isEmpty()) {
        store_.Clear();
        finishWithoutLoad(tr("%1 - List Empty").arg(notWhole_));
        return;
    }
    finishWithoutLoad(tr("Loading Completed"));
}

void CEditDictionary::finishWithoutLoad(const QString& status) {
    model_->setShown(true);
    setLoadingLock(false);
    SetEditorStatus(status);
    emit listLoaded();
}

int CEditDictionary::selectedRow() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void CEditDictionary::selectQuietly(int row) {
    selecting_ = true;
    if (row < 0) {
        list_->selectionModel()->clear();
    } else {
        const QModelIndex index = model_->index(row);
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(index);
    }
    selecting_ = false;
}

void CEditDictionary::prefixSearch(const QString& text) {
    // A field filled from the list's own selection keeps that selection.
    if (selecting_ || !model_->shown())
        return;
    selectQuietly(FirstStartingWith(store_, ui::ToAnsi(text)));
}

void CEditDictionary::onListSelection() {
    if (selecting_)
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    selecting_ = true;
    removeField_->setText(ui::FromAnsi(store_.Text(row)));
    selecting_ = false;
}

void CEditDictionary::Search() {
    if (!model_->shown())
        return;
    const QString text = searchField_->text();
    const int row = FindIgnoringCase(store_, ui::ToAnsi(text));
    if (row < 0)
        return;
    selectQuietly(row);
    SetEditorStatus(tr("WORD <%1> FOUND").arg(text));
}

void CEditDictionary::Add() {
    if (!model_->shown())
        return;
    const QString text = addField_->text();
    if (text.isEmpty())
        return;
    const std::string word = ui::ToAnsi(text);
    if (FindIgnoringCase(store_, word) >= 0) {
        SetEditorStatus(tr("THE WORD <%1> ALREADY EXISTS").arg(text));
        return;
    }
    int row = -1;
    {
        // Rows moving under the selection are no pick of the user's: the remove field stays.
        const QScopedValueRollback<bool> quiet(selecting_, true);
        row = model_->insertWord(word);
    }
    selectQuietly(row);
    SetEditorStatus(tr("THE WORD <%1> ADDED").arg(text));
    setEdited(true);
}

void CEditDictionary::Remove() {
    if (!model_->shown())
        return;
    const QString text = removeField_->text();
    const int row = FindForRemoval(store_, ui::ToAnsi(text));
    if (row < 0)
        return;
    SetEditorStatus(tr("WORD <%1> REMOVED").arg(text));
    {
        // The view moves its selection to the next word; that word is no pick of the user's, so
        // it neither fills the remove field nor stays marked as if a second press would take it.
        const QScopedValueRollback<bool> quiet(selecting_, true);
        model_->removeWordAt(row);
        list_->selectionModel()->clearSelection();
    }
    setEdited(true);
}

bool CEditDictionary::Save() {
    if (!model_->shown())
        return false;
    if (!notWhole_.isEmpty()) {
        // The list holds less than the file, or nothing of it: it never takes the file's place.
        SetEditorStatus(tr("Save Refused - %1").arg(notWhole_));
        return false;
    }
    std::string target = path_;
    if (form_.changedLines > 0) {
        switch (AskBeforeRewrite(this, PathText(path_), form_)) {
            case RewriteAnswer::kSave:
                break;
            case RewriteAnswer::kSaveElsewhere: {
                const QString chosen = chooseSaveFile_
                                           ? chooseSaveFile_(this, tr("All files (*)"), QString(),
                                                             FolderOfPath(PathText(path_)))
                                           : QString();
                if (!chosen.isEmpty()) {
                    target = QFile::encodeName(chosen).toStdString();
                    break;
                }
                [[fallthrough]];
            }
            case RewriteAnswer::kDontSave:
                SetEditorStatus(tr("Not Saved - File Unchanged"));
                return false;
        }
    }
    return writeList(target);
}

bool CEditDictionary::writeList(const std::string& path) {
    SetEditorStatus(tr("Saving file..."));
    if (!SaveWordList(store_, path, form_)) {
        // The file on disk is as it was; the edits stay here, and so does the way to save them.
        SetEditorStatus(tr("Saving Failed - File Unchanged"));
        return false;
    }
    if (path != path_) {
        // Written to another file: that one is the file in use from now on.
        path_ = path;
        showPath();
    }
    // The file now holds the list as this editor writes it.
    form_.changedLines = 0;
    form_.changes = 0;
    setEdited(false);
    SetEditorStatus(tr("File Saved"));
    dictionarySaved_ = true;
    return true;
}

void CEditDictionary::ChooseAnotherFile() {
    if (!model_->shown() || !chooseFile_)
        return;
    const QString chosen = chooseFile_(this, tr("dat files (*.dat)"), QStringLiteral("dat"),
                                       FolderOfPath(PathText(path_)));
    if (chosen.isEmpty())
        return;
    const std::string path = QFile::encodeName(chosen).toStdString();
    // The file already in use keeps its list, edits included.
    if (path == path_)
        return;
    path_ = path;
    showPath();
    StartListLoad(path_);
}

void CEditDictionary::Done() {
    if (!model_->shown())
        return;
    // Unsaved edits are written first; if that fails the editor stays open with them.
    if (save_->isEnabled() && !Save())
        return;
    if (storeDictPath_)
        storeDictPath_(path_);
    accept();
}

void CEditDictionary::reject() {
    // Escape and Abort wait for a running load to end; the close box asks it to stop.
    if (loading())
        return;
    closeWait_.stop();
    QDialog::reject();
}

void CEditDictionary::closeEvent(QCloseEvent* event) {
    if (loader_.cancel()) {
        event->ignore();
        closeWait_.start();
        return;
    }
    QDialog::closeEvent(event);
}

void CEditDictionary::keyPressEvent(QKeyEvent* event) {
    if (PressFocusedPicture(this, event))
        return;
    QDialog::keyPressEvent(event);
}

void CEditDictionary::onCloseWaitTick() {
    if (loader_.cancelPending())
        return;
    // The loader has stopped; it joins its thread itself.
    closeWait_.stop();
    reject();
}

}  // namespace lexoran::editor
