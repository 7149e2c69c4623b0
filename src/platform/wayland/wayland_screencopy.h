#pragma once

#include <cstddef>
#include <cstdint>

#include "base/cximage.h"
#include "base/geometry.h"
#include "platform/wayland/wayland_session.h"

struct wl_shm;
struct wl_shm_pool;
struct wl_buffer;

namespace lexoran::wayland {

// The formats we read: 32-bit pixels in memory as B, G, R, x (the little-endian XRGB and ARGB
// that every compositor offers over shared memory) or R, G, B, x (XBGR, ABGR).
bool ReadableFormat(std::uint32_t format);

// Copies `box` of a copied frame (`rows` rows of `stride` bytes in `memory`, bottom-up when
// yInverted) into `target` at (x, y), 32-bit pixels to 24-bit ones.
void CopyPixels(const std::uint8_t* memory, std::uint32_t stride, std::uint32_t format,
                bool yInverted, Box box, int rows, CxImage& target, int x, int y);

// Memory shared with the compositor for it to copy pixels into: a memory file, mapped here and
// offered to the compositor as one pool that buffers are cut from. Destroy the buffers cut
// from it before releasing it.
class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory() { release(); }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // A pool of `bytes` in place of any before. False, with nothing held, when the memory
    // can't be had.
    bool create(wl_shm* shm, std::size_t bytes, const char* name);
    void release();

    wl_shm_pool* pool() const { return pool_; }
    const std::uint8_t* memory() const { return memory_; }
    std::size_t bytes() const { return bytes_; }

private:
    int fd_ = -1;
    std::uint8_t* memory_ = nullptr;
    std::size_t bytes_ = 0;
    wl_shm_pool* pool_ = nullptr;
};

// Copies boxes of an output into shared memory and from there into 24-bit pictures. One
// memory file, kept between copies and grown when a bigger box comes, backs every buffer.
class ScreenCopier {
public:
    explicit ScreenCopier(Session& session) : session_(session) {}
    ~ScreenCopier();
    ScreenCopier(const ScreenCopier&) = delete;
    ScreenCopier& operator=(const ScreenCopier&) = delete;

    // Reads `box` (in the output's own coordinates, lying on it) of `output` into `target`
    // with the box's top-left pixel at (x, y) of the target. False when the compositor
    // refused or the connection is gone.
    bool copy(const Output& output, Box box, CxImage& target, int x, int y);

    // What one copy asked for and was offered, for the listener; public only for it.
    struct Frame {
        std::uint32_t format = 0, width = 0, height = 0, stride = 0;
        bool offered = false, offersDone = false, ready = false, failed = false;
        bool yInverted = false;
        std::uint32_t version = 1;
    };

private:
    bool ensureMemory(std::size_t bytes);
    wl_buffer* bufferFor(const Frame& frame);
    void releaseMemory();

    Session& session_;
    SharedMemory memory_;
    wl_buffer* buffer_ = nullptr;
    std::uint32_t bufferFormat_ = 0, bufferWidth_ = 0, bufferHeight_ = 0, bufferStride_ = 0;
};

}  // namespace lexoran::wayland
