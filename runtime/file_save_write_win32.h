#pragma once

// Windows only: writing a save's new file, the temporary file it goes into
// first, and the flushes that put both on disk.

#include "runtime/win32_file.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime::saving {

// All of bytes at the file's position; written, when given, counts what
// went in.
bool writeAll(HANDLE file, std::string_view bytes, std::size_t* written = nullptr);

// The game's bytes into the file being saved, and its flush, where tests may
// make the disk fail (win32::setSaveFaultsForTesting); copies kept aside are
// written with writeAll itself.
bool writeGame(HANDLE file, std::string_view bytes, std::size_t* written = nullptr);
bool flushGame(HANDLE file);

bool seek(HANDLE file, std::uint64_t offset);
// The file's end set at size, longer or shorter.
bool cutAt(HANDLE file, std::uint64_t size);

// What the temporary files of a save add to the name of the file they
// stand for, before six letters; a save killed meanwhile leaves them.
constexpr std::wstring_view kTemporaryMark = L".tovrandel-";
// How much shorter than the system's limit of 255 a copy's name stays, so
// that its temporary file's name fits too.
constexpr std::size_t kTemporaryMarkLength = 17;

// A new file beside the target under a name nothing else has, open for
// writing and shared, so that it can be moved into place while it is
// held: held, it is no save's leftover (removeAbandoned opens it with no
// sharing, which fails then).
win32::Handle makeTemporary(const std::wstring& target, std::wstring& tempPath);

// The temporary files of target (target + kTemporaryMark + six letters)
// that no running save holds.
void removeAbandoned(const std::wstring& target);

} // namespace runtime::saving
