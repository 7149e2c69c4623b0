#pragma once

// What the options dialog and dictionary editor tests share: the application object, files in
// a private folder, waiting for the event loop, and answering a modal dialog from inside it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "words/word_store.h"

namespace lexoran::gui_test {

// The test program's QApplication (gui_main.cpp makes it), or one made here.
inline QApplication& App() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "gui_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()
                                       ? QByteArray("offscreen")
                                       : qgetenv("QT_QPA_PLATFORM"));
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Runs the event loop until `done` holds or `ms` pass; says whether it held.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Once a modal dialog of type T is up and `ready` holds for it, runs `act` on it. For dialogs
// that a command runs with exec(): call this before the command. A dialog that never gets ready,
// or that `act` leaves open, fails the test and is closed after 10 s, so the command returns.
template <class T>
void WhenModal(std::function<void(T*)> act, std::function<bool(T*)> ready = nullptr) {
    constexpr int kPatienceMs = 10000;
    auto* poll = new QTimer(&App());
    poll->setInterval(5);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const auto giveUp = [](T* dialog, const char* what) {
        ADD_FAILURE() << what;
        dialog->QDialog::done(QDialog::Rejected);
    };
    QObject::connect(poll, &QTimer::timeout, [=, act = std::move(act), ready = std::move(ready)] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (ready && !ready(dialog)) {
            if (clock->elapsed() > kPatienceMs) {
                poll->stop();
                poll->deleteLater();
                giveUp(dialog, "the dialog never got ready");
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        act(dialog);
        QTimer::singleShot(kPatienceMs, [giveUp, open = QPointer<T>(dialog)] {
            if (open && open->isVisible())
                giveUp(open.data(), "the dialog stayed open");
        });
    });
    poll->start();
}

// A private folder for one test, removed with it.
class Folder {
public:
    Folder() { EXPECT_TRUE(dir_.isValid()); }
    std::string path(const char* name) const {
        return QFile::encodeName(dir_.filePath(QString::fromUtf8(name))).toStdString();
    }
    QString qpath(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

private:
    QTemporaryDir dir_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    QFile file(QFile::decodeName(path.c_str()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

inline std::vector<std::string> Items(const WordStore& store) {
    std::vector<std::string> items;
    for (int i = 0; i < store.Count(); ++i) items.emplace_back(store.Text(i));
    return items;
}

}  // namespace lexoran::gui_test
