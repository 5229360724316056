// Whole-file writes that neither a crash, a full disk, a planted link nor another process writing the
// same file can turn into a damaged file or a write somewhere else.
//
// A write goes to a temp file of its own ("<path>.tmp-<pid>-<n>", created exclusively and without
// following links), is synced, renamed over the file and the directory is synced. A failure at any step
// removes the temp file and leaves the previous complete file. Something that is not a plain file of our
// own where the file should be (a symbolic link, a hard link, a directory, a device) is moved aside with
// a log line, never written through.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// The steps of a write, for the crash hook below.
enum class WriteStep { WriteTemp = 1, SyncTemp, RenameOver, SyncDirectory };

// Writes bytes as the whole new content of path. what names the file in log lines ("the settings").
// faultStep > 0 stops after that step as if the process had died there: the files stay exactly as
// that step left them and the write returns false. False (after one log line) when it failed.
bool writeFileSafely(const std::string& path, std::string_view bytes, const char* what, int faultStep = 0);

// When path holds something other than a plain file of our own or a directory (a symbolic link, a
// second name of another file, a pipe, a device), moves it to "<path>.moved-<n>" with a log line and returns
// true; the caller then treats the file as absent. False when path is absent or a plain file.
bool moveAsideUnlessOwnFile(const std::string& path);

// Moves path to the first "<path><suffix><n>" not taken (an earlier one is never replaced); the new
// name, or empty when it could not be moved.
std::string moveAside(const std::string& path, const char* suffix);

// Removes the temp files of writes to path that a dead process left behind, and this process's own (a
// reload at start-up: nothing of ours is being written); those of other live processes are theirs to
// rename. Each write also removes those of dead processes first.
void removeStaleTempFiles(const std::string& path);

// Makes every write fail with ENOSPC once this many bytes of the current file were written, as on a
// full disk; 0 turns it off. For tests on machines where no small filesystem can be mounted.
void setWriteLimitForTesting(size_t bytes);

} // namespace eng
