#include "platform/x11/x11_desktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/assembled_desktop.h"
#include "platform/system_clock.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_pixels.h"
#include "platform/x11/x11_window_watch.h"
#include "platform/x11/x11_windows.h"

namespace lexoran {

namespace {

// The parts of the X11 desktop, all on one connection (the stop key aside), built before the
// desktop that forwards to them and gone after it.
struct X11Parts {
    x11::Connection connection;
    x11::WindowWatch watch{connection};
    x11::X11Windows windowsPart{connection, watch};
    x11::X11Pixels pixelsPart;
    x11::X11Input inputPart{connection};
    SystemClock clockPart;
    X11Parts(Display* display, bool sharedMemory, x11::PixelSource pixels)
        : connection(display), pixelsPart(connection, watch, sharedMemory, pixels) {}
};

class X11Desktop final : private X11Parts, public AssembledDesktop {
public:
    X11Desktop(Display* display, bool sharedMemory, x11::PixelSource pixels)
        : X11Parts(display, sharedMemory, pixels),
          AssembledDesktop(windowsPart, pixelsPart, inputPart, clockPart) {}

    ~X11Desktop() override {
        connection.finish();
        // The server drops its side of the shared segment with the connection.
        pixelsPart.forgetServer();
    }

    std::string unavailableReason() const override {
        return connection.lost() ? "the connection to the X server was lost" : std::string();
    }
};

// Xlib does not say why a display would not open; for a display on this machine the socket
// tells whether any server listens there at all.
std::string WhyNotOpened(const std::string& name) {
    const std::size_t colon = name.rfind(':');
    const std::string host = colon == std::string::npos ? name : name.substr(0, colon);
    if (colon == std::string::npos || !(host.empty() || host == "unix"))
        return "no X server answers there";
    std::string number = name.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    const std::string socket = "/tmp/.X11-unix/X" + number;
    if (number.empty() || access(socket.c_str(), F_OK) != 0)
        return "no X server runs there (no " + socket + ")";
    return "the server refused the connection (not allowed for this user? see XAUTHORITY)";
}

// Says once per process why there is no desktop, for a user who starts us in the wrong place.
void Explain(const std::string& reason, std::string* whyNot) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        std::fprintf(stderr, "lexoran: %s\n", reason.c_str());
    if (whyNot != nullptr)
        *whyNot = reason;
}

}  // namespace

std::unique_ptr<Desktop> OpenX11Desktop(const X11DesktopOptions& options, std::string* whyNot) {
    const char* env = std::getenv("DISPLAY");
    const std::string name = !options.displayName.empty() ? options.displayName
                             : env != nullptr             ? env
                                                          : "";
    if (name.empty()) {
        Explain("no X display: DISPLAY is not set", whyNot);
        return nullptr;
    }
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        Explain("cannot open the X display \"" + name + "\" (DISPLAY): " + WhyNotOpened(name),
                whyNot);
        return nullptr;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        Explain("the X display \"" + name + "\" has no XTEST extension, so no clicks can be sent",
                whyNot);
        return nullptr;
    }
    if (whyNot != nullptr)
        whyNot->clear();
    const x11::PixelSource pixels =
        options.captureFrom == CaptureFrom::Screen   ? x11::PixelSource::Screen
        : options.captureFrom == CaptureFrom::Window ? x11::PixelSource::Window
                                                     : x11::PixelSource::Undecided;
    return std::make_unique<X11Desktop>(display, options.sharedMemory, pixels);
}

std::unique_ptr<Desktop> OpenX11Desktop(std::string* whyNot, const std::string& displayName) {
    X11DesktopOptions options;
    options.displayName = displayName;
    return OpenX11Desktop(options, whyNot);
}

}  // namespace lexoran
