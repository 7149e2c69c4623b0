// Capture of a 330 x 260 box of a window through the X11 desktop: with MIT-SHM (the normal
// path) beside the XGetImage fallback, and with the window's frame looked up in one request
// beside the three requests of a fresh look (x11_literal_desktop.h), and read from the screen
// (the root window) beside read from the window's own pixels (as under XWayland, which draws no
// root), in the same run and against the same window. Under XWayland (tests/wsession mutter)
// the screen reads come back black, and Auto reads the window's own pixels.
//
// Needs an X display; run it in a private session:
//     tests/xsession build/release/bin/bench_x11_capture

#include <benchmark/benchmark.h>

#include "platform/x11/x11_capture.h"
#include "platform/x11/x11_desktop.h"
#include "x11_literal_desktop.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lexoran;

// A plain mapped window to capture; what it shows does not change the cost.
struct Target {
    Display* display = nullptr;
    Window window = 0;
    Target() {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 640, 480, 0, 0,
                                     0x336699);
        XStoreName(display, window, "capture bench");
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~Target() {
        if (display != nullptr)
            XCloseDisplay(display);
    }
};

Target& SharedTarget() {
    static Target target;
    return target;
}

void Capture(benchmark::State& state, bool sharedMemory, bool frameInOneRequest = true,
             CaptureFrom from = CaptureFrom::Auto) {
    Target& target = SharedTarget();
    X11DesktopOptions options;
    options.sharedMemory = sharedMemory;
    options.captureFrom = from;
    std::string why;
    auto desktop =
        frameInOneRequest ? OpenX11Desktop(options, &why) : literal::OpenX11Desktop(options, &why);
    if (desktop == nullptr || target.display == nullptr) {
        state.SkipWithError(("no X display: " + why).c_str());
        return;
    }
    // Wait (bounded) for the window manager to have shown the window.
    for (int i = 0; i < 500; ++i) {
        auto info = desktop->window(target.window);
        if (info && info->visible)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const Box box{40, 40, 40 + 330, 40 + 260};
    for (auto _ : state) {
        auto image = desktop->capture(target.window, box);
        if (!image) {
            state.SkipWithError("capture failed");
            return;
        }
        benchmark::DoNotOptimize(image->bits().data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CaptureShm(benchmark::State& state) {
    Capture(state, true);
}
void BM_CaptureGetImage(benchmark::State& state) {
    Capture(state, false);
}
void BM_CaptureShmFrameInThreeRequests(benchmark::State& state) {
    Capture(state, true, false);
}
void BM_CaptureShmScreen(benchmark::State& state) {
    Capture(state, true, true, CaptureFrom::Screen);
}
void BM_CaptureShmWindowPixels(benchmark::State& state) {
    Capture(state, true, true, CaptureFrom::Window);
}
void BM_CaptureGetImageWindowPixels(benchmark::State& state) {
    Capture(state, false, true, CaptureFrom::Window);
}

// The pixel conversion alone (32-bit server pixels to the 24-bit bottom-up buffer), no server:
// the part of a capture that is ours rather than the server's or the scheduler's.
void BM_ConvertOnly(benchmark::State& state) {
    std::vector<char> pixels(330 * 260 * 4, 0x5a);
    XImage image{};
    image.width = 330;
    image.height = 260;
    image.format = ZPixmap;
    image.data = pixels.data();
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = 24;
    image.bits_per_pixel = 32;
    image.bytes_per_line = 330 * 4;
    image.red_mask = 0xff0000;
    image.green_mask = 0xff00;
    image.blue_mask = 0xff;
    XInitImage(&image);
    CxImage target;
    target.create(330, 260, 24);
    for (auto _ : state) {
        x11::CopyXImage(image, target, 0, 0);
        benchmark::DoNotOptimize(target.bits().data());
    }
}

BENCHMARK(BM_ConvertOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CaptureShm)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CaptureShmFrameInThreeRequests)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_CaptureGetImage)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_CaptureShmScreen)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_CaptureShmWindowPixels)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_CaptureGetImageWindowPixels)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
