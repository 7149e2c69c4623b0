#pragma once

#include <cstddef>
#include <vector>

namespace lexoran {

// Makes the pages of a fresh buffer present in one call, where a buffer of megabytes would
// otherwise take a page fault for each 4 KiB page as it is first written (on some virtual
// machines that costs more than the writing itself). Does nothing where the system can't.
void PopulatePages(void* data, std::size_t bytes);

// Resizes a vector that is about to be written whole to `count` items, its new storage made
// present first when it is large.
template <class T>
void ResizeToFill(std::vector<T>& v, std::size_t count) {
    constexpr std::size_t kWorthPopulating = std::size_t{1} << 20;
    if (count > v.capacity() && count * sizeof(T) >= kWorthPopulating) {
        v = std::vector<T>();
        v.reserve(count);
        PopulatePages(v.data(), count * sizeof(T));
    }
    v.resize(count);
}

}  // namespace lexoran
