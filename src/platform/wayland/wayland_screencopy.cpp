/*
 * Copies a box of an output once, through the wlroots screen copy protocol, into shared memory and
 * from there into a CxImage. copy makes a capture request, lets the frame listener fill a Frame on
 * its stack with the first readable offer, takes a buffer from bufferFor (kept from call to call
 * while the offer stays the same), asks for the copy and waits for ready or failed. CopyPixels,
 * ReadableFormat and SharedMemory also serve LiveCopy, which keeps two buffers in one pool.
 */
#include "platform/wayland/wayland_screencopy.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "wlr-screencopy-unstable-v1-client.h"

namespace lexoran::wayland {
namespace {

using Frame = ScreenCopier::Frame;

Frame& Of(void* data) {
    return *static_cast<Frame*>(data);
}

void OnBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
              std::uint32_t height, std::uint32_t stride) {
    Frame& f = Of(data);
    // The first readable offer wins; later ones of other formats are skipped.
    if (f.offered || !ReadableFormat(format))
        return;
    // Takes the offer's format and size and marks it offered, carries over offersDone, yInverted
    // and version as already recorded, and clears ready and failed.
    f = {format, width, height, stride, true, f.offersDone, false, false, f.yInverted, f.version};
}
void OnFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
    Of(data).yInverted = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
}
void OnReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
    Of(data).ready = true;
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) {
    Of(data).failed = true;
}
void OnDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
              std::uint32_t) {}
void OnDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OnBufferDone(void* data, zwlr_screencopy_frame_v1*) {
    Of(data).offersDone = true;
}
const zwlr_screencopy_frame_v1_listener kFrameListener = {OnBuffer, OnFlags,  OnReady,     OnFailed,
                                                          OnDamage, OnDmabuf, OnBufferDone};

}  // namespace

