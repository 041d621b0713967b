/*
 * Gives a test a unique folder under the system's temporary path and handles whole files as raw
 * bytes, so a test can compare a folder's contents before and after an action.
 */
#include "tests/support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdlib.h>

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir()
{
#ifdef _WIN32
    // No mkdtemp: a folder that did not exist before is ours.
    for (unsigned n = unsigned(std::random_device {}());; ++n) {
        path_ = fs::temp_directory_path() / ("tovrandel-test-" + std::to_string(n));
        // The result is false for an existing folder, and the next number is tried. A real failure
        // throws, so the loop cannot run for ever on it.
        if (fs::create_directory(path_))
            break;
    }
#else
    std::string pattern = (fs::temp_directory_path() / "tovrandel-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
#endif
}

TempDir::~TempDir()
{
    // Folders a test made read-only must be writable again to go.
    std::error_code ec;
    // The iterator hands out a directory before it descends into it, so the rights added here come
    // in time. The error code overloads keep exceptions from leaving the destructor.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec))
        if (entry.is_directory(ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::map<std::string, std::string> TempDir::contents() const
{
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
        const std::string name = fs::relative(entry.path(), path_).string();
        // Opening a FIFO for reading could block, so only regular files are read.
        out[name] = entry.is_regular_file() ? readBytes(entry.path().string()) : "";
    }
    return out;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace testing_support
