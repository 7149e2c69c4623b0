#include "platform/x11/x11_capture.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/x11/x11_error_trap.h"

namespace lexoran::x11 {

namespace {

// Where a colour channel sits in a pixel and how wide it is, from the visual's mask.
struct Channel {
    int shift = 0;
    int bits = 0;
    explicit Channel(unsigned long mask) {
        if (mask == 0)
            return;
        shift = std::countr_zero(mask);
        bits = std::popcount(mask);
    }
    std::uint8_t of(unsigned long pixel) const {
        if (bits == 0)
            return 0;
        unsigned long v = (pixel >> shift) & ((1ul << bits) - 1);
        if (bits >= 8)
            return static_cast<std::uint8_t>(v >> (bits - 8));
        // Narrow channels (16-bit visuals) are widened so that full intensity stays 255.
        return static_cast<std::uint8_t>(v * 255 / ((1ul << bits) - 1));
    }
};

bool HostIsLsbFirst() {
    return std::endian::native == std::endian::little;
}

}  // namespace

void CopyXImage(const XImage& image, CxImage& target, int x, int y) {
    const int w = image.width;
    const int h = image.height;
    const bool nativeOrder = (image.byte_order == LSBFirst) == HostIsLsbFirst();
    // The common case of every 24-bit X server: 32-bit pixels 0x00RRGGBB in host order, whose
    // bytes in memory are blue, green, red, pad - the buffer's order, one byte less.
    if (image.bits_per_pixel == 32 && nativeOrder && HostIsLsbFirst() &&
        image.red_mask == 0xff0000 && image.green_mask == 0xff00 && image.blue_mask == 0xff) {
        for (int row = 0; row < h; ++row) {
            const auto* src = reinterpret_cast<const std::uint8_t*>(image.data) +
                              std::size_t(row) * image.bytes_per_line;
            std::uint8_t* dst = target.topRow(y + row) + 3 * x;
            // Each pixel is copied as one 4-byte load and store; the store's fourth byte is
            // overwritten by the next pixel. The row's last pixel is copied byte by byte so
            // nothing is written past the row. (Shuffling four pixels into three words at a
            // time measured about four times slower: the compiler spills the words.)
            for (int i = 0; i + 1 < w; ++i) {
                std::uint32_t pixel;
                std::memcpy(&pixel, src, 4);
                std::memcpy(dst, &pixel, 4);
                src += 4;
                dst += 3;
            }
            if (w > 0) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
        return;
    }
    const Channel red(image.red_mask), green(image.green_mask), blue(image.blue_mask);
    if ((image.bits_per_pixel == 32 || image.bits_per_pixel == 24) && red.bits > 0) {
        const int bytes = image.bits_per_pixel / 8;
        const bool lsb = image.byte_order == LSBFirst;
        for (int row = 0; row < h; ++row) {
            const auto* src = reinterpret_cast<const std::uint8_t*>(image.data) +
                              std::size_t(row) * image.bytes_per_line;
            std::uint8_t* dst = target.topRow(y + row) + 3 * x;
            for (int i = 0; i < w; ++i) {
                unsigned long pixel = 0;
                for (int b = 0; b < bytes; ++b) {
                    const int at = lsb ? bytes - 1 - b : b;
                    pixel = (pixel << 8) | src[at];
                }
                dst[0] = blue.of(pixel);
                dst[1] = green.of(pixel);
                dst[2] = red.of(pixel);
                src += bytes;
                dst += 3;
            }
        }
        return;
    }
    // Anything else (16-bit, odd layouts) goes through Xlib's own pixel reader: slow but right.
    auto* img = const_cast<XImage*>(&image);
    for (int row = 0; row < h; ++row) {
        std::uint8_t* dst = target.topRow(y + row) + 3 * x;
        for (int i = 0; i < w; ++i) {
            const unsigned long pixel = XGetPixel(img, i, row);
            dst[0] = blue.of(pixel);
            dst[1] = green.of(pixel);
            dst[2] = red.of(pixel);
            dst += 3;
        }
    }
}

std::optional<CxImage> CaptureInFrame(CaptureSource& source, Box frame, Box windowBox,
                                      int screenWidth, int screenHeight) {
    if (windowBox.width() <= 0 || windowBox.height() <= 0)
        return std::nullopt;
    CxImage image;
    if (!image.create(windowBox.width(), windowBox.height(), 24))
        return std::nullopt;
    // The part of the box that lies on the window's frame and on the screen, on the screen;
    // everything else stays as create() left it, black.
    Box on = windowBox.translated(frame.left, frame.top);
    on.left = std::max({on.left, frame.left, 0});
    on.top = std::max({on.top, frame.top, 0});
    on.right = std::min({on.right, frame.right, screenWidth});
    on.bottom = std::min({on.bottom, frame.bottom, screenHeight});
    if (on.width() <= 0 || on.height() <= 0)
        return image;
    const int x = on.left - frame.left - windowBox.left;
    const int y = on.top - frame.top - windowBox.top;
    if (!source.grab(on, image, x, y))
        return std::nullopt;
    return image;
}

ScreenGrabber::ScreenGrabber(Display* display, bool sharedMemory)
    : display_(display),
      root_(DefaultRootWindow(display)),
      visual_(DefaultVisual(display, DefaultScreen(display))),
      depth_(DefaultDepth(display, DefaultScreen(display))),
      shmOk_(sharedMemory && XShmQueryExtension(display)) {
    segment_.shmid = -1;
    segment_.shmaddr = reinterpret_cast<char*>(-1);
}

ScreenGrabber::~ScreenGrabber() {
    releaseSegment();
}

void ScreenGrabber::forgetServer() {
    if (segmentBytes_ != 0)
        shmdt(segment_.shmaddr);
    segmentBytes_ = 0;
    shmOk_ = false;
}

void ScreenGrabber::releaseSegment() {
    if (segmentBytes_ == 0)
        return;
    {
        ErrorTrap trap(display_);
        XShmDetach(display_, &segment_);
    }
    shmdt(segment_.shmaddr);
    segment_.shmid = -1;
    segment_.shmaddr = reinterpret_cast<char*>(-1);
    segmentBytes_ = 0;
}

bool ScreenGrabber::ensureSegment(std::size_t bytes) {
    if (segmentBytes_ >= bytes)
        return true;
    releaseSegment();
    // Grow in generous steps so that boxes of slowly growing size don't re-attach every time.
    std::size_t size = 256 * 1024;
    while (size < bytes) size *= 2;
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    segment_.shmid = id;
    segment_.shmaddr = static_cast<char*>(address);
    segment_.readOnly = False;
    bool attached;
    {
        ErrorTrap trap(display_);
        attached = XShmAttach(display_, &segment_) && !trap.failed();
    }
    // Once both sides are attached the segment can be marked for removal: the system frees it
    // when the last of us detaches, even if this process dies without cleaning up.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(address);
        segment_.shmid = -1;
        segment_.shmaddr = reinterpret_cast<char*>(-1);
        return false;
    }
    segmentBytes_ = size;
    return true;
}

void ScreenGrabber::prepare(int width, int height) {
    if (!shmOk_ || segmentBytes_ != 0 || width <= 0 || height <= 0)
        return;
    XImage* image =
        XShmCreateImage(display_, visual_, depth_, ZPixmap, nullptr, &segment_, width, height);
    if (image == nullptr)
        return;
    const std::size_t bytes = std::size_t(image->bytes_per_line) * unsigned(height);
    if (ensureSegment(bytes)) {
        image->data = segment_.shmaddr;
        {
            // The pixels are not wanted, and a root that can't be read (a rootless server) only
            // leaves the server's side untouched.
            ErrorTrap trap(display_);
            XShmGetImage(display_, root_, image, 0, 0, AllPlanes);
        }
        const long page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
        volatile const char* p = segment_.shmaddr;
        char sum = 0;
        for (std::size_t at = 0; at < segmentBytes_; at += std::size_t(page)) sum += p[at];
        (void)sum;
    }
    image->data = nullptr;
    XDestroyImage(image);
}

bool ScreenGrabber::grab(Box screenBox, CxImage& target, int x, int y) {
    return grab(root_, visual_, depth_, screenBox, target, x, y);
}

bool ScreenGrabber::grab(Drawable drawable, Visual* visual, int depth, Box box, CxImage& target,
                         int x, int y) {
    if (shmOk_) {
        if (grabShared(drawable, visual, depth, box, target, x, y))
            return true;
        // A server that cannot share memory with us (remote, other IPC namespace) never will.
        // One that cannot read the drawable at all (the root of a rootless server) refuses
        // XGetImage too, and that says nothing about shared memory.
        if (!grabPlain(drawable, box, target, x, y))
            return false;
        shmOk_ = false;
        releaseSegment();
        return true;
    }
    return grabPlain(drawable, box, target, x, y);
}

bool ScreenGrabber::grabShared(Drawable drawable, Visual* visual, int depth, Box box,
                               CxImage& target, int x, int y) {
    const unsigned w = box.width(), h = box.height();
    XImage* image = XShmCreateImage(display_, visual, depth, ZPixmap, nullptr, &segment_, w, h);
    if (image == nullptr)
        return false;
    const std::size_t bytes = std::size_t(image->bytes_per_line) * h;
    bool ok = ensureSegment(bytes);
    if (ok) {
        image->data = segment_.shmaddr;
        ErrorTrap trap(display_);
        ok =
            XShmGetImage(display_, drawable, image, box.left, box.top, AllPlanes) && !trap.failed();
    }
    if (ok)
        CopyXImage(*image, target, x, y);
    image->data = nullptr;  // the segment is ours, not the image's
    XDestroyImage(image);
    return ok;
}

bool ScreenGrabber::grabPlain(Drawable drawable, Box box, CxImage& target, int x, int y) {
    ErrorTrap trap(display_);
    XImage* image = XGetImage(display_, drawable, box.left, box.top, box.width(), box.height(),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    CopyXImage(*image, target, x, y);
    XDestroyImage(image);
    return true;
}

}  // namespace lexoran::x11
