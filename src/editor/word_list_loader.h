#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "words/word_list_file.h"
#include "words/word_store.h"

namespace lexoran::editor {

// One store's background load, for a window: it starts the loader thread, passes a cancel
// request on, and joins the thread itself, once the load's end step has posted back to the
// window's thread (then `finished` follows) or when the loader goes. The store must outlive it
// and be left alone while `loading()`.
class WordListLoader : public QObject {
    Q_OBJECT
public:
    explicit WordListLoader(WordStore& store, QObject* parent = nullptr);
    // Stops a running load (see stop).
    ~WordListLoader() override;

    // Starts loading the file at `path` into the store; `finished` follows. False, starting
    // nothing, while a load runs or when no thread can be started.
    bool start(const std::string& path);
    // Asks a running load to stop at its next word; true when one was running. `cancelPending`
    // stays true until the loader has stopped.
    bool cancel();
    // Cancels and waits for the loader thread to end, for an owner that is going away.
    void stop();
    bool cancelPending() const { return CancelPending(control_); }
    bool loading() const { return control_.loading.load(); }
    // How the last load ended.
    LoadOutcome outcome() const { return control_.outcome; }
    // For an owner that writes the list back: lists not in the program's own form are read line
    // by line, and form() says how to write them back (see LoadControl::readForm).
    void setReadForm(bool on) { control_.readForm = on; }
    // For an owner that only shows and edits the list: no lookup indexes (see LoadControl).
    void setLookups(bool on) { control_.lookups = on; }
    // For an owner whose window opens as the load starts (see LoadControl::yieldToWindow).
    void setYieldToWindow(bool on) { control_.yieldToWindow = on; }
    // For the owner of the list the solver searches: its store is kept as an image in this
    // file and taken from there while the list's bytes stay the same (see LoadControl::image).
    void keepImageIn(const std::string& file) { control_.image = file; }
    const ListForm& form() const { return control_.form; }
    // Why the last load did not read the whole file, in a few words for a status line ("File
    // Too Large"); empty when it did, or when there was no file at all (a list to start anew).
    QString whyNotWhole() const;

signals:
    // On the window's thread, after the loader thread has been joined.
    void finished();

private:
    void onEndStep();

    WordStore& store_;
    LoadControl control_;
};

}  // namespace lexoran::editor
