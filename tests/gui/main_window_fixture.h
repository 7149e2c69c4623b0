#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "platform/fake/fake_desktop.h"

namespace lexoran::test {

// A notification area that answers as the test says, and counts what it was asked.
class FakeTray : public app::TrayArea {
public:
    struct State {
        bool available = true;
        bool accept = true;
        int adds = 0;
        int removes = 0;
        bool shown = false;
    };
    explicit FakeTray(std::shared_ptr<State> state) : state_(std::move(state)) {}
    bool available() const override { return state_->available; }
    bool add(const Record&) override {
        ++state_->adds;
        if (state_->accept)
            state_->shown = true;
        return state_->accept;
    }
    bool modify(const Record&) override { return state_->shown; }
    bool remove() override {
        ++state_->removes;
        if (state_->accept)
            state_->shown = false;
        return state_->accept;
    }

private:
    std::shared_ptr<State> state_;
};

// With LEXORAN_SHOT_DIR set, saves what a widget shows as <dir>/<name>.png, for looking at.
inline void SaveShot(QWidget& widget, const QString& name) {
    const QByteArray dir = qgetenv("LEXORAN_SHOT_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Runs the event loop until `done` holds or `ms` pass; true when it held.
inline bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

// A main window over a settings file of its own in a temporary folder, a fake desktop and a
// fake tray. Settings lines written before start() are what the window finds on its first run.
class MainWindowFixture {
public:
    MainWindowFixture() : tray(std::make_shared<FakeTray::State>()) {}

    QString settingsPath() const { return dir.filePath(QStringLiteral("settings.ini")); }

    // Creates the window and runs its start-up; `dictPath` empty keeps the built default.
    app::CDictionaryDlg& start(std::unique_ptr<FakeDesktop> fake = nullptr) {
        app::Environment env;
        env.executableDir = QStringLiteral(LEXORAN_BINARY_DIR);
        env.settingsStore = std::make_unique<SettingsStore>(settingsPath());
        desktop = fake ? fake.get() : nullptr;
        env.desktop = std::move(fake);
        env.tray = std::make_unique<FakeTray>(tray);
        env.controlHeld = [this] { return controlHeld; };
        window = std::make_unique<app::CDictionaryDlg>(std::move(env));
        QObject::connect(window.get(), &app::CDictionaryDlg::statusChanged,
                         [this](const QString& text) { statuses << text; });
        window->Start();
        return *window;
    }

    void waitForLoad() {
        ASSERT_TRUE(WaitFor([this] {
            return !window->storeLoading() &&
                   window->statusText() == QStringLiteral("Loading Completed");
        }));
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeTray::State> tray;
    // Held by default: the news band would try to reach the maker's site.
    bool controlHeld = true;
    FakeDesktop* desktop = nullptr;
    std::unique_ptr<app::CDictionaryDlg> window;
    QStringList statuses;
};

}  // namespace lexoran::test
