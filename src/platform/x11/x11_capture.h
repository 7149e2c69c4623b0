#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>

#include "base/cximage.h"
#include "base/geometry.h"

namespace lexoran::x11 {

// Copies the pixels of an XImage (any depth; 24/32-bit TrueColor takes a fast path) into a
// 24-bit buffer with the image's top-left pixel at (x, y) of the buffer, y counted from the top.
// The caller has made sure the image fits.
void CopyXImage(const XImage& image, CxImage& target, int x, int y);

// Reads boxes of the root window. Uses one MIT-SHM segment, kept between calls and grown when a
// larger box comes, and falls back to XGetImage for good when shared memory cannot be had (no
// extension, a remote server, a segment the server cannot attach).
class ScreenGrabber {
public:
    ScreenGrabber(Display* display, bool sharedMemory);
    ~ScreenGrabber();
    ScreenGrabber(const ScreenGrabber&) = delete;
    ScreenGrabber& operator=(const ScreenGrabber&) = delete;

    // Reads `screenBox` (which lies on the screen) into `target` at (x, y). False when the
    // server refused.
    bool grab(Box screenBox, CxImage& target, int x, int y);

    bool usingSharedMemory() const { return shmOk_; }

    // The connection is gone: let go of the segment without talking to the server.
    void forgetServer();

private:
    bool ensureSegment(std::size_t bytes);
    void releaseSegment();
    bool grabShared(Box screenBox, CxImage& target, int x, int y);
    bool grabPlain(Box screenBox, CxImage& target, int x, int y);

    Display* display_;
    Window root_;
    Visual* visual_;
    int depth_;
    bool shmOk_;
    XShmSegmentInfo segment_{};
    std::size_t segmentBytes_ = 0;
};

}  // namespace lexoran::x11
