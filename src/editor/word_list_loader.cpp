#include "editor/word_list_loader.h"

namespace lexoran::editor {

WordListLoader::WordListLoader(WordStore& store, QObject* parent) : QObject(parent), store_(store) {
    // The end step runs on the loader's thread with the lock held: it only posts.
    control_.finish = [this] {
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
