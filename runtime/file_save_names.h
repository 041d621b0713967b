#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the copies kept aside and the records of saves in place are called
// and hold, the same on every system.
namespace runtime::saving {

// FNV-1a over the bytes: enough to tell a whole game from a torn one, and
// to keep the names of two files' copies apart.
struct Hasher {
    std::uint64_t value = 14695981039346656037u;
    void add(std::string_view bytes)
    {
        for (const char c : bytes)
            value = (value ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
};
std::uint64_t hashOf(std::string_view bytes);

// The copy beside a file: "<name>.sicherung", or where that passes the
// name limit (maxBytes), the name shortened and a hash of the whole name
// added, so that two long names never meet.
std::string copyNameBeside(std::string_view name, std::size_t maxBytes);
// The copy in the state folder, one for each file: a readable part of its
// name and a hash of its full path and identity.
std::string copyNameInState(std::string_view name, std::string_view fullPath,
    std::string_view identity, std::size_t maxBytes);

// What a record of a save in place is found by: the file's identity
// (device and inode, volume and file index), as text.
std::string recordName(std::string_view identity);
constexpr std::string_view kRecordStart = "unterbrochen-";

// A record of a save in place: the file, the whole copy of the game it held
// before, and the size and hash of that game and of the one being written.
// As long as the record is there, the file may be torn, unless it holds one
// of the two.
struct Record {
    std::string file;
    std::string copy;
    std::uint64_t oldSize = 0;
    std::uint64_t oldHash = 0;
    std::uint64_t newSize = 0;
    std::uint64_t newHash = 0;

    // Records are found by the file's identity, which a file made after
    // the recorded one was deleted may take over: a record is this file's
    // when it names the file's own path, or the file has several names (and
    // was perhaps opened by another).
    bool isOf(std::string_view path, std::uint64_t links) const
    {
        return path == file || links > 1;
    }

    bool whole(std::uint64_t size, std::uint64_t hash) const
    {
        return (size == oldSize && hash == oldHash) || (size == newSize && hash == newHash);
    }
};
std::string recordText(const Record& record);
// False for anything that is no whole record.
bool parseRecord(std::string_view text, Record& record);

} // namespace runtime::saving
