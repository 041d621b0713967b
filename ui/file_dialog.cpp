/*
 * Passes file dialogs and yes-or-no questions to the running application's desktop and returns its
 * answer unchanged.
 */
#include "ui/file_dialog.h"

#include "ui/application.h"

namespace ui {

bool FileDialog::execute()
{
    return Application::instance().desktop().runFileDialog(*this);
}

bool confirm(const std::string& text)
{
    return Application::instance().desktop().confirm(text);
}

} // namespace ui
