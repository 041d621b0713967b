#include "runtime/file_exists.h"

#include <sys/stat.h>

namespace runtime {

bool fileExists(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace runtime
