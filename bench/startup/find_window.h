/*
 * Walks an X window tree depth first, testing each window before its children, and stops at the
 * first viewable one whose title matches.
 */
#pragma once

#include <X11/Xlib.h>
#include <cstring>

// The first mapped window below w (w included) with this exact title, or 0.
inline Window findWindow(Display* dpy, Window w, const char* title)
{
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
        const bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match) {
            // A title match that is not viewable does not end the search; its children are still
            // tried.
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable)
                return w;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i)
            found = findWindow(dpy, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}