void CopyPixels(const std::uint8_t* memory, std::uint32_t stride, std::uint32_t format,
                bool yInverted, Box box, int rows, CxImage& target, int x, int y) {
    // A box of a scaled output is read pixel for pixel from its top-left, as much of it as
    // the target holds.
    const int width = std::min(box.width(), target.width() - x);
    const int height = std::min(box.height(), target.height() - y);
    // For XRGB8888 and ARGB8888 the first three bytes of each pixel are already in the target's
    // order and are copied as they stand; for the XBGR pair the first and third are swapped. The
    // fourth byte is dropped either way.
    const bool bgr = format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888;
    for (int row = 0; row < height; ++row) {
        // A y-inverted copy holds its rows bottom first: with rows 100 and box.top 10, row 0 is
        // read from buffer row 89.
        const int from = yInverted ? rows - 1 - (box.top + row) : box.top + row;
        const std::uint8_t* src = memory + std::size_t(from) * stride + 4 * std::size_t(box.left);
        std::uint8_t* dst = target.topRow(y + row) + 3 * x;
        if (bgr) {
            for (int col = 0; col < width; ++col, src += 4, dst += 3) std::memcpy(dst, src, 3);
        } else {
            for (int col = 0; col < width; ++col, src += 4, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
        }
    }
}

// Only four-byte pixels whose colour bytes lie in one of the two orders CopyPixels handles.
bool ReadableFormat(std::uint32_t format) {
    return format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888 ||
           format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
}

ScreenCopier::~ScreenCopier() {
    releaseMemory();
}

bool SharedMemory::create(wl_shm* shm, std::size_t bytes, const char* name) {
    // Any earlier memory goes first, so a second create does not leave the old file and mapping
    // open.
    release();
    fd_ = memfd_create(name, MFD_CLOEXEC);
    // On any failure everything made so far is undone and the object is left empty.
    if (fd_ < 0 || ftruncate(fd_, off_t(bytes)) != 0) {
        release();
        return false;
    }
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (mapped == MAP_FAILED) {
        release();
        return false;
    }
    memory_ = static_cast<std::uint8_t*>(mapped);
    bytes_ = bytes;
    pool_ = wl_shm_create_pool(shm, fd_, std::int32_t(bytes));
    return true;
}

void SharedMemory::release() {
    if (pool_ != nullptr)
        wl_shm_pool_destroy(pool_);
    if (memory_ != nullptr)
        munmap(memory_, bytes_);
    if (fd_ >= 0)
        close(fd_);
    // Each handle is freed only when held and then reset, so a second release does nothing; create
    // and its failure paths rely on this.
    pool_ = nullptr;
    memory_ = nullptr;
    fd_ = -1;
    bytes_ = 0;
}

void ScreenCopier::releaseMemory() {
    if (buffer_ != nullptr)
        wl_buffer_destroy(buffer_);
    buffer_ = nullptr;
    memory_.release();
}

bool ScreenCopier::ensureMemory(std::size_t bytes) {
    // Memory only grows: a smaller copy reuses a larger pool, its buffer made at offset 0.
    if (bytes <= memory_.bytes())
        return true;
    // The buffer lies in the old pool, so it goes with it.
    releaseMemory();
    return memory_.create(session_.shm(), bytes, "lexoran-screencopy");
}

wl_buffer* ScreenCopier::bufferFor(const Frame& f) {
    // An offer alike in format, size and stride reuses the buffer, so repeated copies of one box
    // make no new memory.
    if (buffer_ != nullptr && bufferFormat_ == f.format && bufferWidth_ == f.width &&
        bufferHeight_ == f.height && bufferStride_ == f.stride) {
        return buffer_;
    }
    // Stride times height: 7680 × 1080 = 8,294,400 bytes for a 1920 × 1080 output at four bytes
    // per pixel.
    if (!ensureMemory(std::size_t(f.stride) * f.height))
        return nullptr;
    // ensureMemory may already have destroyed and cleared it when the pool grew.
    if (buffer_ != nullptr)
        wl_buffer_destroy(buffer_);
    buffer_ = wl_shm_pool_create_buffer(memory_.pool(), 0, std::int32_t(f.width),
                                        std::int32_t(f.height), std::int32_t(f.stride), f.format);
    bufferFormat_ = f.format;
    bufferWidth_ = f.width;
    bufferHeight_ = f.height;
    bufferStride_ = f.stride;
    return buffer_;
}

bool ScreenCopier::copy(const Output& output, Box box, CxImage& target, int x, int y) {
    // An empty box is refused before any request reaches the compositor.
    if (session_.lost() || box.width() <= 0 || box.height() <= 0)
        return false;
    Frame f;
    zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output_region(
        session_.screencopy(), 0, output.proxy, box.left, box.top, box.width(), box.height());
    f.version = zwlr_screencopy_frame_v1_get_version(frame);
    zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &f);
    // Up to version 2 the buffer events are all there is; from 3 on, buffer_done closes them.
    bool ok = session_.dispatchUntil(
        [&] { return f.failed || (f.version >= 3 ? f.offersDone : f.offered); });
    // No buffer when the wait failed, the compositor refused, or no readable format was offered.
    wl_buffer* buffer = ok && f.offered && !f.failed ? bufferFor(f) : nullptr;
    if (buffer != nullptr) {
        zwlr_screencopy_frame_v1_copy(frame, buffer);
        ok = session_.dispatchUntil([&] { return f.ready || f.failed; }) && f.ready;
    } else {
        ok = false;
    }
    // Destroyed on every path before returning, since the listener points at f on this stack.
    zwlr_screencopy_frame_v1_destroy(frame);
    if (!ok)
        return false;

    // The buffer holds only the requested box, so it is read whole from its top-left, with
    // f.height rows for the inversion.
    CopyPixels(memory_.memory(), f.stride, f.format, f.yInverted,
               {0, 0, int(f.width), int(f.height)}, int(f.height), target, x, y);
    return true;
}

}  // namespace lexoran::wayland
