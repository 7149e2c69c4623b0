// The launch baseline of bench_app_window: a Qt program that shows an empty window and says
// "painted" on standard output at its first paint. It does what any Qt program with a window
// does at start (the libraries, the platform plugin, the display, a shown window) and nothing
// else.
#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (said_)
            return;
        said_ = true;
        std::printf("painted\n");
        std::fflush(stdout);
    }

private:
    bool said_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Window window;
    window.resize(257, 300);
    window.show();
    return application.exec();
}
