#pragma once

#include <cstddef>
#include <cstdint>

#include "base/cximage.h"
#include "base/geometry.h"
#include "platform/wayland/wayland_screencopy.h"
#include "platform/wayland/wayland_session.h"

struct wl_buffer;
struct wl_shm_pool;
struct zwlr_screencopy_frame_v1;

namespace lexoran::wayland {

// A box of an output kept copied while it changes: one copy request is always waiting at the
// compositor, which fills it at the first frame that changes the box (copy with damage) and
// otherwise leaves it waiting. The last filled copy is therefore what the box shows as long
// as no later frame has changed it, and a round trip says whether one has: a look at the box
// costs that round trip, not the wait for a frame that a one-off copy makes.
//
// Two buffers take turns: the compositor writes one while the other holds the last copy.
class LiveCopy {
public:
    explicit LiveCopy(Session& session) : session_(session) {}
    ~LiveCopy();
    LiveCopy(const LiveCopy&) = delete;
    LiveCopy& operator=(const LiveCopy&) = delete;

    // Keeps `region` (in the output's coordinates) of `output` copied from now on; a new
    // region replaces the last one.
    void watch(const Output& output, Box region);
    void stop();
    bool watching(const Output& output, Box box) const;

    // Reads `box` (output coordinates, inside the watched region) into `target` at (x, y),
    // as the output shows it now. False when it cannot: the caller copies once instead.
    bool copy(const Output& output, Box box, CxImage& target, int x, int y);

    // The listener's hooks; public only for it.
    void offered(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                 std::uint32_t stride);
    void offersDone();
    void flagged(bool yInverted) { pendingInverted_ = yInverted; }
    void filled(std::int64_t frameNs);  // the frame's time on the monotonic clock
    void refused();

private:
    void arm();
    bool ensureBuffers();
    void releaseBuffers();

    Session& session_;
    const Output* output_ = nullptr;
    Box region_;
    zwlr_screencopy_frame_v1* frame_ = nullptr;
    bool broken_ = false;
    std::uint32_t format_ = 0, width_ = 0, height_ = 0, stride_ = 0;
    bool offered_ = false;
    SharedMemory memory_;
    wl_buffer* buffers_[2] = {nullptr, nullptr};
    int writing_ = 0;     // the buffer the waiting request fills
    int completed_ = -1;  // the buffer with the last copy, or none yet
    bool completedInverted_ = false, pendingInverted_ = false;
    std::uint64_t fills_ = 0;     // copies filled so far
    std::uint64_t lookedAt_ = 0;  // fills_ at the last look
    bool prompt_ = false;         // the last copy was taken in hand soon after its frame
};

}  // namespace lexoran::wayland
