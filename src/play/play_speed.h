#pragma once

#include <algorithm>

namespace lexoran::play_speed {

// A speed below 1 would give timers of no or negative length, and a step would follow the
// last at once without end; a stored speed is taken as it is, so it is bounded here.
inline int Effective(int playSpeed) {
    return std::clamp(playSpeed, 1, 1000);
}

// Auto-play plays every word in one step at this speed and below ...
inline constexpr int kAllWords = 1;
// ... and from this speed on enters a word one column per tick.
inline constexpr int kColumnByColumn = 3;

}  // namespace lexoran::play_speed
