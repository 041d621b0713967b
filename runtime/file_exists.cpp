/*
 * Queries the path's attributes without opening the file, and answers false when the query fails
 * for whatever reason.
 */
#include "runtime/file_exists.h"

#ifdef _WIN32
#include "runtime/win32_file.h"
#else
#include <sys/stat.h>
#endif

namespace runtime {

bool fileExists(const std::string& path)
{
#ifdef _WIN32
    std::wstring wide;
    if (path.empty() || !win32::toSystemPath(path, wide))
        return false;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat st { };
    // stat follows symbolic links, so a link whose target is gone counts as absent.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}

} // namespace runtime
