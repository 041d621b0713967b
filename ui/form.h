#pragma once

#include "ui/control.h"
#include "ui/zoom.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

class MainMenu;

// A top-level window. It owns every component made through make() and
// releases them with itself, last made first.
class Form : public Control {
public:
    Form()
        : Control(nullptr)
    {
    }
    ControlKind kind() const override { return ControlKind::Form; }
    ~Form() override;

    template <class T, class... Args> T* make(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        components_.push_back(std::move(owned));
        return raw;
    }

    // The client area, below the menu bar.
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    void setClientSize(int w, int h) { clientWidth_ = w, clientHeight_ = h; }

    // The steps a back end may zoom the window by; its layout's own size only
    // unless the application gives more.
    const ZoomRange& zoomRange() const { return zoomRange_; }
    void setZoomRange(const ZoomRange& range) { zoomRange_ = range; }

    MainMenu* menu() const { return menu_; }
    void setMenu(MainMenu* m) { menu_ = m; }

    std::function<void(Control* sender)> onCreate;
    // Runs the creation handler once the stored layout is applied.
    void created();

    // Closes the window; closing the main form ends the application.
    void close();
    bool isClosed() const { return closed_; }

private:
    std::vector<std::unique_ptr<Component>> components_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    MainMenu* menu_ = nullptr;
    ZoomRange zoomRange_;
    bool closed_ = false;
};

} // namespace ui
