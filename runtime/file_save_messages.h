#pragma once

#include <string>

// What a save tells the player when it fails, the same words on every system
// (docs/saving.md lists them). Each throws FileError.
namespace runtime::saving {

// The file is as it was.
[[noreturn]] void cannotCreate(const std::string& path);
// Another program holds the file open without sharing it; the file is as
// it was.
[[noreturn]] void inUse(const std::string& path);
// Another save held the lock for the whole wait; the file is as it was.
[[noreturn]] void busy(const std::string& path);
// Writing in place failed after it had begun; copy is where the game this
// save replaced lies, or with beforeInterrupted, where the game lies that an
// interrupted save had replaced (the file was torn already).
[[noreturn]] void incomplete(
    const std::string& path, const std::string& copy, bool beforeInterrupted);
// Opening a file whose last save in place was interrupted; copy holds the
// game from before.
[[noreturn]] void interrupted(const std::string& path, const std::string& copy);
// All written, but a sync failed.
[[noreturn]] void notSafe(const std::string& path);

} // namespace runtime::saving
