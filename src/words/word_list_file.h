#pragma once

#include <sys/types.h>
#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "words/word_list_form.h"
#include "words/word_store.h"

namespace lexoran {

// The largest word list a store can hold: word positions are 32 bits.
inline constexpr std::uint64_t kMaxWordListBytes = 0xFFFFFFFEu;

// How much higher a nice value a loader thread that yields to its window takes.
inline constexpr int kYieldingNice = 2;

// Lists up to this size have their store kept as an image (see LoadControl::image).
inline constexpr std::size_t kLargestKeptList = std::size_t{64} << 20;

// How the last load ended, for a caller that wants to say more than the store shows.
enum class LoadOutcome {
    kLoaded,      // every word of the file is in the store (maybe none)
    kCancelled,   // stopped by the cancel request; the store holds the words read so far
    kUnreadable,  // missing, not a regular file, or not readable (to its end): the store is empty
    kTooLarge,    // 4 GiB or more, more than a store can hold: the store is empty
    kNoMemory,    // no memory for the file or its indexes: the store is empty
};

// Everything one store's background load shares with the window that owns the store. One record
// per store, living as long as its window.
struct LoadControl {
    // The file to read; copied in by StartLoad before the worker starts, so the caller may change
    // its own setting during the load.
    std::string path;
    // Set from the start of a load until its end step. Written under `lock`.
    std::atomic<bool> loading{false};
    // Set by the window when it wants to close during a load; the loader looks at it (without
    // the lock) before each word and stops there. Cleared by the loader's end step.
    std::atomic<bool> cancelRequest{false};
    // Shared by the window's close handling and the loader's end step.
    std::mutex lock;
    // Runs once per load on the loader thread, as its last step, while `lock` is held. It must
    // not wait for the user-interface thread (no blocking call into it): that thread may itself
    // be waiting for `lock` in its close handling. Post changes to the window instead.
    std::function<void()> finish;
    // Set by an owner that writes the list back (the editor) before StartLoad: a list in another
    // form than the program's own is then read line by line as ListForm says, and `form` tells
    // how to write it back. Otherwise the words are runs of letters (UTF-8 text decoded first).
    bool readForm = false;
    // Cleared by an owner that only shows and edits the list: the store keeps no lookup indexes
    // (see WordStore::AssignWords).
    bool lookups = true;
    // Set by an owner whose window opens as the load starts (the editor): the loader thread runs
    // at a lower priority (kYieldingNice higher a nice value) than the window's thread, so that
    // on a busy machine the window's first paint does not wait for the load. The load then takes
    // longer where other programs keep every core busy.
    bool yieldToWindow = false;
    // Where the store's image is kept (see store_image.h), or empty for none: a load with lookups
    // that does not read the form takes the store from the image when it is of the same bytes,
    // and keeps a new image after a whole load from the text.
    std::string image;
    // The largest list an image is kept of: an image takes about twice the list's size in the
    // user's cache.
    std::size_t imageLimit = kLargestKeptList;
    // Whether the last load took the store from its image; set with the outcome.
    bool fromImage = false;
    // How the last load ended; set by the end step before the finish step runs.
    LoadOutcome outcome = LoadOutcome::kLoaded;
    // With kUnreadable, the error of the failed call (ENOENT: there is no such file).
    int error = 0;
    // The form the last load found (lines counted only with readForm); set with the outcome.
    ListForm form;
    // The read call, for tests that need a read to fail part way.
    ssize_t (*read)(int, void*, std::size_t) = ::read;
    // The worker of the last load; StartLoad and the destructor join it.
    std::thread worker;

    LoadControl() = default;
    LoadControl(const LoadControl&) = delete;
    LoadControl& operator=(const LoadControl&) = delete;
    // Asks a running load to stop and waits for its thread.
    ~LoadControl();
};

// The loader's thread procedure: empties the store, reads the file at control.path into it
// (words are runs of letter bytes; every other byte separates them) and ends with the end step:
// under the lock it sets the outcome, clears both flags and runs the finish step. A file that
// can't be opened or read, or one too large to hold, leaves the store empty and finishes
// normally; the outcome says which. Only a regular file is read, so a FIFO or a device at the
// path can't block the loader or feed it forever. Returns 0.
int LoadWordList(WordStore& store, LoadControl& control);

// The loader's work on bytes already in memory: empties the store and fills it with the words
// of `bytes`, split and sorted as LoadWordList does. False, leaving the store empty, for more
// than kMaxWordListBytes bytes or when memory runs out.
bool LoadWordBytes(WordStore& store, std::string_view bytes);

// Starts LoadWordList for the store on a new thread: copies the path, clears the cancel request,
// sets the loading flag. Returns false, starting nothing, while a load of this record runs.
// The store must be left alone until the finish step has run.
bool StartLoad(WordStore& store, LoadControl& control, const std::string& path);

// Close handling: under the lock, sets the cancel request if a load is running and says so.
// When it returns true the caller polls CancelPending until it turns false, then closes.
bool RequestCancel(LoadControl& control);
bool CancelPending(const LoadControl& control);

// Writes every word in store order, each followed by CR LF, or as `form` says: in UTF-8 (with
// the byte order mark the file had) and with LF line endings. The old file is replaced only once
// the new content is completely on disk (written to a temporary file beside it, flushed, synced
// and renamed over it), so a failed save leaves the old file as it was. The new file keeps the
// old one's owner, group and mode; a path that is a symbolic link (even a dangling one) is
// written through to the file it names, and the link stays. The temporary file has no name
// until its content is complete where the file system allows that, and a short hidden one
// otherwise; it is removed on every failure the save can see. False on any failure.
bool SaveWordList(const WordStore& store, const std::string& path,
                  const ListForm& form = ListForm());

}  // namespace lexoran
