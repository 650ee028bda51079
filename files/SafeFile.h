// Files on the local file system, read with limits and written whole or not at all.
//
// Reading takes only a regular file (a folder, a FIFO or a device is refused without waiting on
// it) and at most a stated number of bytes, so that a wrong file cannot hang the program or fill
// its memory.
//
// Writing puts the bytes into a temporary file in the target's own folder, checks every write,
// the flush to the disk and the close, and only then renames it over the target. A symbolic link
// is followed to the file it names, which is replaced and the link kept; an existing file keeps
// its permission bits; a file the user may not write, a folder or a device is refused. On any
// failure the temporary file is removed and the target is exactly as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelvane::files {

// False with *error ("PATH: reason") when the file is not a regular file, cannot be opened or read,
// or holds more than maxBytes bytes; *bytes is then left as it was.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* error);

// Reads an open descriptor (standard input, a pipe) to its end, at most maxBytes bytes. False with
// *error ("NAME: reason") on a read error or more bytes than that; *bytes is then left as it was.
bool ReadToEnd(int fd, const std::string& name, size_t maxBytes, std::string* bytes, std::string* error);

// False with *error ("PATH: reason") when the file could not be replaced; the old file (or no file)
// is then left in place. *code (when given) then holds the system's error number of the step that
// failed, or 0 where the path was refused for what it names (no name, not a regular file).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         int* code = nullptr);

// The file a path names once symbolic links are followed (the path itself when it is no link, or
// the missing file a dangling link names). False with *error on a loop of links.
bool FollowLinks(const std::string& path, std::string* target, std::string* error);

} // namespace quelvane::files
