#include "editor/word_list_loader.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cerrno>

namespace lexoran::editor {

namespace {

// A word list's buffers are megabytes each, and the loader thread allocates them in a heap of
// its own. Left to itself, glibc raises its threshold for mapping an allocation apart after the
// first such buffer is freed; later buffers then come from the thread's heap, whose top is never
// given back (not even by malloc_trim), so a list's memory stays with the process after the
// list goes. With a fixed threshold every large buffer is mapped apart and unmapped when freed.
void MapLargeBuffersApart() {
#ifdef __GLIBC__
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1; }();
    (void)once;
#endif
}

}  // namespace

WordListLoader::WordListLoader(WordStore& store, QObject* parent) : QObject(parent), store_(store) {
    MapLargeBuffersApart();
    // The end step runs on the loader's thread with the lock held: it gives the load's scratch
    // memory back there (which can take milliseconds the window should not wait), then posts.
    control_.finish = [this] {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        QMetaObject::invokeMethod(this, &WordListLoader::onEndStep, Qt::QueuedConnection);
    };
}

WordListLoader::~WordListLoader() {
    stop();
}

void WordListLoader::stop() {
    RequestCancel(control_);
    if (control_.worker.joinable())
        control_.worker.join();
}

bool WordListLoader::start(const std::string& path) {
    return StartLoad(store_, control_, path);
}

bool WordListLoader::cancel() {
    return RequestCancel(control_);
}

QString WordListLoader::whyNotWhole() const {
    switch (control_.outcome) {
        case LoadOutcome::kLoaded:
            return {};
        case LoadOutcome::kCancelled:
            return tr("Loading Stopped");
        case LoadOutcome::kUnreadable:
            // No file at all (nor a folder to hold one) is a list to start anew.
            return control_.error == ENOENT || control_.error == ENOTDIR ? QString()
                                                                         : tr("File Not Readable");
        case LoadOutcome::kTooLarge:
            return tr("File Too Large");
        case LoadOutcome::kNoMemory:
            return tr("Not Enough Memory");
    }
    return tr("File Not Readable");
}

void WordListLoader::onEndStep() {
    // A load started since this one ended (it joined this one's thread) posts its own end.
    if (loading())
        return;
    // The loader has passed its end step; its thread is about to end.
    if (control_.worker.joinable())
        control_.worker.join();
    emit finished();
}

}  // namespace lexoran::editor
