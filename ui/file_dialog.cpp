#include "ui/file_dialog.h"

#include "runtime/file_exists.h"
#include "ui/application.h"
#include "ui/default_extension.h"

namespace ui {

bool FileDialog::execute()
{
    if (!Application::instance().desktop().runFileDialog(*this))
        return false;
    // A name that opens as typed is kept, so a file saved without the
    // extension can still be opened by its name.
    if (!(mode_ == Mode::Open && runtime::fileExists(fileName_)))
        fileName_ = withDefaultExtension(fileName_, defaultExt_);
    return true;
}

bool confirm(const std::string& text)
{
    return Application::instance().desktop().confirm(text);
}

} // namespace ui
