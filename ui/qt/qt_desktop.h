#pragma once

#include "ui/desktop.h"

#include <QString>
#include <memory>
#include <string>

class QApplication;
class QTranslator;
class QWidget;

namespace ui::qt {

// The real desktop: Qt's application object, its event loop, and Qt's own
// dialogs and boxes showing what the component layer decided, in the
// language of the application's texts (ui::Application::texts, which must be
// set before the desktop is made).
class QtDesktop : public ui::Desktop {
public:
    // How the desktop knows the program and its windows: the name it says it
    // by, the class half of their WM_CLASS (a menu entry's StartupWMClass),
    // the menu entry's file name without ".desktop" (which Wayland
    // compositors match windows to), and a folder of the program's own Qt
    // resources holding the window icon, one PNG picture per size (none if
    // empty).
    struct Identity {
        std::string name;
        std::string className;
        std::string desktopFileName;
        std::string iconFolder;
    };

    // Creates the QApplication unless one exists already. argc must outlive
    // the desktop.
    QtDesktop(int& argc, char** argv, const Identity& identity = {});
    ~QtDesktop() override;

    void runEventLoop(ui::Form& mainForm) override;
    void quit() override;

protected:
    ui::FileDialogOutcome showFileDialog(const ui::FileDialogRequest& request) override;
    std::size_t showBox(const ui::BoxDescription& box) override;

private:
    void setIdentity(const Identity& identity);
    QWidget* dialogParent() const;

    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QTranslator> translator_;
    bool translationsLoaded_ = false;
};

} // namespace ui::qt
