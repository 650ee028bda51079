#include "files/SafeFile.h"

#include "files/FileDescriptor.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quelvane::files {

namespace {

using detail::Descriptor;
using detail::Reason;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash + 1); // keeps the slash, so "/x" gives "/"
}

} // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* error) {
    if (path.empty()) {
        *error = "no file name given";
        return false;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        *error = Reason(path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        *error = Reason(path, errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = Reason(path, EISDIR);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = path + ": not a regular file";
        return false;
    }
    const std::string tooLarge = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        *error = tooLarge;
        return false;
    }
    // Read to the end rather than trusting the size: a file may grow while it is read.
    return ReadToEnd(fd.get(), path, maxBytes, bytes, error);
}

bool ReadToEnd(int fd, const std::string& name, size_t maxBytes, std::string* bytes, std::string* error) {
    // One byte beyond the limit tells that the input is too large; nothing more is held.
    const std::string tooLarge = name + ": larger than " + std::to_string(maxBytes) + " bytes";
    std::string all;
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = name + ": read error: " + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        if (all.size() + static_cast<size_t>(n) > maxBytes) {
            *error = tooLarge;
            return false;
        }
        all.append(buf.data(), static_cast<size_t>(n));
    }
    *bytes = std::move(all);
    return true;
}

bool FollowLinks(const std::string& path, std::string* target, std::string* error) {
    std::string at = path;
    // The system's own limit on links in one lookup (40 on Linux).
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = at;
            return true;
        }
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size() - 1);
        if (n < 0) {
            *error = Reason(path, errno);
            return false;
        }
        const std::string link(buf.data(), static_cast<size_t>(n));
        // A relative link is relative to the folder that holds the link.
        at = link.front() == '/' ? link : FolderOf(at) + link;
    }
    *error = Reason(path, ELOOP);
    return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error, int* code) {
    int ignored = 0;
    if (!code) code = &ignored;
    *code = 0;
    if (path.empty()) {
        *error = "no file name given";
        return false;
    }
    std::string target;
    if (!FollowLinks(path, &target, error)) {
        *code = ELOOP;
        return false;
    }

    // The new file takes the old one's permission bits (and owner, where the user may give them);
    // a new file gets the ordinary document mode the umask allows.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        *code = errno;
        *error = Reason(path, *code);
        return false;
    }
    mode_t mode;
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            *code = EISDIR;
            *error = Reason(path, EISDIR);
            return false;
        }
        if (!S_ISREG(old.st_mode)) {
            *error = path + ": not a regular file";
            return false;
        }
        // The user's own right to write the file, not the folder's: a read-only file stays.
        if (::access(target.c_str(), W_OK) != 0) {
            *code = errno;
            *error = Reason(path, *code);
            return false;
        }
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // Beside the target, so that the rename stays on one file system and is atomic.
    const size_t slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = FolderOf(target) + "." + base + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    Descriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        *code = errno;
        *error = Reason(path, *code);
        return false;
    }
    temp = name.data();
    auto fail = [&](int err) {
        ::unlink(temp.c_str());
        *code = err;
        *error = Reason(path, err);
        return false;
    };
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
        (void)!::fchown(fd.get(), old.st_uid, old.st_gid); // only the superuser may; else it stays ours
    if (::fchmod(fd.get(), mode) != 0) return fail(errno);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) return fail(ENOSPC);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (const int err = fd.Close(); err != 0) return fail(err);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    // The rename itself reaches the disk with the folder's entry.
    const std::string folder = FolderOf(target).empty() ? std::string(".") : FolderOf(target);
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

} // namespace quelvane::files
