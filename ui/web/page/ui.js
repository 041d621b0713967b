"use strict";
// The page's side of the web back end (ui/web/bridge.cpp): it makes the
// elements the program asks for, draws on their canvases, and hands every
// input back in order. What an input does is decided by the program; here
// is only what a browser needs done at once (which keys the page keeps,
// the menu bar's own keys, the dialogs).

var TovUi = (() => {
    const els = new Map(); // id -> element
    const kinds = new Map(); // id -> kind
    const hosts = new Map(); // id -> element its children go into
    const ids = new WeakMap(); // element -> id
    const canvases = new Map(); // id -> { canvas, ctx, dpr, sx, sy }
    const grids = new Map(); // id -> { el, cells, cursor }
    const files = new Map(); // name -> { file, handle, fresh }
    const queue = [];
    let waiter = null;
    let menuBar = null;
    let openTitle = null;
    let focusBeforeMenu = null;
    let modal = 0;
    let closed = false;
    let live = null;
    // What was drawn and told, for the page's tests and benchmark.
    // paintedArea counts the pixels repainted on canvases with a grid.
    const stats = { paintedArea: 0, cellUpdates: 0, events: 0, boardShown: false, boardFrame: 0 };

    const K = { Form: 0, Panel: 1, GroupBox: 2, Button: 3, ToolButton: 4, StaticText: 5, Edit: 6,
        Memo: 7, MenuBar: 8, Menu: 9, MenuItem: 10, SpokenText: 11 };
    const E = { Click: 1, MouseDown: 2, Key: 3, Resize: 4, FileDropped: 7, MenuKey: 8 };
    let droppedFile = null;

    function post(kind, id, fields) {
        ++stats.events;
        const f = fields || {};
        const e = [kind, id, f.x | 0, f.y | 0, f.button | 0, f.mods | 0, f.key | 0, f.ch | 0,
            f.keypad ? 1 : 0, f.repeat ? 1 : 0, f.keyboard ? 1 : 0];
        if (waiter) {
            const w = waiter;
            waiter = null;
            w(e);
        } else {
            queue.push(e);
        }
    }

    function modsOf(e) {
        return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    }

    // A caption with its access key's letter between two \x01.
    function showCaption(el, text) {
        el.textContent = "";
        const parts = text.split("\x01");
        el.append(parts[0]);
        if (parts.length === 3) {
            const u = document.createElement("u");
            u.className = "key";
            u.textContent = parts[1];
            el.append(u, parts[2]);
        }
    }
    function plain(text) {
        return text.split("\x01").join("");
    }

    function make(id, parent, kind) {
        const host = parent ? hosts.get(parent) : document.getElementById("client");
        let el;
        let inner = null;
        switch (kind) {
        case K.MenuBar:
            el = document.getElementById("menubar");
            menuBar = el;
            break;
        case K.Menu: {
            el = document.createElement("div");
            el.className = "menutitle";
            el.setAttribute("role", "menuitem");
            el.setAttribute("aria-haspopup", "menu");
            el.setAttribute("aria-expanded", "false");
            el.tabIndex = -1;
            const label = document.createElement("span");
            label.className = "label";
            const menu = document.createElement("div");
            menu.className = "menu";
            menu.setAttribute("role", "menu");
            menu.hidden = true;
            el.append(label, menu);
            inner = menu;
            el.addEventListener("mousedown", (e) => {
                e.preventDefault();
                if (e.target.closest(".menu"))
                    return;
                if (openTitle === el)
                    closeMenus();
                else
                    openMenuOf(el, false);
            });
            el.addEventListener("mouseenter", () => {
                if (openTitle && openTitle !== el)
                    openMenuOf(el, false);
            });
            break;
        }
        case K.MenuItem:
            el = document.createElement("div");
            el.className = "menuitem";
            el.setAttribute("role", "menuitem");
            el.tabIndex = -1;
            el.addEventListener("mousedown", (e) => e.preventDefault());
            el.addEventListener("click", (e) => {
                e.stopPropagation();
                chooseItem(el);
            });
            break;
        case K.Button:
        case K.ToolButton:
            el = document.createElement("button");
            el.type = "button";
            el.className = kind === K.Button ? "el button" : "el button toolbutton";
            el.tabIndex = -1;
            inner = document.createElement("span");
            el.append(inner);
            if (kind === K.ToolButton)
                el.addEventListener("mousedown", (e) => e.preventDefault());
            el.addEventListener("click", (e) => {
                // Keys reach the program as keys; only the mouse clicks here.
                if (e.detail === 0)
                    return;
                post(E.Click, id, { keyboard: false });
            });
            break;
        case K.Edit:
            el = document.createElement("input");
            el.className = "el edit";
            el.readOnly = true;
            el.tabIndex = -1;
            break;
        case K.Memo:
            el = document.createElement("textarea");
            el.className = "el memo";
            el.readOnly = true;
            el.tabIndex = -1;
            break;
        case K.StaticText:
            el = document.createElement("div");
            el.className = "el statictext";
            break;
        case K.SpokenText:
            el = document.createElement("span");
            el.className = "spoken";
            break;
        case K.GroupBox: {
            el = document.createElement("div");
            el.className = "el groupbox";
            el.setAttribute("role", "group");
            const frame = document.createElement("div");
            frame.className = "frame";
            const legend = document.createElement("div");
            legend.className = "legend";
            legend.setAttribute("aria-hidden", "true");
            el.append(frame, legend);
            break;
        }
        case K.Form:
            el = document.createElement("div");
            el.className = "el form";
            el.tabIndex = -1;
            break;
        default:
            el = document.createElement("div");
            el.className = "el panel";
            break;
        }
        els.set(id, el);
        kinds.set(id, kind);
        ids.set(el, id);
        hosts.set(id, inner && kind === K.Menu ? inner : el);
        if (kind !== K.MenuBar && host)
            host.append(el);
    }

    function bounds(id, l, t, w, h) {
        const el = els.get(id);
        const s = el.style;
        if (kinds.get(id) !== K.Form) {
            s.left = l + "px";
            s.top = t + "px";
        }
        s.width = w + "px";
        s.height = h + "px";
    }

    function text(id, s) {
        const el = els.get(id);
        switch (kinds.get(id)) {
        case K.Edit:
        case K.Memo:
            el.value = s;
            break;
        case K.Button:
        case K.ToolButton:
            showCaption(el.lastChild, s);
            break;
        case K.GroupBox:
            el.querySelector(".legend").textContent = plain(s);
            break;
        case K.Menu:
            showCaption(el.querySelector(".label"), s);
            break;
        case K.SpokenText:
            el.textContent = plain(s);
            break;
        case K.StaticText:
        case K.MenuItem:
            showCaption(el, s);
            break;
        default:
            // A panel shows no caption: its children are its content.
            break;
        }
    }

    function font(id, family, px, bold, italic, color) {
        const el = els.get(id);
        const kind = kinds.get(id);
        if (kind === K.MenuBar) {
            el.style.font = px + "px \"" + family + "\", sans-serif";
            return;
        }
        if (kind === K.Menu || kind === K.MenuItem || kind === K.SpokenText)
            return;
        const s = el.style;
        s.fontFamily = "\"" + family + "\", sans-serif";
        s.fontSize = px + "px";
        s.fontWeight = bold ? "bold" : "normal";
        s.fontStyle = italic ? "italic" : "normal";
        s.color = color;
        if (kind === K.GroupBox)
            el.querySelector(".frame").style.top = Math.floor(px / 2) + "px";
    }

    function background(id, color) {
        const kind = kinds.get(id);
        if (kind === K.Button || kind === K.ToolButton || kind === K.SpokenText)
            return;
        els.get(id).style.backgroundColor = color;
    }

    function enabled(id, on) {
        const el = els.get(id);
        const kind = kinds.get(id);
        if (kind === K.Button || kind === K.ToolButton)
            el.disabled = !on;
        else if (on)
            el.removeAttribute("aria-disabled");
        else
            el.setAttribute("aria-disabled", "true");
    }

    function visible(id, on) {
        const el = els.get(id);
        if (on)
            el.removeAttribute("data-hidden");
        else
            el.setAttribute("data-hidden", "");
        if (kinds.get(id) === K.SpokenText) {
            el.hidden = !on;
            if (on && el.dataset.announced && live)
                live.textContent = el.textContent;
        }
    }

    function hint(id, s) {
        const el = els.get(id);
        if (s)
            el.title = s;
        else
            el.removeAttribute("title");
    }

    function accessible(id, name, description) {
        const el = els.get(id);
        const kind = kinds.get(id);
        const target = grids.has(id) ? grids.get(id).el : el;
        if (kind === K.Form || kind === K.MenuBar)
            return;
        if (name)
            target.setAttribute("aria-label", name);
        else
            target.removeAttribute("aria-label");
        if (description)
            target.setAttribute("aria-description", description);
        else
            target.removeAttribute("aria-description");
    }

    function accessKey(id, shortcut) {
        const el = els.get(id);
        if (shortcut)
            el.setAttribute("aria-keyshortcuts", shortcut);
        else
            el.removeAttribute("aria-keyshortcuts");
    }

    function announced(id, on) {
        const el = els.get(id);
        if (on)
            el.dataset.announced = "1";
        else
            delete el.dataset.announced;
    }

    function focusable(id, on) {
        els.get(id).dataset.focusable = on ? "1" : "";
    }

    function readOnly(id, on) {
        const el = els.get(id);
        if ("readOnly" in el)
            el.readOnly = on;
    }

    function focusTarget(id) {
        return grids.has(id) ? grids.get(id).el : els.get(id);
    }

    function focus(id) {
        const el = focusTarget(id);
        if (!el || kinds.get(id) === K.Form) {
            const form = el || document.activeElement;
            if (form && form.focus)
                form.focus({ preventScroll: true });
            return;
        }
        el.focus({ preventScroll: true });
    }

    function focused() {
        let el = document.activeElement;
        while (el && el !== document.body) {
            if (ids.has(el))
                return ids.get(el);
            el = el.parentElement;
        }
        return 0;
    }

    function dpr() {
        return window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
    }

    function makeCanvas(id, w, h, sx, sy) {
        const el = els.get(id);
        const ratio = dpr();
        let c = canvases.get(id);
        if (!c) {
            const canvas = document.createElement("canvas");
            const glyph = kinds.get(id) === K.Button || kinds.get(id) === K.ToolButton;
            canvas.className = glyph ? "glyph" : "area";
            canvas.setAttribute("aria-hidden", "true");
            if (glyph) {
                el.insertBefore(canvas, el.firstChild);
            } else {
                // Below the container's frame and elements.
                el.insertBefore(canvas, el.firstChild);
                canvas.addEventListener("mousedown", (e) => {
                    if (e.button > 2)
                        return;
                    const r = el.getBoundingClientRect();
                    post(E.MouseDown, id, { x: Math.floor(e.clientX - r.left),
                        y: Math.floor(e.clientY - r.top), button: e.button, mods: modsOf(e) });
                });
                canvas.addEventListener("contextmenu", (e) => e.preventDefault());
            }
            c = { canvas, ctx: canvas.getContext("2d"), dpr: ratio, sx: 0, sy: 0 };
            canvases.set(id, c);
        }
        const dw = Math.ceil(w * ratio + sx);
        const dh = Math.ceil(h * ratio + sy);
        c.canvas.width = dw;
        c.canvas.height = dh;
        c.canvas.style.width = dw / ratio + "px";
        c.canvas.style.height = dh / ratio + "px";
        if (c.canvas.className === "area") {
            c.canvas.style.left = -sx / ratio + "px";
            c.canvas.style.top = -sy / ratio + "px";
        }
        c.dpr = ratio;
        c.sx = sx;
        c.sy = sy;
        return ratio;
    }

    function ctxOf(id) {
        return canvases.get(id).ctx;
    }
    function beginPaint(id) {
        const c = canvases.get(id);
        c.ctx.save();
        c.ctx.setTransform(c.dpr, 0, 0, c.dpr, c.sx, c.sy);
    }
    function endPaint(id) {
        ctxOf(id).restore();
        if (grids.has(id) && !stats.boardShown) {
            stats.boardShown = true;
            requestAnimationFrame(() => { stats.boardFrame = performance.now(); });
        }
    }
    function fill(id, x, y, w, h, color, device) {
        const ctx = ctxOf(id);
        ctx.fillStyle = color;
        if (device) {
            ctx.save();
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.fillRect(x, y, w, h);
            ctx.restore();
        } else {
            ctx.fillRect(x, y, w, h);
        }
    }
    function stroke(ctx, width, color) {
        ctx.lineWidth = width;
        ctx.strokeStyle = color;
        ctx.stroke();
    }
    function line(id, x1, y1, x2, y2, w, color) {
        const ctx = ctxOf(id);
        ctx.beginPath();
        ctx.moveTo(x1, y1);
        ctx.lineTo(x2, y2);
        stroke(ctx, w, color);
    }
    function rect(id, l, t, r, b, w, color, fillColor) {
        const ctx = ctxOf(id);
        if (fillColor) {
            ctx.fillStyle = fillColor;
            ctx.fillRect(l, t, r - l, b - t);
        }
        ctx.beginPath();
        ctx.rect(l, t, r - l, b - t);
        stroke(ctx, w, color);
    }
    function polygon(id, points, w, color, fillColor) {
        const ctx = ctxOf(id);
        ctx.beginPath();
        for (let i = 0; i + 1 < points.length; i += 2) {
            if (i === 0)
                ctx.moveTo(points[i], points[i + 1]);
            else
                ctx.lineTo(points[i], points[i + 1]);
        }
        ctx.closePath();
        ctx.fillStyle = fillColor;
        ctx.fill();
        stroke(ctx, w, color);
    }
    function ellipse(id, l, t, r, b, w, color, fillColor) {
        const ctx = ctxOf(id);
        ctx.beginPath();
        ctx.ellipse((l + r) / 2, (t + b) / 2, Math.abs(r - l) / 2, Math.abs(b - t) / 2, 0, 0,
            2 * Math.PI);
        ctx.fillStyle = fillColor;
        ctx.fill();
        stroke(ctx, w, color);
    }
    function drawText(id, x, y, fontSpec, color, s) {
        const ctx = ctxOf(id);
        ctx.font = fontSpec;
        ctx.fillStyle = color;
        ctx.textBaseline = "top";
        ctx.fillText(s, x, y);
    }
    function pushClip(id, x, y, w, h) {
        if (grids.has(id))
            stats.paintedArea += w * h;
        const ctx = ctxOf(id);
        ctx.save();
        ctx.beginPath();
        ctx.rect(x, y, w, h);
        ctx.clip();
    }
    function popClip(id) {
        ctxOf(id).restore();
    }

    function makeGrid(id, rows, columns, l, t, px, py, w, h) {
        let g = grids.get(id);
        const el = els.get(id);
        if (!g) {
            const grid = document.createElement("div");
            grid.className = "grid";
            grid.setAttribute("role", "grid");
            grid.setAttribute("aria-rowcount", rows);
            grid.setAttribute("aria-colcount", columns);
            grid.tabIndex = -1;
            const cells = [];
            for (let r = 0; r < rows; ++r) {
                const row = document.createElement("div");
                row.setAttribute("role", "row");
                row.setAttribute("aria-rowindex", r + 1);
                for (let c = 0; c < columns; ++c) {
                    const cell = document.createElement("div");
                    cell.setAttribute("role", "gridcell");
                    cell.setAttribute("aria-colindex", c + 1);
                    cell.id = "cell-" + id + "-" + cells.length;
                    row.append(cell);
                    cells.push(cell);
                }
                grid.append(row);
            }
            const cursor = document.createElement("div");
            cursor.className = "cursor";
            el.append(grid, cursor);
            ids.set(grid, id);
            g = { el: grid, cells, cursor };
            grids.set(id, g);
            if (el.hasAttribute("aria-label"))
                grid.setAttribute("aria-label", el.getAttribute("aria-label"));
        }
        const s = g.el.style;
        s.left = l + "px";
        s.top = t + "px";
        s.gridTemplateColumns = "repeat(" + columns + ", " + px + "px)";
        s.gridAutoRows = py + "px";
        s.width = px * columns + "px";
        s.height = py * rows + "px";
    }

    function cell(id, index, name, state, disabled) {
        const c = grids.get(id).cells[index];
        ++stats.cellUpdates;
        c.setAttribute("aria-label", name);
        if (state)
            c.setAttribute("aria-description", state);
        else
            c.removeAttribute("aria-description");
        if (disabled)
            c.setAttribute("aria-disabled", "true");
        else
            c.removeAttribute("aria-disabled");
    }

    function gridCursor(id, index, l, t, w, h, shown) {
        const g = grids.get(id);
        const s = g.cursor.style;
        s.left = l + "px";
        s.top = t + "px";
        s.width = w + "px";
        s.height = h + "px";
        if (shown)
            g.cursor.removeAttribute("data-hidden");
        else
            g.cursor.setAttribute("data-hidden", "");
        g.el.setAttribute("aria-activedescendant", g.cells[index].id);
    }

    function nextEvent() {
        if (queue.length)
            return Promise.resolve(queue.shift());
        return new Promise((resolve) => { waiter = resolve; });
    }

    // The menu bar: opened by the mouse, by F10 and by the program for an
    // access key; its own keys while open, as a desktop's menu bar has them.
    function titles() {
        return menuBar ? Array.from(menuBar.children).filter((t) => t.classList.contains("menutitle")
            && !t.hasAttribute("data-hidden")) : [];
    }
    function itemsOf(title) {
        return Array.from(title.querySelector(".menu").children)
            .filter((i) => !i.hasAttribute("data-hidden"));
    }
    function openMenuOf(title, withItem) {
        if (!openTitle && !focusBeforeMenu)
            focusBeforeMenu = document.activeElement;
        if (openTitle && openTitle !== title) {
            openTitle.setAttribute("aria-expanded", "false");
            openTitle.querySelector(".menu").hidden = true;
        }
        openTitle = title;
        title.setAttribute("aria-expanded", "true");
        title.querySelector(".menu").hidden = false;
        const items = itemsOf(title);
        if (withItem && items.length)
            items[0].focus();
        else
            title.focus();
    }
    function closeMenus() {
        for (const t of titles()) {
            t.setAttribute("aria-expanded", "false");
            t.querySelector(".menu").hidden = true;
        }
        const back = focusBeforeMenu;
        openTitle = null;
        focusBeforeMenu = null;
        if (back && back.focus && document.contains(back))
            back.focus({ preventScroll: true });
        else if (document.activeElement && document.activeElement.closest("#menubar"))
            document.activeElement.blur();
    }
    function chooseItem(item) {
        // A greyed item takes the highlight but chooses nothing.
        if (item.getAttribute("aria-disabled") === "true")
            return;
        closeMenus();
        // A menu's command counts as the mouse's.
        post(E.Click, ids.get(item), { keyboard: false });
    }
    function openMenu(id) {
        const title = els.get(id);
        if (title)
            openMenuOf(title, true);
    }
    function highlightMenuItem(id, index) {
        const title = els.get(id);
        if (!title || title !== openTitle)
            return;
        const item = title.querySelector(".menu").children[index];
        if (item)
            item.focus();
    }
    // The menu bar's own keys stay here; the keys of an open menu's items
    // go to the program, whose menu rule decides.
    function menuKey(e) {
        const ts = titles();
        const at = ts.indexOf(openTitle);
        switch (e.key) {
        case "ArrowRight":
            openMenuOf(ts[(at + 1) % ts.length], true);
            break;
        case "ArrowLeft":
            openMenuOf(ts[(at - 1 + ts.length) % ts.length], true);
            break;
        case "Escape":
        case "F10":
        case "Alt":
        case "Tab":
            closeMenus();
            break;
        default: {
            const code = keyCodes[e.key] || 0;
            const ch = characterOf(e);
            if (!code && !ch)
                return;
            const all = Array.from(openTitle.querySelector(".menu").children);
            post(E.MenuKey, ids.get(openTitle), { x: all.indexOf(document.activeElement),
                key: code, ch, mods: modsOf(e), repeat: e.repeat });
        }
        }
        e.preventDefault();
        e.stopPropagation();
    }

    const keyCodes = { Tab: 1, Enter: 2, Escape: 3, " ": 4, ArrowLeft: 5, ArrowRight: 6,
        ArrowUp: 7, ArrowDown: 8, Home: 9, End: 10 };

    // The character a key types without Shift and Ctrl, for access keys:
    // from its place on the keyboard where a layout changes it with Alt.
    function characterOf(e) {
        if (/^Key[A-Z]$/.test(e.code) && e.altKey)
            return e.code.charCodeAt(3) + 32;
        if (e.key.length === 1 || (e.key.length === 2 && e.key.codePointAt(0) > 0xffff))
            return e.key.toLocaleLowerCase("de").codePointAt(0);
        return 0;
    }

    function onKey(e) {
        if (modal || closed)
            return;
        if (openTitle) {
            menuKey(e);
            return;
        }
        if (e.key === "F10" && !e.ctrlKey && !e.altKey && !e.metaKey) {
            const ts = titles();
            if (ts.length) {
                focusBeforeMenu = document.activeElement;
                openMenuOf(ts[0], true);
            }
            e.preventDefault();
            return;
        }
        const code = keyCodes[e.key] || 0;
        const ch = characterOf(e);
        const access = e.altKey && !e.ctrlKey && !e.metaKey && ch;
        // The browser's zoom keys (Ctrl with Plus, Minus, 0) stay the browser's.
        if (!code && !access)
            return;
        if (code && (e.ctrlKey || e.metaKey) && code !== 1 && code < 9)
            return;
        e.preventDefault();
        post(E.Key, focused(), { key: code, ch, mods: modsOf(e),
            keypad: e.location === 3, repeat: e.repeat });
    }

    // The page's faces, loaded before anything is drawn with them: a canvas
    // keeps what it drew in a stand-in. A face that does not come within a
    // few seconds is not waited for.
    function ready() {
        if (!document.fonts || typeof document.fonts.load !== "function")
            return Promise.resolve();
        const faces = ["11px 'Liberation Sans'", "bold 11px 'Liberation Sans'", "bold 12px 'Carlito'",
            "italic bold 12px 'Carlito'", "bold 12px 'URW Bookman'"];
        const loads = Promise.all(faces.map((f) => document.fonts.load(f).catch(() => null)));
        return Promise.race([loads, new Promise((r) => setTimeout(r, 3000))]);
    }

    function newString(s) {
        if (s === null || s === undefined)
            return 0;
        const n = lengthBytesUTF8(s) + 1;
        const p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    }

    // Boxes: modal dialogs; Return presses the focused button (the default
    // one at first), Escape the cancel button.
    function box(title, textContent, question, buttons, def, cancel) {
        const dialog = document.getElementById("box");
        document.getElementById("box-title").textContent = title;
        document.getElementById("box-text").textContent = textContent;
        document.getElementById("box-icon").className = question ? "question" : "error";
        dialog.setAttribute("role", question ? "alertdialog" : "alertdialog");
        const row = document.getElementById("box-buttons");
        row.textContent = "";
        return new Promise((resolve) => {
            let answered = false;
            const answer = (i) => {
                if (answered)
                    return;
                answered = true;
                --modal;
                dialog.removeEventListener("cancel", onCancel);
                dialog.removeEventListener("keydown", onDialogKey);
                if (dialog.open)
                    dialog.close();
                resolve(i);
            };
            const onCancel = (e) => {
                e.preventDefault();
                answer(cancel);
            };
            const made = buttons.map((caption, i) => {
                const b = document.createElement("button");
                b.type = "button";
                showCaption(b, caption);
                b.addEventListener("click", () => answer(i));
                row.append(b);
                return b;
            });
            // Alt and a button's access key, or the key alone, answer it.
            const onDialogKey = (e) => {
                if (e.ctrlKey || e.metaKey || e.key.length !== 1)
                    return;
                const letter = (e.altKey && /^Key[A-Z]$/.test(e.code) ? e.code[3] : e.key)
                    .toLocaleUpperCase("de");
                const i = made.findIndex((b) => {
                    const u = b.querySelector("u.key");
                    return u && u.textContent.toLocaleUpperCase("de") === letter;
                });
                if (i >= 0) {
                    e.preventDefault();
                    answer(i);
                }
            };
            dialog.addEventListener("cancel", onCancel);
            dialog.addEventListener("keydown", onDialogKey);
            ++modal;
            if (typeof dialog.showModal === "function")
                dialog.showModal();
            else
                dialog.setAttribute("open", "");
            if (made[def])
                made[def].focus();
        });
    }

    function keep(name, entry) {
        files.set(name, entry);
        return name;
    }

    // A picker the user cancelled answers null; one the browser refused
    // (no user gesture left, a headless browser) falls back to the page's own.
    function refused(e) {
        return !(e && e.name === "AbortError");
    }

    function pickFileToOpen(accept) {
        if (droppedFile) {
            const file = droppedFile;
            droppedFile = null;
            return Promise.resolve(keep(file.name, { file, handle: null, fresh: false }));
        }
        if (typeof window.showOpenFilePicker === "function") {
            ++modal;
            return window.showOpenFilePicker({ types: [{ description: accept, accept: { "text/plain": [accept] } }] })
                .then(async (handles) => {
                    const handle = handles[0];
                    const file = await handle.getFile();
                    return keep(file.name, { file, handle, fresh: false });
                }, (e) => (refused(e) ? openByInput(accept) : null))
                .catch(() => null)
                .finally(() => { --modal; });
        }
        return openByInput(accept);
    }

    function openByInput(accept) {
        const input = document.getElementById("open-input");
        input.accept = accept;
        input.value = "";
        return new Promise((resolve) => {
            let done = false;
            const finish = (name) => {
                if (done)
                    return;
                done = true;
                --modal;
                input.removeEventListener("change", onChange);
                input.removeEventListener("cancel", onCancel);
                window.removeEventListener("focus", onFocus);
                resolve(name);
            };
            const onChange = () => {
                const file = input.files && input.files[0];
                finish(file ? keep(file.name, { file, handle: null, fresh: false }) : null);
            };
            const onCancel = () => finish(null);
            // Browsers without the input's cancel event (older Safari) only
            // give the page its focus back: a chooser closed without a file.
            const onFocus = () => {
                window.removeEventListener("focus", onFocus);
                setTimeout(() => {
                    if (!input.files || !input.files.length)
                        finish(null);
                }, 1000);
            };
            input.addEventListener("change", onChange);
            input.addEventListener("cancel", onCancel);
            window.addEventListener("focus", onFocus);
            ++modal;
            input.click();
        });
    }

    function askName(title, offered, label, ok, cancel) {
        const dialog = document.getElementById("name-dialog");
        const field = document.getElementById("name-field");
        document.getElementById("name-title").textContent = title;
        document.getElementById("name-label").textContent = label;
        const okButton = document.getElementById("name-ok");
        const cancelButton = document.getElementById("name-cancel");
        okButton.textContent = ok;
        cancelButton.textContent = cancel;
        field.value = offered;
        return new Promise((resolve) => {
            const form = document.getElementById("name-form");
            let done = false;
            const finish = (name) => {
                if (done)
                    return;
                done = true;
                --modal;
                form.removeEventListener("submit", onSubmit);
                dialog.removeEventListener("cancel", onCancel);
                cancelButton.removeEventListener("click", onCancel);
                if (dialog.open)
                    dialog.close();
                resolve(name);
            };
            const onSubmit = (e) => {
                e.preventDefault();
                const name = field.value.trim();
                finish(name ? name : null);
            };
            const onCancel = (e) => {
                e.preventDefault();
                finish(null);
            };
            form.addEventListener("submit", onSubmit);
            dialog.addEventListener("cancel", onCancel);
            cancelButton.addEventListener("click", onCancel);
            ++modal;
            if (typeof dialog.showModal === "function")
                dialog.showModal();
            else
                dialog.setAttribute("open", "");
            field.focus();
            field.select();
        });
    }

    function pickFileToSave(title, offered, label, ok, cancel, accept) {
        if (typeof window.showSaveFilePicker === "function") {
            ++modal;
            const options = { types: [{ description: accept, accept: { "text/plain": [accept] } }] };
            if (offered)
                options.suggestedName = offered;
            // The browser's picker asks before it replaces a file itself.
            return window.showSaveFilePicker(options)
                .then((handle) => keep(handle.name, { file: null, handle, fresh: true }),
                    (e) => (refused(e) ? askName(title, offered, label, ok, cancel) : null))
                .catch(() => null)
                .finally(() => { --modal; });
        }
        return askName(title, offered, label, ok, cancel);
    }

    function fileKnown(name) {
        const entry = files.get(name);
        return entry ? !entry.fresh && !!(entry.file || entry.handle) : false;
    }

    async function readFile(name, maxBytes) {
        const entry = files.get(name);
        if (!entry)
            return null;
        try {
            const file = entry.handle && !entry.file ? await entry.handle.getFile() : entry.file;
            // Only as much as may be read: a huge file is never held whole.
            const part = file.slice(0, Math.min(file.size, maxBytes));
            return new Uint8Array(await part.arrayBuffer());
        } catch (e) {
            return null;
        }
    }

    function download(name, bytes) {
        const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
        const a = document.createElement("a");
        a.href = url;
        a.download = name;
        a.hidden = true;
        document.body.append(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }

    async function writeFile(name, bytes) {
        const entry = files.get(name);
        const handle = entry && entry.handle;
        if (handle && typeof handle.createWritable === "function") {
            try {
                const mode = { mode: "readwrite" };
                if (typeof handle.queryPermission === "function"
                    && (await handle.queryPermission(mode)) !== "granted"
                    && typeof handle.requestPermission === "function"
                    && (await handle.requestPermission(mode)) !== "granted")
                    return 0;
                const w = await handle.createWritable();
                await w.write(bytes);
                await w.close();
                entry.fresh = false;
                entry.file = null;
                return 1;
            } catch (e) {
                return 0;
            }
        }
        try {
            download(name, bytes);
            return 1;
        } catch (e) {
            return 0;
        }
    }

    function showClosed(message, again) {
        closed = true;
        document.getElementById("menubar").hidden = true;
        document.getElementById("client").hidden = true;
        const panel = document.getElementById("closed");
        document.getElementById("closed-text").textContent = message;
        const button = document.getElementById("closed-again");
        button.textContent = again;
        button.onclick = () => location.reload();
        panel.hidden = false;
        button.focus();
    }

    function viewportWidth() {
        return document.documentElement.clientWidth || window.innerWidth;
    }
    function viewportHeight() {
        return document.documentElement.clientHeight || window.innerHeight;
    }
    function pageSize(w, h, m) {
        const client = document.getElementById("client");
        client.style.width = w + "px";
        client.style.height = h + "px";
        if (menuBar) {
            menuBar.style.width = w + "px";
            menuBar.style.height = m + "px";
        }
    }

    // A text file dropped on the page is opened as one picked would be.
    function hasFiles(e) {
        return e.dataTransfer && Array.from(e.dataTransfer.types || []).includes("Files");
    }
    function onDragOver(e) {
        if (!hasFiles(e) || modal || closed)
            return;
        e.preventDefault();
        e.dataTransfer.dropEffect = "copy";
        document.body.classList.add("dropping");
    }
    function onDrop(e) {
        document.body.classList.remove("dropping");
        if (!hasFiles(e))
            return;
        e.preventDefault();
        const file = e.dataTransfer.files && e.dataTransfer.files[0];
        if (!file || modal || closed || !/\.txt$/i.test(file.name))
            return;
        droppedFile = file;
        post(E.FileDropped, 0);
    }
    function forgetDroppedFile() {
        droppedFile = null;
    }

    let resizeQueued = false;
    function onResize() {
        if (resizeQueued)
            return;
        resizeQueued = true;
        requestAnimationFrame(() => {
            resizeQueued = false;
            post(E.Resize, 0);
        });
    }

    function start() {
        live = document.createElement("div");
        live.className = "sr";
        live.setAttribute("aria-live", "polite");
        document.body.append(live);
        document.addEventListener("keydown", onKey, true);
        document.addEventListener("mousedown", (e) => {
            if (openTitle && !e.target.closest("#menubar"))
                closeMenus();
        }, true);
        window.addEventListener("resize", onResize);
        document.addEventListener("dragover", onDragOver);
        document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
        document.addEventListener("drop", onDrop);
        if ("serviceWorker" in navigator && window.isSecureContext)
            navigator.serviceWorker.register("sw.js").catch(() => {});
    }
    if (document.readyState === "loading")
        document.addEventListener("DOMContentLoaded", start);
    else
        start();

    return { make, bounds, text, font, background, enabled, visible, hint, accessible, accessKey,
        announced, focusable, readOnly, focus, focused, makeCanvas, dpr,
        viewportWidth, viewportHeight, pageSize,
        beginPaint, endPaint, fill, line, rect, polygon, ellipse, drawText, pushClip, popClip,
        makeGrid, cell, gridCursor, nextEvent, openMenu, highlightMenuItem, closeMenus, forgetDroppedFile, box, pickFileToOpen, pickFileToSave,
        fileKnown, readFile, writeFile, showClosed, newString, ready, stats,
        // Waiting for input with nothing queued; a dialog or picker open.
        idle() { return waiter !== null && queue.length === 0; }, modal() { return modal > 0; } };
})();
