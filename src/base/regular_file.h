#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lexoran {

// A file the user named, opened for reading only when it is a regular file.
//
// The path is checked before it is opened and the opened file again after, and the open never
// waits: a FIFO, a device, a socket or a folder is refused instead of blocking on it or
// streaming from it forever.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The size when it was opened.
    std::uint64_t size() const { return size_; }
    // Why it isn't open, in a few words to follow the file's name: "does not exist",
    // "is a folder", "is not a regular file", "is not readable (...)".
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string error_;
};

// Reads a whole regular file of at most maxBytes bytes. On failure says why as InputFile does,
// or "is too large (N bytes, at most M)".
bool ReadWholeFile(const std::string& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string* why);

// Writes `bytes` as the whole file at `path`, replacing what was there. False when it could not
// be opened or written.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// An open file descriptor, closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd();
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close itself succeeded (it can report a late write
    // error on some file systems).
    bool Close();

private:
    int fd_;
};

// Writes all of `bytes` to an open file, going on after a write that was cut short or
// interrupted by a signal. False on the first error.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace lexoran
