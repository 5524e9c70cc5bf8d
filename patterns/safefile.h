// Writing a whole file safely (POSIX): the one policy behind every file the
// program saves.
#pragma once

#include <string>
#include <string_view>

struct WriteOutcome {
    int error = 0;        // 0, or the system's error number
    bool created = false; // the file (or its temporary) was opened: a later
                          // error is a failure to write, not to create
};

// Writes `bytes` to `path`.
// - A symbolic link is followed (a dangling one too): the file it names is
//   written and the link stays.
// - A folder is refused with EISDIR.
// - A regular file is written only where this user may write that file
//   itself; the bytes go to a temporary file beside it (mode kept), flushed to
//   disk, then renamed over it, so a failure leaves the old file as it was.
//   A missing file is created the same way with the usual mode (0666 less
//   the umask).
// - Anything else (a device, a named pipe) is written in place, opened
//   without blocking: a pipe with no reader fails with ENXIO, and a writer
//   that stays stuck for seconds fails with EAGAIN.
WriteOutcome WriteWholeFile(const std::string &path, std::string_view bytes);

// The folder part of `path` ("." when there is none).
std::string ParentFolder(const std::string &path);
