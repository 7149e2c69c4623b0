#include "words/word_list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <system_error>
#include <vector>

#include "words/letters.h"

namespace lexoran {
namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close itself succeeded (it can report a late write
    // error on some file systems).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Turns every non-letter of the first `got` bytes into a NUL (the rest of the buffer is NUL
// already), looking at the cancel request before each word. On cancel the buffer ends after the
// last word kept.
LoadOutcome SplitWords(std::vector<char>& buffer, std::size_t got,
                       const std::atomic<bool>& cancel) {
    char* bytes = buffer.data();
    std::size_t i = 0;
    while (i < got) {
        if (!IsLetter(static_cast<unsigned char>(bytes[i]))) {
            bytes[i++] = 0;
            continue;
        }
        if (cancel.load(std::memory_order_relaxed)) {
            bytes[i] = 0;
            buffer.resize(i + 1);
            return LoadOutcome::kCancelled;
        }
        while (i < got && IsLetter(static_cast<unsigned char>(bytes[i]))) ++i;
        if (i < got)
            bytes[i++] = 0;  // past `got` the buffer is zero already
    }
    return LoadOutcome::kLoaded;
}

// Reads the file into one buffer of its size + 1 and splits it into words.
LoadOutcome ReadWords(const std::string& path, const std::atomic<bool>& cancel,
                      std::vector<char>& buffer) {
    // Non-blocking open so that a FIFO at the path can't hang the loader; regular files ignore it.
    Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return LoadOutcome::kUnreadable;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return LoadOutcome::kUnreadable;
    if (static_cast<std::uint64_t>(info.st_size) > kMaxWordListBytes)
        return LoadOutcome::kTooLarge;
    const auto size = static_cast<std::size_t>(info.st_size);
    try {
        buffer.assign(size + 1, 0);
    } catch (const std::bad_alloc&) {
        buffer = {};
        return LoadOutcome::kNoMemory;
    }
    // One read in the normal case; a file that shrinks meanwhile simply delivers fewer bytes,
    // and the bytes not delivered stay zero.
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(file.get(), buffer.data() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }

    return SplitWords(buffer, got, cancel);
}

}  // namespace

LoadControl::~LoadControl() {
    RequestCancel(*this);
    if (worker.joinable())
        worker.join();
}

int LoadWordList(WordStore& store, LoadControl& control) {
    store.Clear();
    std::vector<char> buffer;
    LoadOutcome outcome = ReadWords(control.path, control.cancelRequest, buffer);
    if (!buffer.empty() && !store.AssignWords(std::move(buffer)))
        outcome = LoadOutcome::kNoMemory;
    std::lock_guard<std::mutex> guard(control.lock);
    control.outcome = outcome;
    control.loading = false;
    control.cancelRequest = false;
    if (control.finish)
        control.finish();
    return 0;
}

bool LoadWordBytes(WordStore& store, std::string_view bytes) {
    store.Clear();
    if (bytes.size() > kMaxWordListBytes)
        return false;
    std::vector<char> buffer;
    try {
        buffer.reserve(bytes.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    buffer.assign(bytes.begin(), bytes.end());
    buffer.push_back(0);
    const std::atomic<bool> never{false};
    SplitWords(buffer, bytes.size(), never);
    return store.AssignWords(std::move(buffer));
}

bool StartLoad(WordStore& store, LoadControl& control, const std::string& path) {
    {
        std::lock_guard<std::mutex> guard(control.lock);
        if (control.loading)
            return false;
    }
    // The last worker has passed its end step; wait for its thread to go before reusing it.
    if (control.worker.joinable())
        control.worker.join();
    {
        std::lock_guard<std::mutex> guard(control.lock);
        control.path = path;
        control.cancelRequest = false;
        control.loading = true;
    }
    try {
        control.worker = std::thread([&store, &control] { LoadWordList(store, control); });
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> guard(control.lock);
        control.loading = false;
        return false;
    }
    return true;
}

bool RequestCancel(LoadControl& control) {
    std::lock_guard<std::mutex> guard(control.lock);
    if (!control.loading)
        return false;
    control.cancelRequest = true;
    return true;
}

bool CancelPending(const LoadControl& control) {
    return control.cancelRequest.load();
}

bool SaveWordList(const WordStore& store, const std::string& path) {
    // Write beside the real file (a symbolic link is followed), so the final rename stays
    // within one file system and replaces the old content in one step.
    std::string target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr)
            return false;
        target = resolved;
    }
    struct stat old {};
    const bool hadFile = ::stat(target.c_str(), &old) == 0;
    if (hadFile && !S_ISREG(old.st_mode))
        return false;

    std::string temp = target + ".XXXXXX";
    Fd file(::mkstemp(temp.data()));
    if (file.get() < 0)
        return false;
    bool ok = ::fchmod(file.get(), hadFile ? (old.st_mode & 07777) : 0644) == 0;

    std::string chunk;
    chunk.reserve(1 << 20);
    auto flush = [&] {
        std::size_t done = 0;
        while (ok && done < chunk.size()) {
            const ssize_t n = ::write(file.get(), chunk.data() + done, chunk.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        chunk.clear();
    };
    for (int i = 0; ok && i < store.Count(); ++i) {
        chunk.append(store.Text(i));
        chunk.append("\r\n");
        if (chunk.size() >= (1 << 20) - 256)
            flush();
    }
    flush();
    ok = ok && ::fsync(file.get()) == 0;
    ok = file.Close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; the new content is in place whatever this says.
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

}  // namespace lexoran
