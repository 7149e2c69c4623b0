#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <optional>

#include "base/cximage.h"
#include "base/geometry.h"

namespace lexoran::x11 {

// Copies the pixels of an XImage (any depth; 24/32-bit TrueColor takes a fast path) into a
// 24-bit buffer with the image's top-left pixel at (x, y) of the buffer, y counted from the top.
// The caller has made sure the image fits.
void CopyXImage(const XImage& image, CxImage& target, int x, int y);

// Where the pixels of a capture come from: a box of the screen, read into a buffer.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    // Reads `screenBox` (which lies on the screen) into `target` with its top-left pixel at
    // (x, y). False when the server refused.
    virtual bool grab(Box screenBox, CxImage& target, int x, int y) = 0;
};

// A capture of `windowBox` (in window coordinates) of a window whose frame is `frame` on a
// screen of the given size: a buffer of the box's size, filled from `source` where the box lies
// on the frame and on the screen, black elsewhere. nullopt when the box is empty or the source
// refused.
std::optional<CxImage> CaptureInFrame(CaptureSource& source, Box frame, Box windowBox,
                                      int screenWidth, int screenHeight);

// Reads boxes of the root window, or of any window. Uses one MIT-SHM segment, kept between calls
// and grown when a larger box comes, and falls back to XGetImage for good when shared memory
// cannot be had (no extension, a remote server, a segment the server cannot attach).
class ScreenGrabber final : public CaptureSource {
public:
    ScreenGrabber(Display* display, bool sharedMemory);
    ~ScreenGrabber() override;
    ScreenGrabber(const ScreenGrabber&) = delete;
    ScreenGrabber& operator=(const ScreenGrabber&) = delete;

    bool grab(Box screenBox, CxImage& target, int x, int y) override;
    // The same for a box of a window of the given visual and depth, in the window's own
    // coordinates (the box lies on it): its own pixels, as the server keeps them, whether or not
    // they show on the root.
    bool grab(Drawable drawable, Visual* visual, int depth, Box box, CxImage& target, int x, int y);

    bool usingSharedMemory() const { return shmOk_; }

    // Makes the shared segment for boxes of up to width x height and has the server fill it
    // once from the screen, so that neither side meets its pages for the first time in a
    // capture someone waits for (the first touch of each page is what makes a first capture
    // several times slower than later ones). Nothing without shared memory or once made.
    void prepare(int width, int height);

    // The connection is gone: let go of the segment without talking to the server.
    void forgetServer();

private:
    bool ensureSegment(std::size_t bytes);
    void releaseSegment();
    bool grabShared(Drawable drawable, Visual* visual, int depth, Box box, CxImage& target, int x,
                    int y);
    bool grabPlain(Drawable drawable, Box box, CxImage& target, int x, int y);

    Display* display_;
    Window root_;
    Visual* visual_;
    int depth_;
    bool shmOk_;
    XShmSegmentInfo segment_{};
    std::size_t segmentBytes_ = 0;
};

}  // namespace lexoran::x11
