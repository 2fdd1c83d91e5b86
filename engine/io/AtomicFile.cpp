/*
 * Replaces files through a temporary and a rename, reads files up to a size limit, and clears away
 * temporaries that dead processes left. All writes end in WriteParts, which takes a list of Spans
 * and writes them one after the other. The temporary's name carries the writer's pid:
 * TemporaryFileName builds it and TemporaryOwner parses it back, so the two must change together.
 * Failures come back as false, with a text through SetError or, in RenameNoReplace, with errno.
 */
#include "engine/io/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/log/Log.h"

namespace engine {
namespace {

struct Span {
    const void* data;
    size_t size;
};

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// err is passed in rather than read from errno here, because cleanup between the failure and the
// message may overwrite errno.
std::string Describe(std::string_view what, const std::string& path, int err) {
    std::string text(what);
    text += ' ';
    text += path;
    text += ": ";
    text += std::strerror(err);
    return text;
}

// Works on the text alone: "save.dat" gives ".", "/save.dat" gives "/" and "/a/save.dat" gives
// "/a". Callers add the slash and treat "/" apart to avoid "//".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

constexpr std::string_view kTemporaryPrefix = ".mireholt-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kCounterDigits = 16;

// A name no other writer (thread or process) picks at the same time; O_EXCL settles the rest.
// It does not grow with the target's name, so any name the folder takes can be written.
std::string TemporaryName(const std::string& path) {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t salt = std::random_device{}();
    std::string folder = FolderOf(path);
    std::string name = folder == "/" ? "/" : folder + "/";
    // XOR with a fixed salt keeps different counter values different, so names do not repeat
    // within a process; the salt makes a clash with leftovers of an earlier process with the same
    // pid unlikely.
    name += AtomicFile::TemporaryFileName(::getpid(), salt ^ counter.fetch_add(1));
    return name;
}

// The writer's pid of a name TemporaryFileName made, or 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return 0;
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    // At most nine digits are taken as a pid, so the largest value, 999999999, fits a 32-bit pid_t
    // and stol cannot overflow.
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 9) return 0;
    const std::string_view pid = name.substr(0, dash), counter = name.substr(dash + 1);
    auto all = [](std::string_view s, auto ok) { return std::all_of(s.begin(), s.end(), ok); };
    if (!all(pid, [](char c) { return c >= '0' && c <= '9'; }) || counter.size() != kCounterDigits ||
        !all(counter, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// The file a write to path replaces: path itself, or the final target of the symbolic links it
// names (a link is written through, never replaced by a plain file). A chain too long or a link
// that cannot be read leaves path.
std::string WriteTarget(const std::string& path) {
    std::string current = path;
    // The limit ends circular links, such as a to b and back to a, which would otherwise be
    // followed forever.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // Some links report size 0, hence the fallback of 255. The extra byte reveals truncation:
        // if readlink fills the whole buffer, the link may be longer than what was read.
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) return path;
        link.resize(static_cast<size_t>(n));
        // A relative link counts from the folder of the link itself: "/data/save" pointing to
        // "v2/save" becomes "/data/v2/save".
        if (link.front() != '/') {
            const std::string folder = FolderOf(current);
            link = (folder == "/" ? "/" : folder + "/") + link;
        }
        current = std::move(link);
    }
    return path;
}

// Signal 0 only asks whether the process exists; EPERM means it does but may not be signalled by
// us.
bool IsRunning(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

bool WriteFully(int fd, const Span& span) {
    const char* p = static_cast<const char*>(span.data);
    size_t left = span.size;
    while (left > 0) {
        // write may take fewer bytes than asked, so the pointer and the remainder advance by what
        // it took.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The steps, in order: create a unique temporary beside the target, give it the target's
// permissions, write every part, fsync, close, rename over the target, fsync the folder.
// Up to the rename any failure removes the temporary and leaves the target as it was.
bool WriteParts(const std::string& named, const Span* parts, size_t count, std::string* error) {
    if (named.empty() || named.back() == '/') {
        SetError(error, "cannot write '" + named + "': not a file name");
        return false;
    }
    const std::string path = WriteTarget(named);
    std::string temp;
    int fd = -1;
    // Only a name clash is retried, with a fresh name each time; any other error ends the loop at
    // once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = TemporaryName(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, Describe("cannot create a temporary file for", path, errno));
        return false;
    }
    auto fail = [&](std::string_view what) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, Describe(what, path, err));
        return false;
    };

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Set before any data is written, so the new content is never open to more users than the
        // old file was. Unlike the mode given to open, fchmod is not cut by the umask.
        if (::fchmod(fd, old.st_mode & 07777) != 0) return fail("cannot set permissions for");
    }
    for (size_t i = 0; i < count; ++i) {
        if (!WriteFully(fd, parts[i])) return fail("cannot write");
    }
    // Must come before the rename: otherwise a crash could leave the target's name on content that
    // never reached the disk.
    if (::fsync(fd) != 0) return fail("cannot flush");
    int closed = ::close(fd);
    // The descriptor counts as gone even when close failed, so fail does not close it again and
    // hit one that another thread has just been given.
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");

