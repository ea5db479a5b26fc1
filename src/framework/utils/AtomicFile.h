#pragma once
// The two steps of writing a cache file so that a reader never sees half
// of it: write the whole file under a temporary name, then move it onto
// its name only when nothing is there yet. Both throw std::system_error
// with the file's path in the message.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace AtomicFile {

/// Throws std::system_error for errno with `what` as its message.
[[noreturn]] void throwErrno(const std::string& what);
/// Writes the whole of `bytes` to `file`, created or truncated; with `sync` the bytes reach the disk before it returns.
void writeFile(const std::string& file, std::span<const std::uint8_t> bytes, bool sync);
/// Writes a text the same way, without syncing.
void writeFile(const std::string& file, std::string_view text);
/// Renames `from` to `to` only when `to` does not exist (rename(2) would replace it); throws when `to` exists.
void moveWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace AtomicFile
