// Files read with limits and written whole or not at all, on the real file system: a folder made
// for each test, a small file system mounted and filled where the machine allows it, and an
// unprivileged child process for the permission rules.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "files/SafeFile.h"

using namespace quelvane::files;

namespace {

// A fresh folder under the system's temporary folder, removed with everything in it.
class Folder {
  public:
    Folder() {
        char name[] = "/tmp/quelvane-files-XXXXXX";
        path_ = ::mkdtemp(name);
        ::chmod(path_.c_str(), 0755); // an unprivileged child must reach into it
    }
    ~Folder() {
        ::umount2(path_.c_str(), MNT_DETACH); // harmless where nothing is mounted
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void Put(const std::string& path, const std::string& bytes, mode_t mode) {
    { std::ofstream(path, std::ios::binary) << bytes; }
    ::chmod(path.c_str(), mode);
}

// The names in a folder, "." and ".." left out.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Runs f in a child process as the user "nobody" (65534); the child's answer is f's value.
// Empty when the machine does not let this process change its user.
std::optional<bool> AsNobody(const std::function<bool()>& f) {
    if (::geteuid() != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(f() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

} // namespace

// Each case prepares the folder, writes "new" to the named path, and says what must then be there.
TEST(WriteFileAtomically, ReplacesWholeOrLeavesAlone) {
    struct Case {
        const char* name;
        std::function<void(const Folder&)> prepare;
        const char* write;           // the path written, inside the folder ("" for an empty name)
        bool ok;                     // the write succeeds
        const char* reason;          // part of the error when it fails
        const char* file;            // the file whose content is then checked
        const char* content;         // its content then
        mode_t mode;                 // its permission bits then
        std::set<std::string> names; // everything in the folder then (no temporary file)
    };
    const std::vector<Case> table = {
        {"new file: the umask's document mode (0666 less 022)",
         [](const Folder&) {},
         "a.txt",
         true,
         "",
         "a.txt",
         "new",
         0644,
         {"a.txt"}},
        {"existing private file keeps 0600",
         [](const Folder& f) { Put(f / "a.txt", "old", 0600); },
         "a.txt",
         true,
         "",
         "a.txt",
         "new",
         0600,
         {"a.txt"}},
        {"existing file keeps 0751",
         [](const Folder& f) { Put(f / "a.txt", "old", 0751); },
         "a.txt",
         true,
         "",
         "a.txt",
         "new",
         0751,
         {"a.txt"}},
        {"relative link: the target is replaced, the link stays",
         [](const Folder& f) {
             ::mkdir((f / "sheets").c_str(), 0755);
             Put(f / "sheets/a.txt", "old", 0640);
             ::symlink("sheets/a.txt", (f / "link.txt").c_str());
         },
         "link.txt",
         true,
         "",
         "sheets/a.txt",
         "new",
         0640,
         {"link.txt", "sheets"}},
        {"link to a link, absolute",
         [](const Folder& f) {
             Put(f / "a.txt", "old", 0600);
             ::symlink((f / "a.txt").c_str(), (f / "l1").c_str());
             ::symlink("l1", (f / "l2").c_str());
         },
         "l2",
         true,
         "",
         "a.txt",
         "new",
         0600,
         {"a.txt", "l1", "l2"}},
        {"dangling link: its target is made",
         [](const Folder& f) { ::symlink("b.txt", (f / "l").c_str()); },
         "l",
         true,
         "",
         "b.txt",
         "new",
         0644,
         {"b.txt", "l"}},
        {"link loop",
         [](const Folder& f) { ::symlink("l", (f / "l").c_str()); },
         "l",
         false,
         "Too many levels of symbolic links",
         "",
         "",
         0,
         {"l"}},
        {"a folder as target",
         [](const Folder& f) {
             ::mkdir((f / "d").c_str(), 0755);
             Put(f / "d/x", "old", 0644);
         },
         "d",
         false,
         "Is a directory",
         "d/x",
         "old",
         0644,
         {"d"}},
        {"a FIFO as target",
         [](const Folder& f) { ::mkfifo((f / "p").c_str(), 0644); },
         "p",
         false,
         "not a regular file",
         "",
         "",
         0,
         {"p"}},
        {"no such folder",
         [](const Folder&) {},
         "none/a.txt",
         false,
         "No such file or directory",
         "",
         "",
         0,
         {}},
        {"empty name",
         [](const Folder& f) { Put(f / "a.txt", "old", 0644); },
         "",
         false,
         "no file name",
         "a.txt",
         "old",
         0644,
         {"a.txt"}},
    };
    const mode_t mask = ::umask(022);
    for (const Case& c : table) {
        Folder f;
        c.prepare(f);
        std::string error;
        const std::string path = *c.write ? f / c.write : std::string();
        EXPECT_EQ(WriteFileAtomically(path, "new", &error), c.ok) << c.name << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        }
        if (*c.file) {
            EXPECT_EQ(Slurp(f / c.file), c.content) << c.name;
            EXPECT_EQ(ModeOf(f / c.file), c.mode) << c.name << std::oct << ": " << ModeOf(f / c.file);
        }
        EXPECT_EQ(Names(f.path()), c.names) << c.name;
        if (std::string(c.write).rfind('l', 0) == 0) {
            EXPECT_TRUE(IsLink(path)) << c.name;
        }
    }
    ::umask(mask);
}

// A small file system of its own: writing more than it holds fails with the disk's reason and
// leaves the old file and nothing else; a write that fits succeeds although the system's
// temporary folder is on another file system (the temporary file is made beside the target).
TEST(WriteFileAtomically, FullFileSystem) {
    Folder f;
    if (::mount("tmpfs", f.path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    Put(f / "case.json", "old case", 0600);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(f / "case.json", std::string(256 * 1024, 'x'), &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(Slurp(f / "case.json"), "old case");
    EXPECT_EQ(ModeOf(f / "case.json"), 0600u);
    EXPECT_EQ(Names(f.path()), std::set<std::string>{"case.json"});

    EXPECT_TRUE(WriteFileAtomically(f / "case.json", "new case", &error)) << error;
    EXPECT_EQ(Slurp(f / "case.json"), "new case");
    EXPECT_EQ(Names(f.path()), std::set<std::string>{"case.json"});
}

// The user's own right to write: an ordinary user may not replace a read-only file even in a
// folder open to everyone; where the rename itself is refused (a sticky folder and another
// owner's file), the temporary file goes and the old file stays.
TEST(WriteFileAtomically, PermissionsOfAnOrdinaryUser) {
    Folder f;
    ::mkdir((f / "open").c_str(), 0777);
    ::chmod((f / "open").c_str(), 0777);
    ::mkdir((f / "sticky").c_str(), 0777);
    ::chmod((f / "sticky").c_str(), 01777);
    Put(f / "open/read-only.txt", "old", 0444);
    Put(f / "sticky/shared.txt", "old", 0666);
    const std::string readOnly = f / "open/read-only.txt", shared = f / "sticky/shared.txt";
    // The child answers true only when the write was refused with the expected reason.
    auto refused = [](const std::string& path, const char* reason) {
        return [path, reason] {
            std::string error;
            return !WriteFileAtomically(path, "new", &error) && error.find(reason) != std::string::npos;
        };
    };
    const auto a = AsNobody(refused(readOnly, "Permission denied"));
    if (!a) GTEST_SKIP() << "this process cannot run a child as another user";
    EXPECT_TRUE(*a);
    EXPECT_EQ(Slurp(readOnly), "old");
    EXPECT_EQ(Names(f / "open"), std::set<std::string>{"read-only.txt"});

    const auto b = AsNobody(refused(shared, "Operation not permitted"));
    ASSERT_TRUE(b);
    EXPECT_TRUE(*b);
    EXPECT_EQ(Slurp(shared), "old");
    EXPECT_EQ(Names(f / "sticky"), std::set<std::string>{"shared.txt"});

    // The same user may write its own file there.
    EXPECT_TRUE(*AsNobody([&] {
        std::string error;
        return WriteFileAtomically(f / "sticky/own.txt", "mine", &error);
    }));
    EXPECT_EQ(Slurp(f / "sticky/own.txt"), "mine");
}

TEST(ReadRegularFile, OnlyRegularFilesWithinTheLimit) {
    struct Case {
        const char* name;
        std::function<std::string(const Folder&)> prepare; // gives the path read
        size_t limit;
        bool ok;
        const char* reason;
        const char* bytes; // what is read when it succeeds
    };
    const std::vector<Case> table = {
        {"file of exactly the limit",
         [](const Folder& f) {
             Put(f / "a", "12345", 0644);
             return f / "a";
         },
         5, true, "", "12345"},
        {"empty file",
         [](const Folder& f) {
             Put(f / "a", "", 0644);
             return f / "a";
         },
         5, true, "", ""},
        {"one byte beyond the limit",
         [](const Folder& f) {
             Put(f / "a", "123456", 0644);
             return f / "a";
         },
         5, false, "larger than 5 bytes", ""},
        {"a folder", [](const Folder& f) { return f.path(); }, 5, false, "Is a directory", ""},
        // Without a writer, opening a FIFO would wait for ever.
        {"a FIFO",
         [](const Folder& f) {
             ::mkfifo((f / "p").c_str(), 0644);
             return f / "p";
         },
         5, false, "not a regular file", ""},
        // Would read without end.
        {"an endless device", [](const Folder&) { return std::string("/dev/zero"); }, 5, false,
         "not a regular file", ""},
        {"missing file", [](const Folder& f) { return f / "none"; }, 5, false, "No such file or directory",
         ""},
        {"empty name", [](const Folder&) { return std::string(); }, 5, false, "no file name", ""},
    };
    for (const Case& c : table) {
        Folder f;
        const std::string path = c.prepare(f);
        std::string bytes = "untouched", error;
        EXPECT_EQ(ReadRegularFile(path, c.limit, &bytes, &error), c.ok) << c.name << ": " << error;
        EXPECT_EQ(bytes, c.ok ? c.bytes : "untouched") << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// A file the user may not read is refused with the system's reason.
TEST(ReadRegularFile, UnreadableFileOfAnOrdinaryUser) {
    Folder f;
    Put(f / "secret", "x", 0600);
    const auto a = AsNobody([&] {
        std::string bytes, error;
        return !ReadRegularFile(f / "secret", 10, &bytes, &error) &&
               error.find("Permission denied") != std::string::npos;
    });
    if (!a) GTEST_SKIP() << "this process cannot run a child as another user";
    EXPECT_TRUE(*a);
}
