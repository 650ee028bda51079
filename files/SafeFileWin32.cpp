// The file layer on Windows (see SafeFile.h), with the C runtime's descriptors and the Win32
// replace. Paths are UTF-8, as the windows and the command line give them on Windows, and reach
// the system as UTF-16, so that every name a folder may hold can be read and written; reasons are
// UTF-8 too.
//
// Differences from POSIX that a user can meet: Windows has no permission bits, so a file marked
// read-only is refused and every other file is replaced by one with the default attributes; the
// file system follows a symbolic link when the file is read, and the replace puts the new file in
// place of the link.
#include "files/SafeFile.h"

#include "files/FileDescriptor.h"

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

// UTF-8 to UTF-16; false for bytes that are not UTF-8.
bool Wide(const std::string& utf8, std::wstring* wide) {
    if (utf8.empty()) return (wide->clear(), true);
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return false;
    wide->assign(static_cast<size_t>(n), L'\0');
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                               wide->data(), n) == n;
}

std::string Utf8(const wchar_t* wide, int length) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), n, nullptr, nullptr);
    return out;
}

std::string NotUtf8(const std::string& path) {
    return path + ": the file name is not UTF-8 text";
}

// The system's own text for a Win32 error (in the user's language), without its line end.
std::string Win32Reason(const std::string& path, DWORD err) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string why = n > 0 && text ? Utf8(text, static_cast<int>(n)) : "error " + std::to_string(err);
    if (text) LocalFree(text);
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == ' '))
        why.pop_back();
    return path + ": " + why;
}

using detail::Descriptor;
using detail::Reason;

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
    std::wstring wide;
    if (!Wide(path, &wide)) {
        *error = NotUtf8(path);
        return false;
    }
    // A folder cannot be opened as a file on Windows (the open would only say "permission denied").
    if (IsFolder(GetFileAttributesW(wide.c_str()))) {
        *error = Reason(path, EISDIR);
        return false;
    }
    Descriptor fd(::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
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
    // Read to the end rather than trusting the size: a file may grow while it is read.
    return ReadToEnd(fd.get(), path, maxBytes, bytes, error);
}

bool ReadToEnd(int fd, const std::string& name, size_t maxBytes, std::string* bytes, std::string* error) {
    ::_setmode(fd, _O_BINARY); // the bytes as they are, as on Linux (no CR LF translation)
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

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error, int* code) {
    int ignored = 0;
    if (!code) code = &ignored;
    *code = 0;
    // Win32's errors as the nearest C error numbers.
    const auto Win32Code = [](DWORD err) { return err == ERROR_ACCESS_DENIED ? EACCES : EIO; };
    if (path.empty()) {
        *error = "no file name given";
        return false;
    }
    std::wstring wide;
    if (!Wide(path, &wide)) {
        *error = NotUtf8(path);
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND) {
            *code = Win32Code(err);
            *error = Win32Reason(path, err);
            return false;
        }
    } else {
        if (IsFolder(attributes)) {
            *error = Reason(path, EISDIR);
            return false;
        }
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            *code = EACCES;
            *error = Reason(path, EACCES);
            return false;
        }
        struct _stat64 st {};
        if (::_wstat64(wide.c_str(), &st) == 0 && (st.st_mode & _S_IFMT) != _S_IFREG) {
            *error = path + ": not a regular file";
            return false;
        }
    }

    // Beside the target, so that the replace stays on one volume.
    const std::string folder = FolderOf(path);
    const std::string base = path.substr(folder.size());
    std::wstring temp;
    int handle = -1;
    for (unsigned attempt = 0; attempt < 100 && handle < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%lx.%u", GetCurrentProcessId(),
                      static_cast<unsigned>(GetTickCount()) + attempt);
        if (!Wide(folder + "." + base + suffix, &temp)) return (*error = NotUtf8(path), false);
        handle = ::_wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
        if (handle < 0 && errno != EEXIST) return (*code = errno, *error = Reason(path, errno), false);
    }
    if (handle < 0) return (*code = EEXIST, *error = Reason(path, EEXIST), false);
    Descriptor fd(handle);
    auto fail = [&](int err) {
        ::_wunlink(temp.c_str());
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
    if (!MoveFileExW(temp.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD err = GetLastError();
        ::_wunlink(temp.c_str());
        *code = Win32Code(err);
        *error = Win32Reason(path, err);
        return false;
    }
    return true;
}

} // namespace quelvane::files
