// What the file layer's POSIX and Windows halves share: a descriptor closed once whatever path a
// function leaves by, and the reason text of a C error number.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quelvane::files::detail {

inline int CloseDescriptor(int fd) {
#ifdef _WIN32
    return ::_close(fd);
#else
    return ::close(fd);
#endif
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) CloseDescriptor(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the close's own error (a delayed write error shows here on some file
    // systems).
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return CloseDescriptor(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

inline std::string Reason(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

} // namespace quelvane::files::detail
