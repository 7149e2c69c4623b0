#include "platform/wayland/wayland_live_copy.h"

#include <time.h>
#include <wayland-client.h>

#include "platform/wayland/wayland_screencopy.h"
#include "wlr-screencopy-unstable-v1-client.h"

namespace lexoran::wayland {
namespace {

// How long a look waits, after a copy that came late, for the copy of a frame that may have
// changed the box before the next request was made: a frame and a half at 60 Hz. A box that
// did not change leaves the request waiting, and the copy in hand is the box as it shows.
constexpr int kSettleMs = 25;
// A copy taken in hand this soon after its frame was shown was followed by the next request
// before the compositor could show another frame (at most 60 a second).
constexpr std::int64_t kPromptNs = 12'000'000;

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
// How long the first copy of a box may take to come.
constexpr int kFirstCopyMs = 500;

LiveCopy& Of(void* data) {
    return *static_cast<LiveCopy*>(data);
}
void OnBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
              std::uint32_t height, std::uint32_t stride) {
    Of(data).offered(format, width, height, stride);
}
void OnFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
    Of(data).flagged((flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0);
}
void OnReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t secondsHigh,
             std::uint32_t secondsLow, std::uint32_t nanoseconds) {
    const std::uint64_t seconds = std::uint64_t(secondsHigh) << 32 | secondsLow;
    Of(data).filled(std::int64_t(seconds * 1000000000ull + nanoseconds));
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) {
    Of(data).refused();
}
void OnDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
              std::uint32_t) {}
void OnDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OnBufferDone(void* data, zwlr_screencopy_frame_v1*) {
    Of(data).offersDone();
}
const zwlr_screencopy_frame_v1_listener kListener = {OnBuffer, OnFlags,  OnReady,     OnFailed,
                                                     OnDamage, OnDmabuf, OnBufferDone};

}  // namespace

LiveCopy::~LiveCopy() {
    stop();
    releaseBuffers();
}

void LiveCopy::watch(const Output& output, Box region) {
    if (output_ == &output && region_ == region && !broken_)
        return;
    stop();
    output_ = &output;
    region_ = region;
    broken_ = false;
    arm();
}

void LiveCopy::stop() {
    if (frame_ != nullptr)
        zwlr_screencopy_frame_v1_destroy(frame_);
    frame_ = nullptr;
    output_ = nullptr;
    completed_ = -1;
    offered_ = false;
}

bool LiveCopy::watching(const Output& output, Box box) const {
    return output_ == &output && !broken_ && box.left >= region_.left && box.top >= region_.top &&
           box.right <= region_.right && box.bottom <= region_.bottom;
}

void LiveCopy::arm() {
    if (session_.lost() || output_ == nullptr || session_.screencopy() == nullptr)
        return;
    frame_ = zwlr_screencopy_manager_v1_capture_output_region(
        session_.screencopy(), 0, output_->proxy, region_.left, region_.top, region_.width(),
        region_.height());
    if (zwlr_screencopy_frame_v1_get_version(frame_) < 2) {
        broken_ = true;  // no copies with damage: every look copies once
        return;
    }
    zwlr_screencopy_frame_v1_add_listener(frame_, &kListener, this);
    offered_ = false;
    session_.flush();  // from a listener too: a request left queued would miss frames
}

void LiveCopy::offered(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                       std::uint32_t stride) {
    if (offered_ || !ReadableFormat(format))
        return;
    offered_ = true;
    if (format != format_ || width != width_ || height != height_ || stride != stride_) {
        releaseBuffers();
        format_ = format;
        width_ = width;
        height_ = height;
        stride_ = stride;
    }
    if (zwlr_screencopy_frame_v1_get_version(frame_) < 3)
        offersDone();
}

void LiveCopy::offersDone() {
    if (!offered_ || !ensureBuffers()) {
        refused();
        return;
    }
    zwlr_screencopy_frame_v1_copy_with_damage(frame_, buffers_[writing_]);
    session_.flush();
}

void LiveCopy::filled(std::int64_t frameNs) {
    prompt_ = MonotonicNs() - frameNs < kPromptNs;
    completed_ = writing_;
    completedInverted_ = pendingInverted_;
    writing_ ^= 1;
    ++fills_;
    zwlr_screencopy_frame_v1_destroy(frame_);
    frame_ = nullptr;
    arm();  // at once, so that the next change of the box is copied too
}

void LiveCopy::refused() {
    if (frame_ != nullptr)
        zwlr_screencopy_frame_v1_destroy(frame_);
    frame_ = nullptr;
    broken_ = true;
}

bool LiveCopy::ensureBuffers() {
    if (buffers_[0] != nullptr)
        return true;
    const std::size_t one = std::size_t(stride_) * height_;
    if (!memory_.create(session_.shm(), 2 * one, "lexoran-live-copy")) {
        releaseBuffers();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        buffers_[i] =
            wl_shm_pool_create_buffer(memory_.pool(), std::int32_t(i * one), std::int32_t(width_),
                                      std::int32_t(height_), std::int32_t(stride_), format_);
    }
    completed_ = -1;
    return true;
}

void LiveCopy::releaseBuffers() {
    for (auto*& b : buffers_) {
        if (b != nullptr)
            wl_buffer_destroy(b);
        b = nullptr;
    }
    memory_.release();
    completed_ = -1;
}

bool LiveCopy::copy(const Output& output, Box box, CxImage& target, int x, int y) {
    if (!watching(output, box) || !session_.sync())
        return false;
    if (completed_ < 0 &&
        !session_.dispatchFor([&] { return completed_ >= 0 || broken_; }, kFirstCopyMs)) {
        return false;
    }
    // A copy taken in hand late may have been followed by a frame that changed the box
    // again before the next request was made: that one is being copied now, or nothing
    // changed and the request waits. A short wait tells which.
    if (fills_ != lookedAt_ && !prompt_) {
        const std::uint64_t seen = fills_;
        session_.dispatchFor([&] { return fills_ != seen || broken_; }, kSettleMs);
    }
    lookedAt_ = fills_;
    if (broken_ || completed_ < 0)
        return false;
    const std::size_t one = std::size_t(stride_) * height_;
    CopyPixels(memory_.memory() + completed_ * one, stride_, format_, completedInverted_,
               box.translated(-region_.left, -region_.top), int(height_), target, x, y);
    return true;
}

}  // namespace lexoran::wayland
