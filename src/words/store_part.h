#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace lexoran {

// One part of a word store (its text, its list or an index): items of its own, or, in a store
// taken from a kept image, read-only items that live in the image's mapping. Reads go to
// whichever holds the items; a change first copies mapped items into the part's own.
template <class T>
class StorePart {
public:
    StorePart() = default;
    StorePart(StorePart&& other) noexcept { *this = std::move(other); }
    StorePart& operator=(StorePart&& other) noexcept {
        own_ = std::move(other.own_);
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedCount_ = std::exchange(other.mappedCount_, 0);
        return *this;
    }

    const T* data() const { return mapped_ != nullptr ? mapped_ : own_.data(); }
    std::size_t size() const { return mapped_ != nullptr ? mappedCount_ : own_.size(); }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    const T& back() const { return data()[size() - 1]; }

    // The part's own items, to change or replace.
    std::vector<T>& own() {
        if (mapped_ != nullptr) {
            own_.assign(mapped_, mapped_ + mappedCount_);
            mapped_ = nullptr;
            mappedCount_ = 0;
        }
        return own_;
    }
    // Reads `count` items at `items` from now on; the owner keeps them alive.
    void refer(const T* items, std::size_t count) {
        own_ = std::vector<T>();
        mapped_ = items;
        mappedCount_ = count;
    }
    // The bytes of its own it holds (mapped items are the mapping's).
    std::size_t ownBytes() const { return own_.capacity() * sizeof(T); }
    std::size_t bytes() const { return mapped_ != nullptr ? mappedCount_ * sizeof(T) : ownBytes(); }

private:
    std::vector<T> own_;
    const T* mapped_ = nullptr;
    std::size_t mappedCount_ = 0;
};

}  // namespace lexoran
