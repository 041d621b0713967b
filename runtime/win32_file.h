#pragma once

// Windows only: what the saving and the reading of files share there.

#include <string>
#include <windows.h>

namespace runtime::win32 {

// A handle that is closed on every way out.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h)
        : h_(h)
    {
    }
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept
        : h_(other.h_)
    {
        other.h_ = INVALID_HANDLE_VALUE;
    }
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            close();
            h_ = other.h_;
            other.h_ = INVALID_HANDLE_VALUE;
        }
        return *this;
    }
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE release()
    {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    void close()
    {
        if (valid())
            ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// The game's paths are UTF-8; Windows takes UTF-16. False for text that is
// no UTF-8, which names no file.
bool toWide(const std::string& utf8, std::wstring& wide);
std::string toUtf8(const std::wstring& wide);
// A path for the system's file calls: toWide, and where the path is near
// MAX_PATH or past it, made absolute with the "\\?\" prefix, which
// lifts that limit (a name beside it, such as a temporary one, stays under
// the prefix too).
bool toSystemPath(const std::string& utf8, std::wstring& wide);

// Whether a call failed because another program holds the file open
// without sharing it, or holds a lock on it.
inline bool inUse(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// The lock by which one program at a time saves a file and nobody reads it
// meanwhile. It lies far past any file's end, so programs that know nothing
// of it still read and write the file itself.
enum class Lock { Held, Busy, Unsupported };
// Waits about two seconds for a lock held elsewhere; Unsupported where the
// file system keeps no locks, which then cannot guard the file.
Lock lockFile(HANDLE file, bool exclusive);
void unlockFile(HANDLE file);

// Whether two handles name the same file.
bool sameFile(HANDLE a, HANDLE b);

// Tests make the disk fail while a save writes the game: its writes after
// writeLimit bytes (none when negative) and its syncs; or slow, writing
// 512 bytes at a time with a pause of slowWriteMs after each.
struct SaveFaults {
    long long writeLimit = -1;
    bool flushFails = false;
    unsigned slowWriteMs = 0;
};
void setSaveFaultsForTesting(const SaveFaults& faults);

} // namespace runtime::win32
