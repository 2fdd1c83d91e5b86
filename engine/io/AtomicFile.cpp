#include "engine/io/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct Span {
    const void* data;
    size_t size;
};

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::string Describe(std::string_view what, const std::string& path, int err) {
    std::string text(what);
    text += ' ';
    text += path;
    text += ": ";
    text += std::strerror(err);
    return text;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name no other writer (thread or process) picks at the same time; O_EXCL settles the rest.
std::string TemporaryName(const std::string& path) {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t salt = std::random_device{}();
    std::string folder = FolderOf(path);
    std::string name = folder == "/" ? "/" : folder + "/";
    name += '.';
    name += NameOf(path);
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(salt ^ counter.fetch_add(1));
    name += ".tmp";
    return name;
}

// The writer's pid of a name TemporaryName made (".<target>.<pid>.<n>.tmp"), or 0.
pid_t TemporaryOwner(std::string_view name) {
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() < 8 || name.front() != '.' || !name.ends_with(kSuffix)) return 0;
    name.remove_suffix(kSuffix.size());
    auto digitsBefore = [](std::string_view s, size_t end, size_t& start) {
        start = end;
        while (start > 0 && s[start - 1] >= '0' && s[start - 1] <= '9') --start;
        return start < end && start > 0 && s[start - 1] == '.';
    };
    size_t counterStart = 0, pidStart = 0;
    if (!digitsBefore(name, name.size(), counterStart)) return 0;
    if (!digitsBefore(name, counterStart - 1, pidStart) || pidStart < 3) return 0;  // a target name first
    const std::string_view digits = name.substr(pidStart, counterStart - 1 - pidStart);
    if (digits.size() > 9) return 0;
    return static_cast<pid_t>(std::stol(std::string(digits)));
}

bool IsRunning(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

bool WriteFully(int fd, const Span& span) {
    const char* p = static_cast<const char*>(span.data);
    size_t left = span.size;
    while (left > 0) {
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
bool WriteParts(const std::string& path, const Span* parts, size_t count, std::string* error) {
    if (path.empty() || path.back() == '/') {
        SetError(error, "cannot write '" + path + "': not a file name");
        return false;
    }
    std::string temp;
    int fd = -1;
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
        if (::fchmod(fd, old.st_mode & 07777) != 0) return fail("cannot set permissions for");
    }
    for (size_t i = 0; i < count; ++i) {
        if (!WriteFully(fd, parts[i])) return fail("cannot write");
    }
    if (::fsync(fd) != 0) return fail("cannot flush");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");

    // The new content is in place; a folder that cannot be synced only weakens durability.
    std::string folder = FolderOf(path);
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0 && errno != EINVAL && errno != EROFS)
            Debug::LogWarning(Describe("cannot sync the folder of", path, errno));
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

size_t AtomicFile::RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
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
