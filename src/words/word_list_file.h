#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "words/word_store.h"

namespace lexoran {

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
// under the lock it clears both flags and runs the finish step. A file that can't be opened or
// read, or one too large to hold, leaves the store empty (or with the words read so far) and
// finishes normally. Returns 0.
int LoadWordList(WordStore& store, LoadControl& control);

// Starts LoadWordList for the store on a new thread: copies the path, clears the cancel request,
// sets the loading flag. Returns false, starting nothing, while a load of this record runs.
// The store must be left alone until the finish step has run.
bool StartLoad(WordStore& store, LoadControl& control, const std::string& path);

// Close handling: under the lock, sets the cancel request if a load is running and says so.
// When it returns true the caller polls CancelPending until it turns false, then closes.
bool RequestCancel(LoadControl& control);
bool CancelPending(const LoadControl& control);

// Writes every word in store order, each followed by CR LF. The old file is replaced only once
// the new content is completely on disk (written to a temporary file beside it, flushed, synced
// and renamed over it), so a failed save leaves the old file as it was. False on any failure.
bool SaveWordList(const WordStore& store, const std::string& path);

}  // namespace lexoran
