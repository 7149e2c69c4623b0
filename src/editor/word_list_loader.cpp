#include "editor/word_list_loader.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cerrno>

namespace lexoran::editor {

WordListLoader::WordListLoader(WordStore& store, QObject* parent) : QObject(parent), store_(store) {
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
