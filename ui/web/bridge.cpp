/*
 * Carries calls from C++ into the page's script and brings the answers back. Each js_ function
 * holds a small JavaScript body that turns pointers into strings or array views and calls TovUi,
 * and the functions in ui::web::bridge wrap these in C++ types. A text for a call that returns at
 * once crosses as a pointer and a byte count, so a string_view needs no copy first; the calls that
 * wait, and showClosed, take zero-terminated texts, which z prepares. Memory the script allocates
 * for an answer passes to C++, which frees it in taken or readFile.
 */
#include "ui/web/bridge.h"

#include <cstdlib>
#include <emscripten.h>

// The script's side of every call is in page/ui.js, as TovUi.<name>.

namespace {

// clang-format off
EM_ASYNC_JS(void, js_ready, (), { await TovUi.ready(); });
// The kind crosses as the bare number of its ElementKind enumerator, so reordering that enum
// changes what the script is told.
EM_JS(void, js_make, (int id, int parent, int kind), { TovUi.make(id, parent, kind); });
EM_JS(void, js_bounds, (int id, int l, int t, int w, int h), { TovUi.bounds(id, l, t, w, h); });
// UTF8ToString reads at most n bytes, so the text needs no terminator, but it stops early at a
// zero byte. The same holds for every text passed with a count below.
EM_JS(void, js_text, (int id, const char* s, int n), { TovUi.text(id, UTF8ToString(s, n)); });
EM_JS(void, js_access_key, (int id, const char* s, int n),
    { TovUi.accessKey(id, UTF8ToString(s, n)); });
EM_JS(void, js_font, (int id, const char* f, int fn, int px, int bold, int italic, const char* c, int cn),
    { TovUi.font(id, UTF8ToString(f, fn), px, bold, italic, UTF8ToString(c, cn)); });
EM_JS(void, js_background, (int id, const char* c, int n),
    { TovUi.background(id, UTF8ToString(c, n)); });
EM_JS(void, js_enabled, (int id, int on), { TovUi.enabled(id, on); });
EM_JS(void, js_visible, (int id, int on), { TovUi.visible(id, on); });
EM_JS(void, js_hint, (int id, const char* s, int n), { TovUi.hint(id, UTF8ToString(s, n)); });
EM_JS(void, js_accessible, (int id, const char* s, int n, const char* d, int dn),
    { TovUi.accessible(id, UTF8ToString(s, n), UTF8ToString(d, dn)); });
EM_JS(void, js_announced, (int id, int on), { TovUi.announced(id, on); });
EM_JS(void, js_focusable, (int id, int on), { TovUi.focusable(id, on); });
EM_JS(void, js_read_only, (int id, int on), { TovUi.readOnly(id, on); });
EM_JS(void, js_focus, (int id), { TovUi.focus(id); });
EM_JS(int, js_focused, (), { return TovUi.focused(); });
// The answer is the scale that the caller keeps for painting, so it has to come back from the same
// call that makes the canvas.
EM_JS(double, js_make_canvas, (int id, int w, int h, double sx, double sy),
    { return TovUi.makeCanvas(id, w, h, sx, sy); });
EM_JS(double, js_dpr, (), { return TovUi.dpr(); });
EM_JS(int, js_viewport_width, (), { return TovUi.viewportWidth(); });
EM_JS(int, js_viewport_height, (), { return TovUi.viewportHeight(); });
EM_JS(void, js_page_size, (int w, int h, int m), { TovUi.pageSize(w, h, m); });
EM_JS(void, js_begin, (int id), { TovUi.beginPaint(id); });
EM_JS(void, js_end, (int id), { TovUi.endPaint(id); });
// `device` is 0 for page pixels and 1 for device pixels; fillRect and fillDeviceRect share this
// one entry.
EM_JS(void, js_fill, (int id, double x, double y, double w, double h, const char* c, int n, int device),
    { TovUi.fill(id, x, y, w, h, UTF8ToString(c, n), device); });
EM_JS(void, js_line, (int id, double x1, double y1, double x2, double y2, double w, const char* c, int n),
    { TovUi.line(id, x1, y1, x2, y2, w, UTF8ToString(c, n)); });
EM_JS(void, js_rect, (int id, double l, double t, double r, double b, double w, const char* c, int n,
        const char* f, int fn),
    { TovUi.rect(id, l, t, r, b, w, UTF8ToString(c, n), UTF8ToString(f, fn)); });
// The byte address is shifted by 3 to index 8-byte doubles, and count is the number of doubles,
// twice the number of points. subarray gives a view of the program's memory and not a copy, so the
// script can rely on it only during the call.
EM_JS(void, js_polygon, (int id, const double* p, int count, double w, const char* c, int n,
        const char* f, int fn),
    { TovUi.polygon(id, HEAPF64.subarray(p >> 3, (p >> 3) + count), w, UTF8ToString(c, n),
        UTF8ToString(f, fn)); });
EM_JS(void, js_ellipse, (int id, double l, double t, double r, double b, double w, const char* c,
        int n, const char* f, int fn),
    { TovUi.ellipse(id, l, t, r, b, w, UTF8ToString(c, n), UTF8ToString(f, fn)); });
EM_JS(void, js_draw_text, (int id, int x, int y, const char* f, int fn, const char* c, int cn,
        const char* s, int n),
    { TovUi.drawText(id, x, y, UTF8ToString(f, fn), UTF8ToString(c, cn), UTF8ToString(s, n)); });
EM_JS(void, js_push_clip, (int id, int x, int y, int w, int h), { TovUi.pushClip(id, x, y, w, h); });
EM_JS(void, js_pop_clip, (int id), { TovUi.popClip(id); });
EM_JS(void, js_make_grid, (int id, int rows, int columns, double l, double t, double px, double py,
        double w, double h),
    { TovUi.makeGrid(id, rows, columns, l, t, px, py, w, h); });
EM_JS(void, js_cell, (int id, int index, const char* s, int n, const char* st, int sn, int disabled),
    { TovUi.cell(id, index, UTF8ToString(s, n), UTF8ToString(st, sn), disabled); });
EM_JS(void, js_grid_cursor, (int id, int index, int l, int t, int w, int h, int shown),
    { TovUi.gridCursor(id, index, l, t, w, h, shown); });
// Copies the whole array the script answers with to `out`, with no check on its length: the array
// there must have room for every number of an event.
EM_ASYNC_JS(void, js_next_event, (int* out), {
    const e = await TovUi.nextEvent();
    HEAP32.set(e, out >> 2);
});
EM_JS(void, js_open_menu, (int id), { TovUi.openMenu(id); });
EM_JS(void, js_highlight_menu_item, (int id, int index), { TovUi.highlightMenuItem(id, index); });
EM_JS(void, js_close_menus, (), { TovUi.closeMenus(); });
EM_JS(void, js_forget_drop, (), { TovUi.forgetDroppedFile(); });
// The labels arrive as one string and are split at line breaks, so a label must not contain one.
// The answer is an index into that split list.
EM_ASYNC_JS(int, js_box, (const char* title, const char* text, int question, const char* buttons,
        int defaultButton, int cancelButton), {
    return await TovUi.box(UTF8ToString(title), UTF8ToString(text), question,
        UTF8ToString(buttons).split("\n"), defaultButton, cancelButton);
});
// The name is put on the program's heap by newString, and the caller owns it from then on. A null
// pointer is read by taken as no name.
EM_ASYNC_JS(char*, js_pick_open, (const char* accept), {
    const name = await TovUi.pickFileToOpen(UTF8ToString(accept));
    return TovUi.newString(name);
});
EM_ASYNC_JS(char*, js_pick_save, (const char* title, const char* offered, const char* label,
        const char* ok, const char* cancel, const char* accept), {
    const name = await TovUi.pickFileToSave(UTF8ToString(title), UTF8ToString(offered),
        UTF8ToString(label), UTF8ToString(ok), UTF8ToString(cancel), UTF8ToString(accept));
    return TovUi.newString(name);
});
EM_JS(int, js_file_known, (const char* s, int n), { return TovUi.fileKnown(UTF8ToString(s, n)); });
// The result has two parts: the bytes as the return value and their count through `length`, with
// -1 for a file that could not be read. One byte more than needed is allocated, so an empty file
// does not ask for a block of size zero. The caller frees the block.
EM_ASYNC_JS(char*, js_read_file, (const char* name, double maxBytes, int* length), {
    const bytes = await TovUi.readFile(UTF8ToString(name), maxBytes);
    if (bytes === null) {
        HEAP32[length >> 2] = -1;
        return 0;
    }
    const p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAP32[length >> 2] = bytes.length;
    return p;
});
// slice copies the bytes before the wait begins, so the script works on its own copy whatever
// happens to the program's memory meanwhile.
EM_ASYNC_JS(int, js_write_file, (const char* name, const char* bytes, int length), {
    const copy = HEAPU8.slice(bytes, bytes + length);
    return await TovUi.writeFile(UTF8ToString(name), copy);
});
EM_JS(void, js_show_closed, (const char* t, const char* a),
    { TovUi.showClosed(UTF8ToString(t), UTF8ToString(a)); });
// clang-format on

std::string z(std::string_view s)
{
    // A string_view need not end in a zero byte, which the calls without a count depend on. As a
    // temporary in the call, the copy lives until the whole expression ends, and so through the
    // wait.
    return std::string(s);
}

// Takes over a string allocated by the script: copies it, frees the original and returns the copy.
// Null becomes nullopt, while an empty string stays a value. The pointer must not be used again
// afterwards.
std::optional<std::string> taken(char* p)
{
    if (!p)
        return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

} // namespace

namespace ui::web::bridge {

void ready()
{
    js_ready();
}

void make(int id, int parent, ElementKind kind)
{
    js_make(id, parent, int(kind));
}
void setBounds(int id, int left, int top, int width, int height)
{
    js_bounds(id, left, top, width, height);
}
void setText(int id, std::string_view s)
{
    js_text(id, s.data(), int(s.size()));
}
void setAccessKey(int id, std::string_view s)
{
    js_access_key(id, s.data(), int(s.size()));
}
void setFont(
    int id, std::string_view family, int pixels, bool bold, bool italic, std::string_view color)
{
    js_font(id, family.data(), int(family.size()), pixels, bold, italic, color.data(),
        int(color.size()));
}
void setBackground(int id, std::string_view color)
{
    js_background(id, color.data(), int(color.size()));
}
void setEnabled(int id, bool on)
{
    js_enabled(id, on);
}
void setVisible(int id, bool on)
{
    js_visible(id, on);
}
void setHint(int id, std::string_view s)
{
    js_hint(id, s.data(), int(s.size()));
}
void setAccessibleName(int id, std::string_view name, std::string_view description)
{
    js_accessible(id, name.data(), int(name.size()), description.data(), int(description.size()));
}
void setAnnounced(int id, bool on)
{
    js_announced(id, on);
}
void setFocusable(int id, bool on)
{
    js_focusable(id, on);
}
void setReadOnly(int id, bool on)
{
    js_read_only(id, on);
}
void focus(int id)
{
    js_focus(id);
}
int focusedElement()
{
    return js_focused();
}
double makeCanvas(int id, int width, int height, double shiftX, double shiftY)
{
    return js_make_canvas(id, width, height, shiftX, shiftY);
}
double devicePixelRatio()
{
    return js_dpr();
}
void viewportSize(int& width, int& height)
{
    // Width and height come from two separate calls; both return at once, so the program does not
    // wait between them.
    width = js_viewport_width();
    height = js_viewport_height();
}
void setPageSize(int width, int height, int menuHeight)
{
    js_page_size(width, height, menuHeight);
}
void beginPaint(int id)
{
    js_begin(id);
}
void endPaint(int id)
{
    js_end(id);
}
void fillRect(int id, double x, double y, double w, double h, std::string_view c)
{
    js_fill(id, x, y, w, h, c.data(), int(c.size()), 0);
}
void fillDeviceRect(int id, double x, double y, double w, double h, std::string_view c)
{
    js_fill(id, x, y, w, h, c.data(), int(c.size()), 1);
}
void strokeLine(
    int id, double x1, double y1, double x2, double y2, double width, std::string_view c)
{
    js_line(id, x1, y1, x2, y2, width, c.data(), int(c.size()));
}
void strokeRect(int id, double l, double t, double r, double b, double width, std::string_view c,
    std::string_view fill)
{
    // An empty `fill` is how CanvasPainter::drawRect passes on that it was given no fill colour.
    js_rect(id, l, t, r, b, width, c.data(), int(c.size()), fill.data(), int(fill.size()));
}
void polygon(int id, const std::vector<double>& points, double width, std::string_view c,
    std::string_view fill)
{
    // The size passed is that of the flat list: a triangle has 3 points and so crosses as 6.
    js_polygon(id, points.data(), int(points.size()), width, c.data(), int(c.size()), fill.data(),
        int(fill.size()));
}
void ellipse(int id, double l, double t, double r, double b, double width, std::string_view c,
    std::string_view fill)
{
    js_ellipse(id, l, t, r, b, width, c.data(), int(c.size()), fill.data(), int(fill.size()));
}
void text(int id, int x, int y, std::string_view font, std::string_view color, std::string_view s)
{
    js_draw_text(id, x, y, font.data(), int(font.size()), color.data(), int(color.size()), s.data(),
        int(s.size()));
}
void pushClip(int id, int x, int y, int w, int h)
{
    js_push_clip(id, x, y, w, h);
}
void popClip(int id)
{
    js_pop_clip(id);
}
void makeGrid(int id, int rows, int columns, double cellLeft, double cellTop, double pitchX,
    double pitchY, double cellWidth, double cellHeight)
{
    js_make_grid(id, rows, columns, cellLeft, cellTop, pitchX, pitchY, cellWidth, cellHeight);
}
void setCell(int id, int index, std::string_view name, std::string_view state, bool disabled)
{
    js_cell(id, index, name.data(), int(name.size()), state.data(), int(state.size()), disabled);
}
void setGridCursor(int id, int index, int left, int top, int width, int height, bool shown)
{
    js_grid_cursor(id, index, left, top, width, height, shown);
}

Event nextEvent()
{
    // The slots are a fixed order agreed with the script: kind, id, x, y, button, modifiers, key,
    // character, keypad, repeat, keyboard. A new field needs a new slot on both sides and a larger
    // array here. Slots the script leaves out stay 0.
    int raw[11] = {};
    js_next_event(raw);
    Event e;
    // The number is cast without a range check; Page::handle has no default case, so a kind it
    // does not list leads to no action there.
    e.kind = Event::Kind(raw[0]);
    e.id = raw[1];
    e.x = raw[2];
    e.y = raw[3];
    e.button = raw[4];
    e.modifiers = raw[5];
    e.key = raw[6];
    e.character = raw[7];
    e.keypad = raw[8] != 0;
    e.repeat = raw[9] != 0;
    e.keyboard = raw[10] != 0;
    return e;
}

void forgetDroppedFile()
{
    js_forget_drop();
}

void openMenu(int id)
{
    js_open_menu(id);
}

void highlightMenuItem(int id, int index)
{
    js_highlight_menu_item(id, index);
}

void closeMenus()
{
    js_close_menus();
}

std::size_t box(std::string_view title, std::string_view text, bool question,
    const std::vector<std::string>& buttons, std::size_t defaultButton, std::size_t cancelButton)
{
    // Labels are joined with a line break between them and none at the end: "Yes" and "No" become
    // "Yes\nNo", which the script splits into two again.
    std::string joined;
    for (const std::string& b : buttons)
        joined += (joined.empty() ? "" : "\n") + b;
    const int answer = js_box(z(title).c_str(), z(text).c_str(), question, joined.c_str(),
        int(defaultButton), int(cancelButton));
    // Whatever is not the index of a button counts as cancelling. With two buttons, 0 and 1 are
    // taken as they are, while -1 or 2 gives cancelButton. The sign is tested first, before the
    // cast to an unsigned type.
    return answer < 0 || std::size_t(answer) >= buttons.size() ? cancelButton : std::size_t(answer);
}

std::optional<std::string> pickFileToOpen(std::string_view accept)
{
    // The copy made by z outlives the wait, because it is destroyed only after taken has returned.
    return taken(js_pick_open(z(accept).c_str()));
}

std::optional<std::string> pickFileToSave(std::string_view title, std::string_view offered,
    std::string_view label, std::string_view ok, std::string_view cancel, std::string_view accept)
{
    return taken(js_pick_save(z(title).c_str(), z(offered).c_str(), z(label).c_str(), z(ok).c_str(),
        z(cancel).c_str(), z(accept).c_str()));
}

bool fileKnown(std::string_view name)
{
    // This call returns at once, so the name can cross with its count and without a copy.
    return js_file_known(name.data(), int(name.size())) != 0;
}

std::optional<std::string> readFile(std::string_view name, std::size_t maxBytes)
{
    // The script writes this variable through its address once the wait is over, so it has to stay
    // in place until the call returns.
    int length = 0;
    // The limit crosses as a double, which holds any 32-bit size exactly, where an int would turn
    // a large one negative.
    char* p = js_read_file(z(name).c_str(), double(maxBytes), &length);
    // Tested before p is touched, since p is null when reading failed.
    if (length < 0)
        return std::nullopt;
    // Built from the count and not from a terminator, so zero bytes within the file are kept.
    std::string bytes(p, std::size_t(length));
    std::free(p);
    return bytes;
}

bool writeFile(std::string_view name, const std::string& bytes)
{
    // The content goes with its length and may hold zero bytes; the name ends at its first one.
    return js_write_file(z(name).c_str(), bytes.data(), int(bytes.size())) != 0;
}

void showClosed(std::string_view text, std::string_view again)
{
    js_show_closed(z(text).c_str(), z(again).c_str());
}

} // namespace ui::web::bridge
