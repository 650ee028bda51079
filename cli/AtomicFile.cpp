/*
 * Reads a whole file into a string, and writes a file through a hidden temporary beside it that is
 * flushed and then renamed over the target. The target is therefore either the old file or the
 * complete new one. Both functions return false on failure and set *error to the path and the
 * system's reason, built by Reason.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quelvane::cli {

namespace {

std::string Reason(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        *error = Reason(path, errno);
        return false;
    }
    // A directory passes stat, so it is refused here with EISDIR instead of being read.
    if (S_ISDIR(st.st_mode)) {
        *error = Reason(path, EISDIR);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = Reason(path, errno ? errno : EACCES);
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        *error = path + ": read error";
        return false;
    }
    *bytes = all.str();
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // "out/a.csv" gives "out/.a.csv.XXXXXX" and a bare "a.csv" gives ".a.csv.XXXXXX", keeping the
    // temporary in the target's folder for the rename.
    std::string temp = (slash == std::string::npos ? std::string() : dir) + "." + base + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *error = Reason(path, errno);
        return false;
    }
    temp = name.data();
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        *error = Reason(path, err);
        return false;
    };
    // mkstemp makes the file private; the sheet is an ordinary document.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) return fail(errno);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    // Flushed before the rename so the renamed file's contents are on disk.
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        *error = Reason(path, err);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        *error = Reason(path, err);
        return false;
    }
    return true;
}

} // namespace quelvane::cli