    // The new content is in place; a folder that cannot be synced only weakens durability.
    std::string folder = FolderOf(path);
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0 && errno != EINVAL && errno != EROFS)
            Log::Warning(Describe("cannot sync the folder of", path, errno));
        ::close(dirFd);
    }
    return true;
}

} // namespace

bool AtomicFile::Write(const std::string& path, const void* data, size_t size, std::string* error) {
    Span part{data, size};
    return WriteParts(path, &part, 1, error);
}

bool AtomicFile::Write(const std::string& path, std::string_view data, std::string* error) {
    return Write(path, data.data(), data.size(), error);
}

bool AtomicFile::Write(const std::string& path, const std::vector<uint8_t>& data, std::string* error) {
    return Write(path, data.data(), data.size(), error);
}

bool AtomicFile::WriteWithHeader(const std::string& path, std::string_view header, const void* body,
                                 size_t bodySize, std::string* error) {
    Span parts[2] = {{header.data(), header.size()}, {body, bodySize}};
    return WriteParts(path, parts, 2, error);
}

bool AtomicFile::ReadAll(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                         std::string* error) {
    out.clear();
    // Non-blocking so that opening a pipe without a writer does not hang; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, Describe("cannot open", path, errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        SetError(error, Describe("cannot inspect", path, err));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "cannot read " + path + ": not a regular file");
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        SetError(error, "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes");
        return false;
    }
    // The file may grow while we read; never take more than maxBytes.
    out.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            // The buffer is full at the limit, so one more byte is read aside to tell a file of
            // exactly maxBytes from a longer one.
            if (out.size() >= maxBytes) {
                char probe;
                ssize_t n;
                do n = ::read(fd, &probe, 1);
                while (n < 0 && errno == EINTR);
                if (n == 0) break;
                int err = errno;
                ::close(fd);
                out.clear();
                if (n < 0) SetError(error, Describe("cannot read", path, err));
                else SetError(error, "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes");
                return false;
            }
            // Also runs when the size from fstat was right, to make room for the read that returns
            // 0. With 10000 bytes read and maxBytes 12000, out grows to 12000, that read finds the
            // end, and the last resize trims out to 10000.
            out.resize(std::min(maxBytes, std::max<size_t>(out.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            out.clear();
            SetError(error, Describe("cannot read", path, err));
            return false;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(have);
    return true;
}

bool AtomicFile::RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two mean that the file system or the kernel lacks the no-replace flag; any other
    // error, EEXIST included, is the final answer.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A hard link refuses an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    // Both names exist at this point. If the old one cannot be removed, the new one is taken back
    // and the errno of the first failure is restored for the caller.
    if (::unlink(from.c_str()) != 0) {
        const int err = errno;
        ::unlink(to.c_str());
        errno = err;
        return false;
    }
    return true;
}

std::string AtomicFile::TemporaryFileName(pid_t pid, uint64_t n) {
    char counter[kCounterDigits + 1];
    // Zero padding gives the fixed width TemporaryOwner checks: pid 42 and n 255 make
    // ".mireholt-42-00000000000000ff.tmp".
    std::snprintf(counter, sizeof counter, "%016llx", static_cast<unsigned long long>(n));
    std::string name(kTemporaryPrefix);
    name += std::to_string(pid);
    name += '-';
    name += counter;
    name += kTemporarySuffix;
    return name;
}

size_t AtomicFile::RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    // Names are gathered first and deleted after closedir, so the deletions cannot disturb the
    // listing.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        if (owner > 0 && !IsRunning(owner)) stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    size_t removed = 0;
    const std::string prefix = folder == "/" ? "/" : folder + "/";
    for (const std::string& name : stale) {
        struct stat st {};
        const std::string path = prefix + name;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

} // namespace engine
