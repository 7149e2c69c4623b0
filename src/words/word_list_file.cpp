#include "words/word_list_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "base/regular_file.h"
#include "words/letters.h"
#include "words/store_image.h"

namespace lexoran {
namespace {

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

// Opens the list file for reading into `file` and tells its size. Only a regular file is opened
// at all (opening a device may do something of its own), and without blocking, so that a FIFO
// put at the path meanwhile can't hang the loader. kUnreadable, with the error in control.error
// where a call failed, or kTooLarge.
LoadOutcome OpenList(LoadControl& control, std::optional<Fd>& file, std::size_t& size) {
    const std::string& path = control.path;
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) {
        control.error = errno;
        return LoadOutcome::kUnreadable;
    }
    file.emplace(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file->get() < 0) {
        control.error = errno;
        return LoadOutcome::kUnreadable;
    }
    struct stat info {};
    if (::fstat(file->get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return LoadOutcome::kUnreadable;
    if (static_cast<std::uint64_t>(info.st_size) > kMaxWordListBytes)
        return LoadOutcome::kTooLarge;
    size = static_cast<std::size_t>(info.st_size);
    return LoadOutcome::kLoaded;
}

// Fills `into` from the file as far as it goes; the number of bytes read, or -1 on an error.
ssize_t ReadUpTo(LoadControl& control, int fd, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = control.read(fd, into + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            control.error = errno;
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// The key of the list's bytes for its kept image, read a chunk at a time, so that a load that
// ends up taking the image never holds the file in memory. False when it can't be read whole,
// or is too large to keep an image of.
bool KeyOfListFile(LoadControl& control, ListKey& key) {
    std::optional<Fd> file;
    std::size_t size = 0;
    if (OpenList(control, file, size) != LoadOutcome::kLoaded || size > control.imageLimit)
        return false;
    std::vector<char> chunk(kListKeyChunk);
    ListKeyMaker maker;
    for (;;) {
        const ssize_t got = ReadUpTo(control, file->get(), chunk.data(), chunk.size());
        if (got < 0)
            return false;
        if (got > 0)
            maker.add({chunk.data(), static_cast<std::size_t>(got)});
        if (static_cast<std::size_t>(got) < chunk.size())
            break;
    }
    key = maker.key();
    return true;
}

// Reads the whole file into one buffer of its size + 1 (the last byte zero). kUnreadable, with
// the error in control.error, when it can't be opened or read to its end; a file that shrinks
// meanwhile delivers fewer bytes, and the bytes not delivered stay zero.
LoadOutcome ReadFile(LoadControl& control, std::vector<char>& buffer, std::size_t& got) {
    std::optional<Fd> file;
    std::size_t size = 0;
    const LoadOutcome opened = OpenList(control, file, size);
    if (opened != LoadOutcome::kLoaded)
        return opened;
    try {
        buffer.assign(size + 1, 0);
    } catch (const std::bad_alloc&) {
        buffer = {};
        return LoadOutcome::kNoMemory;
    }
    const ssize_t n = ReadUpTo(control, file->get(), buffer.data(), size);
    if (n < 0) {
        // Part of the file is not a list to keep, nor to save over.
        buffer = {};
        return LoadOutcome::kUnreadable;
    }
    got = static_cast<std::size_t>(n);
    return LoadOutcome::kLoaded;
}

// Makes the items of the `got` bytes read: words, or lines where the form says so.
LoadOutcome ItemsOf(LoadControl& control, std::vector<char>& buffer, std::size_t got,
                    ListForm& form) {
    form = ExamineList(std::string_view(buffer.data(), got));
    if (control.readForm) {
        const std::size_t length = MakeItems(buffer.data(), got, form, control.cancelRequest);
        buffer.resize(std::max<std::size_t>(length, 1));
        return control.cancelRequest.load() ? LoadOutcome::kCancelled : LoadOutcome::kLoaded;
    }
    if (form.utf8) {
        const std::size_t length = DecodeUtf8(buffer.data(), got);
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(length),
                  buffer.begin() + static_cast<std::ptrdiff_t>(got), 0);
        got = length;
    }
    return SplitWords(buffer, got, control.cancelRequest);
}

// Follows `path` through symbolic links to the file a save should replace. The last link may
// dangle: its target is then the file to create. False for a loop or an unreadable link.
bool FollowLinks(const std::string& path, std::string& target) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = at;
            return true;
        }
        std::vector<char> text(static_cast<std::size_t>(info.st_size) + 2);
        const ssize_t n = ::readlink(at.c_str(), text.data(), text.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= text.size())
            return false;
        std::string next(text.data(), static_cast<std::size_t>(n));
        // A relative link is relative to the folder it is in.
        const auto slash = at.find_last_of('/');
        if (next[0] != '/' && slash != std::string::npos)
            next = at.substr(0, slash + 1) + next;
        at = std::move(next);
    }
    return false;
}

// The new content's file, in the target's folder. Where the file system allows, it has no name
// until it is complete, so a save killed half way leaves nothing behind; elsewhere it has a
// short hidden name of its own (a long target name could not take a suffix), which nothing
// reads as a word list. Removed on destruction unless it has replaced the target.
class TempFile {
public:
    explicit TempFile(std::string folder) : folder_(std::move(folder)) {}
    ~TempFile() {
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool open() {
        file_ =
            std::make_unique<Fd>(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (file_->get() >= 0)
            return true;
        std::string name = folder_ + kPattern;
        file_ = std::make_unique<Fd>(::mkostemp(name.data(), O_CLOEXEC));
        if (file_->get() < 0)
            return false;
        name_ = std::move(name);
        return true;
    }
    int fd() const { return file_->get(); }

    // Names the file if it has no name yet, closes it and renames it over the target.
    bool replace(const std::string& target) {
        if (name_.empty() && !giveName())
            return false;
        if (!file_->Close() || ::rename(name_.c_str(), target.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    static constexpr const char* kPattern = ".lexoran-XXXXXX";

    bool giveName() {
        const std::string self = "/proc/self/fd/" + std::to_string(file_->get());
        static constexpr char kLetters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            unsigned char noise[6];
            if (::getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise))
                return false;
            std::string name = folder_ + kPattern;
            for (std::size_t i = 0; i < sizeof noise; ++i)
                name[name.size() - sizeof noise + i] = kLetters[noise[i] % (sizeof kLetters - 1)];
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = std::move(name);
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    std::string folder_;
    std::string name_;
    std::unique_ptr<Fd> file_;
};

}  // namespace

LoadControl::~LoadControl() {
    RequestCancel(*this);
    if (worker.joinable())
        worker.join();
}

int LoadWordList(WordStore& store, LoadControl& control) {
    store.Clear();
    std::vector<char> buffer;
    std::size_t got = 0;
    ListForm form;
    control.error = 0;
    LoadOutcome outcome = LoadOutcome::kLoaded;
    const bool keepImage = !control.image.empty() && !control.readForm && control.lookups;
    ListKey key;
    const bool fromImage =
        keepImage && KeyOfListFile(control, key) && LoadStoreImage(store, form, key, control.image);
    if (!fromImage)
        outcome = ReadFile(control, buffer, got);
    if (!fromImage && outcome == LoadOutcome::kLoaded) {
        // The key of what was read this time: the file may have changed since it was keyed.
        if (keepImage)
            key = KeyOfList({buffer.data(), got});
        outcome = ItemsOf(control, buffer, got, form);
        if (!buffer.empty() && !store.AssignWords(std::move(buffer), control.lookups))
            outcome = LoadOutcome::kNoMemory;
        if (keepImage && outcome == LoadOutcome::kLoaded && got <= control.imageLimit)
            SaveStoreImage(store, form, key, control.image);
    }
    std::lock_guard<std::mutex> guard(control.lock);
    control.outcome = outcome;
    control.form = form;
    control.fromImage = fromImage;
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
        control.worker = std::thread([&store, &control] {
            if (control.yieldToWindow) {
                // Linux keeps a nice value per thread; this one then gives way to the window's.
                const auto self = static_cast<id_t>(::gettid());
                errno = 0;
                const int nice = ::getpriority(PRIO_PROCESS, self);
                if (errno == 0)
                    ::setpriority(PRIO_PROCESS, self, nice + kYieldingNice);
            }
            LoadWordList(store, control);
        });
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

bool SaveWordList(const WordStore& store, const std::string& path, const ListForm& form) {
    // Write beside the real file, so the final rename stays within one file system and replaces
    // the old content in one step; a symbolic link at the path stays and names the new file.
    std::string target;
    if (!FollowLinks(path, target))
        return false;
    struct stat old {};
    const bool hadFile = ::stat(target.c_str(), &old) == 0;
    if (hadFile && !S_ISREG(old.st_mode))
        return false;
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);

    TempFile temp(folder);
    if (!temp.open())
        return false;
    const int fd = temp.fd();
    bool ok = true;
    if (hadFile) {
        // The new file is ours; give it the old one's owner and group. Where that is not
        // allowed, a file of our own may still take our group, but someone else's file is not
        // silently made ours.
        struct stat now {};
        ok = ::fstat(fd, &now) == 0;
        if (ok && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            ok = now.st_uid == old.st_uid;
        }
    }
    // After the owner: changing it may clear the set-id bits.
    ok = ok && ::fchmod(fd, hadFile ? (old.st_mode & 07777) : 0644) == 0;

    std::string chunk;
    chunk.reserve(1 << 20);
    auto flush = [&] {
        std::size_t done = 0;
        while (ok && done < chunk.size()) {
            const ssize_t n = ::write(fd, chunk.data() + done, chunk.size() - done);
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
    if (form.byteOrderMark)
        chunk.append("\xEF\xBB\xBF");
    const std::string_view ending = form.crlf ? "\r\n" : "\n";
    for (int i = 0; ok && i < store.Count(); ++i) {
        if (form.utf8) {
            AppendAsUtf8(chunk, store.Text(i));
        } else {
            chunk.append(store.Text(i));
        }
        chunk.append(ending);
        if (chunk.size() >= (1 << 20) - 256)
            flush();
    }
    flush();
    ok = ok && ::fsync(fd) == 0;
    if (!ok || !temp.replace(target))
        return false;  // the temporary file is gone with `temp`
    // Make the rename itself durable; the new content is in place whatever this says.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

}  // namespace lexoran
