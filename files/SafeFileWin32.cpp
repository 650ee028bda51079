// The file layer on Windows (see SafeFile.h), with the C runtime's descriptors and the Win32
// replace. Paths are in the system's ANSI code page, as the windows (QFile::encodeName) and the
// command line's arguments give them.
//
// Differences from POSIX that a user can meet: Windows has no permission bits, so a file marked
// read-only is refused and every other file is replaced by one with the default attributes; the
// file system follows a symbolic link when the file is read, and the replace puts the new file in
// place of the link.
#include "files/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <vector>
#include <windows.h>

namespace quelvane::files {

namespace {

std::string Reason(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

// The system's own text for a Win32 error (in the user's language), without its line end.
std::string Win32Reason(const std::string& path, DWORD err) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, err, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string why = n > 0 && text ? std::string(text, n) : "error " + std::to_string(err);
    if (text) LocalFree(text);
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == ' '))
        why.pop_back();
    return path + ": " + why;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::_close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::_close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// The folder part of a path with its separator ("C:\a\" of "C:\a\b.json", "C:" of "C:b.json").
std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\:");
    if (cut == std::string::npos) return std::string();
    return path.substr(0, cut + 1);
}

bool IsFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* error) {
    if (path.empty()) {
        *error = "no file name given";
        return false;
    }
    // A folder cannot be opened as a file on Windows (the open would only say "permission denied").
    if (IsFolder(GetFileAttributesA(path.c_str()))) {
        *error = Reason(path, EISDIR);
        return false;
    }
    Descriptor fd(::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (fd.get() < 0) {
        *error = Reason(path, errno);
        return false;
    }
    struct _stat64 st {};
    if (::_fstat64(fd.get(), &st) != 0) {
        *error = Reason(path, errno);
        return false;
    }
    if ((st.st_mode & _S_IFMT) != _S_IFREG) {
        *error = path + ": not a regular file";
        return false;
    }
    const std::string tooLarge = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        *error = tooLarge;
        return false;
    }
    return ReadToEnd(fd.get(), path, maxBytes, bytes, error);
}

bool ReadToEnd(int fd, const std::string& name, size_t maxBytes, std::string* bytes, std::string* error) {
    // One byte beyond the limit tells that the input is too large; nothing more is held.
    const std::string tooLarge = name + ": larger than " + std::to_string(maxBytes) + " bytes";
    std::string all;
    std::vector<char> buf(1 << 16);
    for (;;) {
        const int n = ::_read(fd, buf.data(), static_cast<unsigned>(buf.size()));
        if (n < 0) {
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

bool FollowLinks(const std::string& path, std::string* target, std::string*) {
    *target = path;
    return true;
}

// The C runtime's error number closest to a Win32 error, for the windows' own reason text.
static int ErrnoOf(DWORD err) {
    switch (err) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return ENOENT;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    default:
        return EIO;
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error, int* code) {
    int ignored = 0;
    if (!code) code = &ignored;
    *code = 0;
    if (path.empty()) {
        *error = "no file name given";
        return false;
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND) {
            *code = ErrnoOf(err);
            *error = Win32Reason(path, err);
            return false;
        }
    } else {
        if (IsFolder(attributes)) {
            *code = EISDIR;
            *error = Reason(path, EISDIR);
            return false;
        }
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            *code = EACCES;
            *error = Reason(path, EACCES);
            return false;
        }
        struct _stat64 st {};
        if (::_stat64(path.c_str(), &st) == 0 && (st.st_mode & _S_IFMT) != _S_IFREG) {
            *error = path + ": not a regular file";
            return false;
        }
    }

    // Beside the target, so that the replace stays on one volume.
    const std::string folder = FolderOf(path);
    const std::string base = path.substr(folder.size());
    std::string temp;
    int handle = -1;
    for (unsigned attempt = 0; attempt < 100 && handle < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%lx.%u", GetCurrentProcessId(),
                      static_cast<unsigned>(GetTickCount()) + attempt);
        temp = folder + "." + base + suffix;
        handle = ::_open(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                         _S_IREAD | _S_IWRITE);
        if (handle < 0 && errno != EEXIST) return (*code = errno, *error = Reason(path, *code), false);
    }
    if (handle < 0) return (*code = EEXIST, *error = Reason(path, EEXIST), false);
    Descriptor fd(handle);
    auto fail = [&](int err) {
        ::_unlink(temp.c_str());
        *code = err;
        *error = Reason(path, err);
        return false;
    };
    for (size_t done = 0; done < bytes.size();) {
        const size_t chunk = bytes.size() - done < (1u << 30) ? bytes.size() - done : (1u << 30);
        const int n = ::_write(fd.get(), bytes.data() + done, static_cast<unsigned>(chunk));
        if (n < 0) return fail(errno);
        if (n == 0) return fail(ENOSPC);
        done += static_cast<size_t>(n);
    }
    if (::_commit(fd.get()) != 0) return fail(errno);
    if (const int err = fd.Close(); err != 0) return fail(err);
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD err = GetLastError();
        ::_unlink(temp.c_str());
        *code = ErrnoOf(err);
        *error = Win32Reason(path, err);
        return false;
    }
    return true;
}

} // namespace quelvane::files
