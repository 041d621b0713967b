#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The calls between the back end and its page script (page/ui.js). Every
// element the back end makes is known to the script by a number; texts cross
// as UTF-8. Calls marked "waits" suspend the program until the page answers
// (Asyncify), while the page goes on painting.

namespace ui::web::bridge {

// What an element is on the page.
enum class ElementKind {
    Form = 0,
    Panel,
    GroupBox,
    Button,
    ToolButton,
    StaticText,
    Edit,
    Memo,
    MenuBar,
    Menu,
    MenuItem,
    // The text of a painted caption, for screen readers only.
    SpokenText,
};

// Waits until the page's faces are loaded.
void ready();

void make(int id, int parent, ElementKind kind);
void setBounds(int id, int left, int top, int width, int height);
void setText(int id, std::string_view text);
void setAccessKey(int id, std::string_view shortcut);
void setFont(
    int id, std::string_view family, int pixels, bool bold, bool italic, std::string_view color);
void setBackground(int id, std::string_view color);
void setEnabled(int id, bool on);
void setVisible(int id, bool on);
void setHint(int id, std::string_view hint);
void setAccessibleName(int id, std::string_view name, std::string_view description);
void setAnnounced(int id, bool on);
void setFocusable(int id, bool on);
void setReadOnly(int id, bool on);
void focus(int id);
int focusedElement();

// A canvas over the element's client area, `width` x `height` pixels of the
// page placed `shift` device pixels right and down of the client origin's
// left and top; returns the device pixels per page pixel.
double makeCanvas(int id, int width, int height, double shiftX, double shiftY);
double devicePixelRatio();
void viewportSize(int& width, int& height);
void setPageSize(int width, int height, int menuHeight);

// Drawing on the canvas of element `id`, in page pixels unless said.
void beginPaint(int id);
void endPaint(int id);
void fillRect(int id, double x, double y, double w, double h, std::string_view color);
void fillDeviceRect(int id, double x, double y, double w, double h, std::string_view color);
void strokeLine(
    int id, double x1, double y1, double x2, double y2, double width, std::string_view color);
void strokeRect(int id, double l, double t, double r, double b, double width,
    std::string_view color, std::string_view fill);
void polygon(int id, const std::vector<double>& points, double width, std::string_view color,
    std::string_view fill);
void ellipse(int id, double l, double t, double r, double b, double width, std::string_view color,
    std::string_view fill);
void text(
    int id, int x, int y, std::string_view font, std::string_view color, std::string_view text);
void pushClip(int id, int x, int y, int w, int h);
void popClip(int id);

// The accessible grid over a canvas: rows x columns cells.
void makeGrid(int id, int rows, int columns, double cellLeft, double cellTop, double pitchX,
    double pitchY, double cellWidth, double cellHeight);
void setCell(int id, int index, std::string_view name, std::string_view state, bool disabled);
void setGridCursor(int id, int index, int left, int top, int width, int height, bool shown);

// Input, in the order given. Waits.
struct Event {
    enum Kind {
        None = 0,
        Click = 1,
        MouseDown = 2,
        Key = 3,
        Resize = 4,
        MenuOpened = 5,
        FocusIn = 6,
        // A file dropped on the page, kept for the next open dialog.
        FileDropped = 7,
        // A key in the open menu of title `id`, item `x` highlighted (-1
        // for none), for ui's menu rule.
        MenuKey = 8,
    };
    Kind kind = None;
    int id = 0;
    int x = 0;
    int y = 0;
    int button = 0;
    int modifiers = 0; // 1 Shift, 2 Ctrl, 4 Alt, 8 Meta
    int key = 0; // ui::Key
    int character = 0;
    bool keypad = false;
    bool repeat = false;
    bool keyboard = false; // a click from the keyboard
};
Event nextEvent();
// The dropped file is no longer the next open dialog's answer.
void forgetDroppedFile();
// Opens menu `id` of the menu bar, its first item chosen.
void openMenu(int id);
// Highlights item `index` of the open menu of title `id`.
void highlightMenuItem(int id, int index);
// Closes the menus and gives the focus back to where it was.
void closeMenus();

// A modal box; the index of the button that answered. Waits.
std::size_t box(std::string_view title, std::string_view text, bool question,
    const std::vector<std::string>& buttons, std::size_t defaultButton, std::size_t cancelButton);
// A file to open; the name it is kept under, none when cancelled. Waits.
std::optional<std::string> pickFileToOpen(std::string_view accept);
// A name to save under: the browser's own picker where it has one, else
// the page's small dialog. Waits.
std::optional<std::string> pickFileToSave(std::string_view title, std::string_view offered,
    std::string_view label, std::string_view ok, std::string_view cancel, std::string_view accept);
bool fileKnown(std::string_view name);
// At most maxBytes; none when the file cannot be read. Waits.
std::optional<std::string> readFile(std::string_view name, std::size_t maxBytes);
// False when it cannot be written. Waits.
bool writeFile(std::string_view name, const std::string& bytes);

// The page once the window is closed, with a way to start again.
void showClosed(std::string_view text, std::string_view again);

} // namespace ui::web::bridge
