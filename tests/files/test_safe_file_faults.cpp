// Writing a file when the disk refuses the flush: fsync is replaced in this program (a definition
// here takes the place of the C library's for every caller), so that a failure the disk gives only
// rarely (EIO from a failing disk or a lost network share, ENOSPC from a thin-provisioned or
// quota-bound one) can be brought about at will. The write must then report the failure and leave
// the old file whole, with no temporary file beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "files/SafeFile.h"

namespace {
int failNextFsync = 0; // the errno the next fsync gives; 0: fsync works
int fsyncCalls = 0;
} // namespace

extern "C" int fsync(int fd) {
    ++fsyncCalls;
    if (failNextFsync != 0) {
        errno = failNextFsync;
        failNextFsync = 0;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The names in a folder other than "." and "..".
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> v;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") v.push_back(n);
        }
        ::closedir(d);
    }
    return v;
}

} // namespace

TEST(WriteFileAtomically, FlushRefusedByTheDiskKeepsTheOldFile) {
    char tmpl[] = "/tmp/quelvane-fsync-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string folder = tmpl, path = folder + "/case.qvc";
    std::string error;
    ASSERT_TRUE(quelvane::files::WriteFileAtomically(path, "old", &error)) << error;
    ASSERT_GT(fsyncCalls, 0); // the write does flush, through the replacement above

    for (int err : {EIO, ENOSPC, EDQUOT}) {
        SCOPED_TRACE(err);
        failNextFsync = err;
        error.clear();
        EXPECT_FALSE(quelvane::files::WriteFileAtomically(path, "new contents", &error));
        EXPECT_EQ(failNextFsync, 0); // the flush was asked for
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(std::strerror(err)), std::string::npos) << error;
        EXPECT_EQ(Slurp(path), "old");
        EXPECT_EQ(Names(folder), std::vector<std::string>{"case.qvc"});
    }
    // A new file that cannot be flushed is not left behind at all.
    failNextFsync = EIO;
    EXPECT_FALSE(quelvane::files::WriteFileAtomically(folder + "/new.qvc", "x", &error));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"case.qvc"});

    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
}
