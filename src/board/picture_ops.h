#pragma once

#include <cstddef>
#include <optional>

#include "base/cximage.h"
#include "base/geometry.h"

namespace lexoran {

// The centre of the first occurrence of `small` inside `large`, in large's coordinates (from its
// top-left, y downward), or nullopt. "First" is in the scan order: candidate top rows from the
// top, and within a row candidate left columns from the left. Every pixel must match exactly on
// all three channels. Works on 24-bit and indexed buffers alike (indexed ones by colour).
// An empty picture (one that failed to load or capture) is never found and contains nothing.
std::optional<Point> FindImage(const CxImage& large, const CxImage& small);

// A new 24-bit picture of the same size: every pixel whose three channels each lie within
// `tolerance` of the key colour's becomes exactly `key`, every other pixel exactly `other`.
CxImage TwoToneImage(const CxImage& image, Rgb key, Rgb other, int tolerance);

// How many pixels equal the colour exactly on all three channels.
std::size_t CountColourPixels(const CxImage& image, Rgb colour);

}  // namespace lexoran
