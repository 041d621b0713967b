#pragma once

namespace ui {

// Anything a form owns and releases with itself: controls, menus, dialogs.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
};

} // namespace ui
