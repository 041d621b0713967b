"""End-to-end scenarios for the Windows program under Wine, on an X server
and a Wine prefix of their own, played with real X input. Run one with
    wine_scenarios.py NAME --program build-win/app/windows/tovrandel.exe
        --probe build-win/tests/windows/e2e/probe.exe --work DIR
        [--screenshots DIR] [--linux-program build/app/tovrandel]

The scenarios that the Linux program plays (tests/e2e/scenarios.py) run here
unchanged on the Windows program; the others look at what only Windows has:
the native windows and their places, the desktop's colours, the boxes, and
saved games passed between the two programs."""

import os
import stat
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import wine_e2e  # noqa: E402  (puts tests/e2e on the path)
import text_check  # noqa: E402
import scenarios as linux  # noqa: E402
import tovrandel_e2e as e2e  # noqa: E402
from tovrandel_e2e import (  # noqa: E402
    BITBTN1,
    BUTTON1,
    BUTTON2,
    CELLS,
    CL_BLACK,
    CL_GREEN,
    CL_MAROON,
    CL_OLIVE,
    SPEEDBUTTON1,
    SPEEDBUTTON2,
    SavedGame,
    all_of,
    cell_centre,
    cell_name,
    cells_are,
    expect,
    first_difference,
    grid_in_place,
    labels_are,
    log,
    rgb,
    wait_file,
    wait_until,
)
from wine_e2e import WineGame, WineServer, windows_path  # noqa: E402

# The Linux scenarios build their X server and game from these two names.
linux.XServer = WineServer
linux.Game = WineGame

SOURCE = os.path.join(HERE, "..", "..", "..")
CORPUS = os.path.join(SOURCE, "tests", "fuzz", "corpus")


def run_linux(scenario):
    def run(program, work, shots, linux_program):
        scenario(program, work, shots)

    return run


# --- paths through the dialogs, with Windows names -------------------------------


# WineGame.file_dialog types a Unix path by its Wine name.
open_file = linux.open_file
save_file = linux.save_file


# --- (1) the window and its layout at 96 dpi -------------------------------------

# Every control of the layout with a window of its own: its parent, its place
# and size in the parent's client area, and its text ("" for none shown).
LAYOUT = [
    ("Panel1", None, (8, 8, 1033, 745), ""),
    ("StaticText1", "Panel1", (16, 8, 85, 36), "Spiel:"),
    ("GroupBox1", "Panel1", (16, 88, 265, 177), "Spielsteuerung"),
    ("Button1", "GroupBox1", (40, 24, 185, 25), "Spiel starten"),
    ("Button2", "GroupBox1", (40, 64, 185, 25), "Spiel zurücksetzen"),
    ("BitBtn1", "GroupBox1", (40, 104, 185, 25), "S&chließen"),
    ("SpeedButton2", "GroupBox1", (80, 136, 30, 30), None),
    ("SpeedButton1", "GroupBox1", (150, 136, 30, 30), None),
    ("GroupBox2", "Panel1", (16, 272, 265, 273), "Übersicht"),
    ("GroupBox3", "Panel1", (296, 16, 721, 713), "Spielfeld"),
    ("GroupBox4", "Panel1", (16, 552, 265, 177), "Hinweise"),
    ("Memo1", "GroupBox4", (16, 24, 233, 137), None),
    ("Edit2", "GroupBox2", (16, 112, 105, 21), "0"),
    ("Edit3", "GroupBox2", (144, 112, 105, 21), "0"),
    ("Edit1", "GroupBox2", (16, 176, 105, 21), "0"),
    ("Edit6", "GroupBox2", (144, 176, 105, 21), "2025"),
    ("Edit4", "GroupBox2", (16, 240, 105, 21), "0"),
    ("Edit5", "GroupBox2", (144, 240, 105, 21), "10"),
    ("StaticText2", "GroupBox2", (16, 96, 38, 17), "Treffer:"),
    ("StaticText3", "GroupBox2", (144, 96, 51, 17), "Daneben:"),
    ("StaticText6", "GroupBox2", (16, 160, 102, 17), "Versuche insgesamt:"),
    ("StaticText7", "GroupBox2", (144, 160, 78, 17), "restliche Felder:"),
    ("StaticText4", "GroupBox2", (16, 224, 84, 17), "Schiffe versenkt:"),
    ("StaticText5", "GroupBox2", (144, 224, 111, 17), "noch fehlende Schiffe:"),
]
# Labels may be painted by their parent instead; their places are checked in
# the screenshot. Where one is a window, it must lie here (in GroupBox2 but
# for the title).
OPTIONAL = {
    "Label6": ((16, 48, 260, 32), "Tovrandel"),
    "Label4": ((56, 16, 140, 26), "Starte das Spiel!"),
    "Label1": ((16, 48, 63, 26), "Treffer!"),
    "Label2": ((144, 48, 84, 26), "Daneben!"),
    "Label5": ((64, 16, 133, 26), "Schiff versenkt!"),
    "Label3": ((8, 16, 250, 26), "Du hast alle Schiffe versenkt!"),
}
RULES_FIRST_LINE = "Schiffe:"


def in_form(name):
    """A layout control's rectangle in the form's client area."""
    table = {n: (p, r) for n, p, r, _ in LAYOUT}
    parent, (x, y, w, h) = table[name]
    while parent:
        parent, (px, py, _, _) = table[parent]
        x, y = x + px, y + py
    return (x, y, w, h)


def match_layout(form, children):
    """Pairs each layout control with the native window at its place in the
    form's client area, checking its text; returns the problems found."""
    ox, oy = form["client_origin"]

    def where(row):
        x, y, w, h = row["screen"]
        return (x - ox, y - oy, w, h)

    problems = []
    for name, _, _, text in LAYOUT:
        want = in_form(name)
        at = [c for c in children if where(c) == want and c["visible"]]
        if text is not None:
            same = [c for c in at if c["text"] == text]
            if not same:
                named = [c for c in children if c["text"] == text]
                problems.append(
                    f"{name} \"{text}\": no window with this text at {want} in the client"
                    f" area; with the text: {[where(c) for c in named] or 'none'};"
                    f" at the place: {[(c['class'], c['text']) for c in at] or 'none'}")
        elif name == "Memo1":
            if not any(c["text"].startswith(RULES_FIRST_LINE) for c in at):
                problems.append(f"Memo1: no window with the rules text at {want}; at the place:"
                                f" {[(c['class'], c['text'][:20]) for c in at] or 'none'}")
        elif not at:
            problems.append(f"{name}: no window at {want} in the client area")
    for name, (rect, text) in OPTIONAL.items():
        parent = in_form("Panel1" if name == "Label6" else "GroupBox2")
        want = (parent[0] + rect[0], parent[1] + rect[1], rect[2], rect[3])
        for c in children:
            if c["text"] == text and where(c) != want:
                problems.append(f"{name} \"{text}\" lies at {where(c)}, not at {want}")
    return problems


def window_layout(program, work, shots, linux_program):
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        rows = g.native_windows()
        form, children = rows[0], rows[1:]
        log(f"the form: {form}; {len(children)} child windows")
        with open(os.path.join(work, "windows.txt"), "w") as f:
            for row in rows:
                f.write(f"{'  ' * row['depth']}{row['class']} \"{row['text'][:40]}\""
                        f" {row['rect']} screen {row['screen']}"
                        f"{'' if row['visible'] else ' hidden'}"
                        f"{'' if row['enabled'] else ' disabled'}\n")
        expect(form["text"] == "Form1", "the window's caption", "Form1", form["text"])
        expect(tuple(form["screen"]) == (200, 146, 1067, 821),
               "the window's outer place and size at 96 dpi", (200, 146, 1067, 821),
               tuple(form["screen"]))
        expect(g.window.name == "Form1", "the caption the X server shows", "Form1",
               g.window.name)
        # Cells are painted by the board, not made windows.
        expect(len(children) < 100, "no window per cell or label", "fewer than 100 windows",
               len(children))
        problems = match_layout(form, children)
        expect(not problems, "the native windows where the layout puts them",
               "every control at its place", "\n  " + "\n  ".join(problems))
        # What the player cannot reach: a window counts as disabled when it
        # or a window round it is.
        by_hwnd = {r["hwnd"]: r for r in rows}

        def reachable(row):
            while row:
                if not row["enabled"]:
                    return False
                row = by_hwnd.get(row["parent"])
            return True

        reach = {}
        for name in ("Button1", "Button2", "Memo1", "Edit1", "Edit5", "Edit6"):
            want = in_form(name)
            ox, oy = form["client_origin"]
            found = [c for c in children if c["visible"] and
                     (c["screen"][0] - ox, c["screen"][1] - oy, *c["screen"][2:]) == want]
            if found:
                reach[name] = reachable(found[0])
        want = {"Button1": True, "Button2": True, "Memo1": False, "Edit1": False,
                "Edit5": False, "Edit6": False}
        expect(reach == want, "at start-up the buttons take input, the counters and the rules"
               " text in their disabled group boxes do not", want, reach)

        colours = g.system_colours()
        log(f"system colours: {colours}")
        hl = colours["highlight"]
        expect(g.highlight == hl, "unshot cells in the desktop's highlight colour", rgb(hl),
               rgb(g.highlight))
        shot = g.wait_shot("the window at start-up: the board in place, only \"Starte das"
                           " Spiel!\"", all_of(grid_in_place(hl), labels_are({"Label4"}),
                                               cells_are({k: hl for k in range(CELLS)})))
        # The form's own background outside the panel.
        face = colours["btnface"]
        for point in ((3, 3), (1045, 400), (500, 757)):
            expect(shot.at(point) == face, f"the form's background at client {point}",
                   rgb(face), rgb(shot.at(point)), shot)
        # The title and the board's coordinate labels are drawn where the
        # layout has them: olive for the title, black digits above and left.
        title = e2e.rect_in(e2e.PANEL1, 16, 48, 260, 32)
        n = shot.count(CL_OLIVE, title)
        expect(n > 50, "the title \"Tovrandel\" in olive", "> 50 olive pixels", n, shot)
        box3 = e2e.GROUPBOX3
        for what, rect in (("column label \"1\"", (box3[0] + 30, box3[1] + 15, 15, 15)),
                           ("column label \"45\"", (box3[0] + 690, box3[1] + 15, 15, 15)),
                           ("row label \"1\"", (box3[0] + 15, box3[1] + 30, 15, 15)),
                           ("row label \"45\"", (box3[0] + 15, box3[1] + 690, 15, 15))):
            n = shot.count(CL_BLACK, rect)
            expect(n >= 4, f"the board's {what} at {rect[:2]}", ">= 4 black pixels", n, shot)
        g.screenshot("windows-start-up.png")

        # The speed buttons' tooltips, shown while the pointer rests on them.
        for rect, tip in ((SPEEDBUTTON2, "Speichern"), (SPEEDBUTTON1, "Datei öffnen")):
            x, y = g.screen(e2e.centre(rect))
            xs.xdotool("mousemove", x - 3, y - 3, "mousemove", x, y)

            def shown():
                return any(c["visible"] and c["class"].lower() == "tooltips_class32"
                           and c["text"] == tip for c, _ in g.boxes())

            wait_until(f'the tooltip "{tip}"', shown)
            log(f'the tooltip "{tip}" is shown')
            g.park_pointer()
        g.close()


# --- (1b) the texts at small sizes ----------------------------------------------

TEXT_SIZES = (15, 14, 13, 12)


def texts_readable(program, work, shots, linux_program):
    """The counters' captions at 15, 14, 13 and 12 pixels per cell, read back
    by OCR: whole wherever the Linux program's read whole at the same size,
    and never fewer of them; their ink at 12 about as dark as at 15; the
    title's strokes as thick as on Linux; the group boxes' captions whole at
    every size."""
    text_check.need_tesseract()
    expected = [t for t, _ in text_check.COUNTER_CAPTIONS]
    groups = [t for t, _ in text_check.GROUP_CAPTIONS]
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        windows = text_check.shots_at(g, TEXT_SIZES)
        read = text_check.read_captions(windows)
        read_groups = text_check.read_group_captions(windows)
        dark = {c: text_check.captions_darkness(windows[c], c) for c in (15, 12)}
        title = text_check.stroke_weight(windows[15], text_check.title(15))
        g.close()
    log(f"the captions' darkness at 15 and 12: {dark[15]:.0f}, {dark[12]:.0f};"
        f" the title's strokes {title:.2f} pixels")
    for cell in TEXT_SIZES:
        # Below 14 OCR misreads a letter of small whole text now and then.
        slack = 0 if cell >= 14 else 1
        expect(all(text_check.edits(r, t) <= slack for r, t in zip(read_groups[cell], groups)),
               f"the group boxes' captions whole at {cell} pixels per cell"
               + (" (OCR: a letter may be misread)" if slack else ""), groups, read_groups[cell])
    for cell in TEXT_SIZES:
        if cell >= 14:
            expect(read[cell] == expected, f"every caption whole at {cell} pixels per cell",
                   expected, read[cell])
    expect(dark[12] >= 0.75 * dark[15], "the captions at 12 about as dark as at 15",
           f">= {0.75 * dark[15]:.0f}", f"{dark[12]:.0f}")
    if not (linux_program and os.access(linux_program, os.X_OK)):
        log(f"no Linux program at {linux_program!r}: nothing to compare with")
        return
    sub = os.path.join(work, "linux")
    with e2e.XServer(sub) as xs, e2e.Game(xs, linux_program, sub, shots) as g:
        theirs = text_check.read_captions(text_check.shots_at(g, TEXT_SIZES))
        g.close()
    sub15 = os.path.join(work, "linux15")
    with e2e.XServer(sub15) as xs, e2e.Game(xs, linux_program, sub15, shots) as g:
        g.park_pointer()
        linux_title = text_check.stroke_weight(
            g.wait_shot("the Linux window", lambda s: True, settled=True), text_check.title(15))
        g.close()
    log(f"the Linux title's strokes {linux_title:.2f} pixels")
    for cell in TEXT_SIZES:
        for want, mine, linux_reads in zip(expected, read[cell], theirs[cell]):
            if linux_reads == want:
                expect(mine == want, f"\"{want}\" whole at {cell}, as on Linux", want, mine)
        ours = sum(m == w for m, w in zip(read[cell], expected))
        linux_whole = sum(t == w for t, w in zip(theirs[cell], expected))
        expect(ours >= linux_whole, f"at {cell} as many captions whole as on Linux",
               f">= {linux_whole}", ours)
    expect(0.8 <= title / linux_title <= 1.25, "the title's strokes as thick as on Linux",
           f"{linux_title:.2f} pixels, within 20 %", f"{title:.2f}")


# --- (2) the board's colours ----------------------------------------------------


def board_colours(program, work, shots, linux_program):
    path = os.path.join(work, "flotte.txt")
    linux.prepared_game().write(path)
    hit1, hit2 = linux.FLEET[0].cells[:2]
    miss1, miss2 = linux.water(25, 35), linux.water(30, 35)
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        colours = g.system_colours()
        open_file(g, linux.open_by_keys, path)
        g.wait_shot("the prepared game opened: no status message", labels_are(set()))
        g.shoot([miss1])
        g.wait_shot("a miss: maroon", cells_are({miss1: CL_MAROON}))
        g.shoot([hit1])
        g.wait_shot("a hit: green; the miss before it black",
                    cells_are({hit1: CL_GREEN, miss1: CL_BLACK}))
        g.shoot([hit2, miss2])
        shot = g.wait_shot("the second hit settled, the last shot a miss",
                           cells_are({miss2: CL_MAROON}), settled=True)
        # A settled hit: a gray, the same for every such cell. The game keeps
        # it the same on every desktop rather than the desktop's frame colour.
        frame = linux.settled_hit_colour(shot, hit1, colours["highlight"])
        expect(shot.at(cell_centre(hit2)) == frame, "both settled hits in one colour",
               rgb(frame), rgb(shot.at(cell_centre(hit2))), shot)
        log(f"a settled hit shows {rgb(frame)}; the desktop's window frame is"
            f" {rgb(colours['windowframe'])}")
        # Each cell: a one-pixel black outline round a 13 x 13 fill.
        for k, fill in ((hit1, frame), (miss1, CL_BLACK), (miss2, CL_MAROON),
                        (1012, colours["highlight"])):
            x, y, _, _ = e2e.cell_rect(k)
            inner = shot.count(fill, (x + 1, y + 1, 13, 13))
            outline = shot.count(CL_BLACK, (x, y, 15, 1)) + shot.count(CL_BLACK, (x, y + 14, 15, 1))
            expect(inner == 169 and outline == 30, f"{cell_name(k)}: outline and fill",
                   f"169 pixels of {rgb(fill)} inside 30 black ones on top and bottom",
                   f"{inner} and {outline}", shot)
        g.close()


# --- (3) a whole game on a fleet of the program's own ------------------------------


def whole_game_own_fleet(program, work, shots, linux_program):
    """Starts a game with "Spiel starten", reads where the ships lie from the
    saved game, and sinks them all by mouse."""
    path = os.path.join(work, "gestartet.txt")
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("\"Spiel starten\" hides \"Starte das Spiel!\"", labels_are(set()))
        save_file(g, linux.save_as_by_keys, path, "Speichern unter...")
        before = wait_file(path, "the started game saved")
        started = SavedGame.parse(before, path)
        expect(started.flags == ["0", "0", "0", "0", "0", "1", "1"], "flags of a started game",
               ["0", "0", "0", "0", "0", "1", "1"], started.flags)
        ships = {}
        for k, word in enumerate(started.fleet):
            if word != "black":
                ships.setdefault(word, []).append(k)
        expect(sorted(len(c) for c in ships.values()) == [8, 8, 8, 8, 12, 12, 12, 16, 16, 20],
               "ten ships of the fleet's sizes", "4 x 8, 3 x 12, 2 x 16, 1 x 20 cells",
               {w: len(c) for w, c in ships.items()})
        order = [k for cells in ships.values() for k in cells]
        water = [k for k in range(CELLS) if started.fleet[k] == "black"][:2]
        g.shoot([water[0]] + order[:2])
        shot = g.wait_shot("the first ship cell settled",
                           cells_are({order[1]: CL_GREEN}), settled=True)
        frame = linux.settled_hit_colour(shot, order[0], g.highlight)
        g.shoot(order[2:])
        expected = {k: frame for k in order[:-1]}
        expected.update({water[0]: CL_BLACK, order[-1]: CL_GREEN})
        g.wait_shot("every ship sunk", all_of(cells_are(expected),
                                               labels_are({"Label1", "Label5"})))
        g.shoot([water[1]])
        g.wait_shot("the shot after: \"Du hast alle Schiffe versenkt!\"",
                    labels_are({"Label3", "Label2"}))
        linux.save_by_keys(g)  # to the remembered file, silently
        saved = SavedGame.parse(wait_file(path, "the finished game saved over the started one",
                                          before), path)
        expect(saved.counters == ["120", "2", "122", "1903", "10", "0"],
               "counters of the finished game", ["120", "2", "122", "1903", "10", "0"],
               saved.counters)
        g.close()


# --- (4) the German boxes ------------------------------------------------------


def german_boxes(program, work, shots, linux_program):
    path = os.path.join(work, "da.txt")
    with open(path, "wb") as f:
        f.write(b"alt\r\n")
    missing = os.path.join(work, "fehlt.txt")
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        # The error box of a file that cannot be opened.
        open_file(g, linux.open_by_keys, missing)
        message = f"Datei {windows_path(missing)} kann nicht geöffnet werden."

        def error_box():
            for box, children in g.boxes():
                if any(c["text"] == message for c in children):
                    return box, children
            return None

        box, children = wait_until(f'the error box "{message}"', error_box)
        log(f"the error box \"{box['text']}\": {[c['text'] for c in children if c['visible']]}")
        g.screenshot("windows-error.png")
        err = g.describe(next(w.id for w in g.dialogs()))
        g.focus(err)
        g.keys("Return")
        g.wait_gone("the error box to close after Return", err.id)

        # The overwrite question.
        linux.save_as_by_keys(g)
        dlg = g.file_dialog(windows_path(path), "Speichern unter...")
        box, children = g.wait_box('the question "Bestätigung"', "Bestätigung")
        texts = [c["text"] for c in children if c["visible"]]
        log(f"the question: {texts}")
        question = f"Die Datei {windows_path(path)} existiert bereits. Überschreiben?"
        expect(question in texts, "the question's text", question, texts)
        buttons = [c["text"] for c in children if c["class"].lower() == "button"
                   and c["visible"]]
        expect(sorted(buttons) == ["&Ja", "&Nein"], "the question's buttons",
               ["&Ja", "&Nein"], buttons)
        g.screenshot("windows-question.png")
        g.confirm_box("Escape")
        g.wait_gone("the save dialog to close", dlg.id)
        expect(open(path, "rb").read() == b"alt\r\n", "Escape (\"&Nein\") writes nothing",
               "alt", open(path, "rb").read()[:20])
        # Return takes the default, "&Ja".
        linux.save_as_by_keys(g)
        dlg = g.file_dialog(windows_path(path), "Speichern unter... again")
        g.confirm_box("Return")
        g.wait_gone("the save dialog to close", dlg.id)
        SavedGame.parse(wait_file(path, "Return (\"&Ja\") to overwrite da.txt", b"alt\r\n"),
                        path)
        g.close()


# --- (5) a name with umlauts ----------------------------------------------------


def umlaut_name(program, work, shots, linux_program):
    folder = os.path.join(work, "Spielstände")
    os.makedirs(folder)
    path = os.path.join(folder, "Größte Prüfung.txt")
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([1012])
        save_file(g, linux.save_as_by_keys, path, "Speichern unter... with umlauts")
        data = wait_file(path, f"the game saved as {path}")
        saved = SavedGame.parse(data, path)
        expect(saved.counters[2] == "1", "the file under the umlaut name holds the shot", "1",
               saved.counters[2])
        expect(os.listdir(folder) == ["Größte Prüfung.txt"],
               "the folder holds the one file, its name in UTF-8 as typed",
               ["Größte Prüfung.txt"], os.listdir(folder))
        g.click_rect(BUTTON2)
        g.wait_shot("the reset", labels_are({"Label4"}))
        open_file(g, linux.open_by_keys, path)
        g.wait_shot("the game opened again from the umlaut name",
                    lambda s: s.at(cell_centre(1012)) in (CL_GREEN, CL_MAROON)
                    or f"{cell_name(1012)} shows {rgb(s.at(cell_centre(1012)))}")
        # "Speichern" now goes to the opened file.
        os.remove(path)
        linux.save_by_keys(g)
        expect(wait_file(path, "\"Speichern\" to the opened umlaut name") == data,
               "the game saved again to the opened name", "the same bytes", "other bytes")
        g.close()


def typed_without_extension(program, work, shots, linux_program):
    """A name typed without an extension gets ".txt" in the dialog, as on
    Linux: "Öffnen..." takes "spiel.txt" even where a file "spiel" exists
    too, and "Speichern unter..." writes "neu.txt"."""
    plain = os.path.join(work, "spiel")
    game = linux.prepared_game()
    game.player[1012] = "gruen"
    game.write(plain + ".txt")
    linux.prepared_game().write(plain)
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        open_file(g, linux.open_by_keys, plain)
        g.wait_shot("spiel.txt opened, not spiel",
                    lambda s: s.at(cell_centre(1012)) == CL_GREEN
                    or f"{cell_name(1012)} shows {rgb(s.at(cell_centre(1012)))}")
        fresh = os.path.join(work, "neu")
        save_file(g, linux.save_as_by_keys, fresh, "Speichern unter... without an extension")
        SavedGame.parse(wait_file(fresh + ".txt", "the game saved with .txt added"), fresh)
        expect(not os.path.exists(fresh), "nothing saved under the name as typed", "no file",
               fresh)
        g.close()


# --- (6) a read-only file is refused and stays as it was ------------------------------


def read_only(program, work, shots, linux_program):
    path = os.path.join(work, "schreibgeschützt.txt")
    linux.prepared_game().write(path)
    old = open(path, "rb").read()
    # Wine shows a file without write permission as read-only, to root too.
    os.chmod(path, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([1012])
        linux.save_as_by_keys(g)
        dlg = g.file_dialog(windows_path(path), "Speichern unter... to a read-only file")
        # The file dialog itself may warn of the read-only file; the
        # overwrite question comes first otherwise.
        g.confirm_box("Return")
        message = f"Datei {windows_path(path)} kann nicht erstellt werden."

        def error_box():
            for box, children in g.boxes():
                if any(c["text"] == message for c in children):
                    return box
            return None

        wait_until(f'the error box "{message}"', error_box)
        g.screenshot("windows-read-only.png")
        err = next(w for w in g.dialogs() if w.id != dlg.id)
        g.focus(err)
        g.keys("Return")
        g.wait_gone("the error box to close", err.id)
        expect(open(path, "rb").read() == old, "the read-only file is unchanged",
               "the old bytes", "other bytes")
        expect(not (os.stat(path).st_mode & 0o222), "the file is still read-only", "r--r--r--",
               oct(os.stat(path).st_mode))
        leftovers = sorted(set(os.listdir(work)) & {"schreibgeschützt.txt.sicherung"})
        expect(not leftovers, "nothing kept aside beside it", "nothing", leftovers)
        # The name was not taken: "Speichern" asks for one.
        linux.save_by_keys(g)
        dlg = g.wait_dialog("the save dialog of \"Speichern\" after the refused save")
        g.focus(dlg)
        g.keys("Escape")
        g.wait_gone("the save dialog to close after Escape", dlg.id)
        g.close()


# --- (6b) names Windows cannot take as they are --------------------------------------


def long_folder(work, length):
    """A folder below work whose Windows path with "\\spiel.txt" is at least
    length characters long, in components of 60 letters."""
    folder = work
    while len(windows_path(os.path.join(folder, "spiel.txt"))) < length:
        folder = os.path.join(folder, "langer-ordnername-" + "x" * 42)
    os.makedirs(folder)
    return folder


def error_text_box(g, message):
    def probe():
        for box, children in g.boxes():
            if any(c["text"] == message for c in children):
                return box
        return None

    return wait_until(f'the error box "{message}"', probe)


def close_error_box(g, what, exclude=()):
    err = next(w for w in g.dialogs() if w.id not in exclude)
    g.focus(err)
    g.keys("Return")
    g.wait_gone(what, err.id)


def board_as_in(shot, before):
    diff = first_difference(shot, before, e2e.BOARD_RECT)
    return diff is None or f"the board differs from {before.path} first at {diff}"


def long_path(program, work, shots, linux_program):
    """A path of 300 characters typed into "Speichern unter..." and into
    "Öffnen...": saved and opened again; one of the same length whose last
    name is longer than a file system takes is refused with a message naming
    it, and the game stays."""
    path = os.path.join(long_folder(work, 300), "spiel.txt")
    log(f"a path of {len(windows_path(path))} characters")
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([1012])
        g.park_pointer()
        save_file(g, linux.save_as_by_keys, path, "Speichern unter... with 300 characters")
        data = wait_file(path, "the game saved under the long path")
        expect(SavedGame.parse(data, path).counters[2] == "1", "the saved game holds the shot",
               "1", SavedGame.parse(data, path).counters[2])
        g.click_rect(BUTTON2)
        g.wait_shot("the reset", labels_are({"Label4"}))
        open_file(g, linux.open_by_keys, path)
        g.wait_shot("the game opened again from the long path",
                    lambda s: s.at(cell_centre(1012)) in (CL_GREEN, CL_MAROON)
                    or f"{cell_name(1012)} shows {rgb(s.at(cell_centre(1012)))}")
        # "Speichern" goes to the opened long name.
        os.remove(path)
        linux.save_by_keys(g)
        expect(wait_file(path, "\"Speichern\" to the opened long name") == data,
               "the game saved again to the long name", "the same bytes", "other bytes")
        # A last name of 300 letters: no file system takes it.
        g.park_pointer()
        before = g.screenshot()
        too_long = os.path.join(work, "s" * 296 + ".txt")
        linux.save_as_by_keys(g)
        dlg = g.file_dialog(too_long, "Speichern unter... with a name of 300 letters")
        error_text_box(g, f"Datei {windows_path(too_long)} kann nicht erstellt werden.")
        close_error_box(g, "the error box to close", exclude=(dlg.id,))
        g.park_pointer()
        # Where the box was, the board repaints a moment after it is gone.
        g.wait_shot("the game as it was", lambda shot: board_as_in(shot, before))
        expect(os.path.exists(path) and open(path, "rb").read() == data,
               "the remembered file untouched", "the same bytes", "other bytes")
        g.close()


def device_names(program, work, shots, linux_program):
    """"CON.txt", "nul" and "com1.txt." are Windows' devices: refused with a
    message that says so before any question, in "Speichern unter..." and
    in "Öffnen...", and the game stays as it was."""
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([1012])
        g.park_pointer()
        before = g.screenshot()
        for typed, shown, device, how in (
                ("CON.txt", "CON.txt", "CON", linux.save_as_by_keys),
                ("nul", "nul.txt", "NUL", linux.save_as_by_keys),
                ("com1.txt.", "com1.txt.", "COM1", linux.open_by_keys),
                ("nul", "nul.txt", "NUL", linux.open_by_keys)):
            how(g)
            dlg = g.file_dialog(windows_path(os.path.join(work, typed)), f"the dialog for {typed}")
            name = windows_path(os.path.join(work, shown))
            error_text_box(g, f"Datei {name} kann nicht verwendet werden: {device} ist unter"
                           " Windows der Name eines Geräts, nicht einer Datei, auch mit einer"
                           " Endung. Bitte einen anderen Namen wählen.")
            expect(not any(b["text"] == "Bestätigung" for b, _ in g.boxes()),
                   f"{typed}: no overwrite question", "no question", "a question")
            close_error_box(g, f"the error box of {typed} to close", exclude=(dlg.id,))
            g.park_pointer()
            g.wait_shot(f"{typed}: the game as it was", lambda shot: board_as_in(shot, before))
        made = [n for n in os.listdir(work)
                if n.lower() in ("con.txt", "nul", "nul.txt", "com1.txt", "com1.txt.")]
        expect(not made, "no file of those names made", "none", made)
        g.close()


def file_in_use(program, work, shots, linux_program):
    """A saved game that another program holds open without sharing it:
    "Speichern" and "Öffnen..." say the file is in use, the file stays as it
    was and so does the game; once it is let go, "Speichern" writes it."""
    path = os.path.join(work, "offen.txt")
    holder = os.path.join(os.path.dirname(WineGame.probe_program), "hold_file.exe")
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        save_file(g, linux.save_as_by_keys, path, "Speichern unter...")
        old = wait_file(path, "the game saved")
        g.shoot([1012])
        g.park_pointer()
        before = g.wait_shot("the shot", lambda s: s.at(cell_centre(1012)) in (CL_GREEN, CL_MAROON)
                             or "cell 1012 unshot")
        hold = subprocess.Popen(["wine", holder, windows_path(path)], env=xs.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        try:
            expect(hold.stdout.readline().strip() == b"held", "the helper holds the file",
                   "held", "nothing")
            name = windows_path(path)
            linux.save_by_keys(g)
            error_text_box(g, f"Datei {name} wird von einem anderen Programm verwendet und kann"
                           " nicht gespeichert werden; sie bleibt unverändert.")
            close_error_box(g, "the error box of the save to close")
            open_file(g, linux.open_by_keys, path)
            error_text_box(g, f"Datei {name} wird von einem anderen Programm verwendet und kann"
                           " nicht geöffnet werden.")
            close_error_box(g, "the error box of the open to close")
            g.park_pointer()
            diff = first_difference(g.screenshot(), before, e2e.BOARD_RECT)
            expect(diff is None, "the game as it was", "the same board", diff)
        finally:
            open(path + ".release", "w").close()
            hold.wait(timeout=30)
        os.remove(path + ".release")
        expect(open(path, "rb").read() == old, "the file as it was", "the old bytes",
               "other bytes")
        beside = [n for n in os.listdir(work) if n.startswith("offen.txt.")]
        expect(not beside, "nothing made beside it", "nothing", beside)
        linux.save_by_keys(g)
        wait_file(path, "\"Speichern\" once the file is let go", old)
        g.close()


# --- (7) saved games between the Linux and the Windows program -----------------------


def resave(g, source, target):
    """Opens a saved game and saves it as another file; returns its bytes."""
    open_file(g, linux.open_by_keys, source)
    g.park_pointer()
    save_file(g, linux.save_as_by_keys, target, "Speichern unter...")
    return wait_file(target, f"{os.path.basename(source)} saved again")


def linux_to_windows(program, work, shots, linux_program):
    """Games the Linux program saved, opened and saved again here: the same
    bytes. Those kept in the tree, and one the Linux program saves now when
    it is built."""
    sources = [os.path.join(CORPUS, n) for n in ("start-up.txt", "started.txt", "mid-game.txt",
                                                 "finished.txt")]
    if linux_program and os.access(linux_program, os.X_OK):
        fresh = os.path.join(work, "linux-fresh.txt")
        sub = os.path.join(work, "linux")
        with e2e.XServer(sub) as xs, e2e.Game(xs, linux_program, sub, shots) as g:
            g.click_rect(BUTTON1)
            g.wait_shot("the Linux game started", labels_are(set()))
            g.shoot([0, 1012, 2024])
            g.park_pointer()
            linux.save_file(g, linux.save_as_by_keys, fresh, "Speichern unter... (Linux)")
            wait_file(fresh, "the Linux game saved")
            g.close()
        sources.append(fresh)
    else:
        log(f"no Linux program at {linux_program!r}: only the saved games kept in the tree")
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        for i, source in enumerate(sources):
            original = open(source, "rb").read()
            SavedGame.parse(original, source)
            again = resave(g, source, os.path.join(work, f"windows-{i}.txt"))
            expect(again == original, f"{os.path.basename(source)} saved again by Windows",
                   "the same bytes", f"{len(again)} other bytes")
            log(f"{os.path.basename(source)}: the same {len(again)} bytes")
        g.close()


def windows_to_linux(program, work, shots, linux_program):
    if not (linux_program and os.access(linux_program, os.X_OK)):
        raise e2e.Skipped(f"no Linux program at {linux_program!r} (build the Linux tree first)")
    mine = os.path.join(work, "windows.txt")
    again = os.path.join(work, "linux.txt")
    with WineServer(os.path.join(work, "windows")) as xs, WineGame(
            xs, program, os.path.join(work, "windows"), shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([0, 500, 1012, 1500, 2024])
        g.park_pointer()
        g.wait_shot("the shots painted", lambda s: s.at(cell_centre(2024)) != g.highlight
                    or "the last shot unshot", settled=True)
        save_file(g, linux.save_as_by_keys, mine, "Speichern unter...")
        original = wait_file(mine, "the Windows game saved")
        SavedGame.parse(original, mine)
        g.close()
    sub = os.path.join(work, "linux")
    with e2e.XServer(sub) as xs, e2e.Game(xs, linux_program, sub, shots) as g:
        linux.open_file(g, linux.open_by_keys, mine)
        g.park_pointer()
        linux.save_file(g, linux.save_as_by_keys, again, "Speichern unter... (Linux)")
        data = wait_file(again, "the Windows game saved again by Linux")
        g.close()
    expect(data == original, "the Windows game saved again by the Linux program",
           "the same bytes", "other bytes")


# --- (8) the keyboard and the focus ------------------------------------------------
# The focus rule of the desktop: a start by keyboard gives the board the focus,
# so the next Space shoots; a start by mouse leaves the focus with no button,
# so Space and Return do nothing and Tab starts at the first enabled stop.


def mouse_start_focus(program, work, shots, linux_program):
    """A click on "Spiel starten" leaves the focus with no button: Space and
    Return reset nothing and close nothing; Tab starts at the first enabled
    stop."""
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started by mouse", labels_are(set()))
        g.shoot([1012])
        g.park_pointer()
        g.wait_shot("the shot", lambda s: s.at(cell_centre(1012)) in (CL_GREEN, CL_MAROON)
                    or "cell 1012 unshot")
        g.expect_focus("after a start by mouse", None)
        before = g.screenshot()
        xs.xdotool("windowfocus", "--sync", g.window.id)
        g.keys("space", "Return", "KP_Enter", "Tab")
        # The Tab's focus comes after the keys before it have been handled.
        g.expect_focus("the first Tab after a start by mouse", "Spiel zurücksetzen")
        g.park_pointer()
        after = g.screenshot()
        for name, rect in (("board", e2e.BOARD_RECT), ("counters and messages",
                                                       e2e.OVERVIEW_RECT)):
            diff = first_difference(after, before, rect)
            expect(diff is None, f"Space and Return after a start by mouse leave the {name}",
                   f"as in {before.path}", diff and f"differs first at client {diff}", after)
        g.close()


def differing(a, b, rect, inset=2):
    """How many pixels differ between two screenshots inside rect, kept
    inset pixels off its edges (the button's own frame)."""
    x, y, w, h = rect
    inner = (x + inset, y + inset, w - 2 * inset, h - 2 * inset)
    ra, rb = a.region(inner), b.region(inner)
    return sum(1 for i in range(0, len(ra), 3) if ra[i:i + 3] != rb[i:i + 3])


def underline_added(before, after, rect, inset=2):
    """Whether after shows a short horizontal line of ink in rect that before
    lacks, and nothing else changed: an access key's underline appearing.
    True or what changed instead."""
    x, y, w, h = rect
    changed = [(xx, yy) for yy in range(y + inset, y + h - inset)
               for xx in range(x + inset, x + w - inset) if before.at((xx, yy)) != after.at((xx, yy))]
    if not changed:
        return "no pixel changed"
    rows = {yy for _, yy in changed}
    darker = all(sum(after.at(p)) < sum(before.at(p)) for p in changed)
    if len(changed) >= 3 and len(rows) <= 2 and darker:
        return True
    return f"{len(changed)} pixels in {len(rows)} rows changed, darker: {darker}"


def focus_cues(program, work, shots, linux_program):
    """At start-up "Spiel starten" has the focus but shows no focus frame, as
    nothing has used the keyboard yet; the very first key, a Tab, moves the
    focus to "Spiel zurücksetzen" and shows its frame at once. No access key
    is underlined before the keyboard is used; Alt underlines "S&chließen"'s."""
    with WineServer(work) as xs:
        focus_frame_after_tab(program, work, shots, xs)
        with WineGame(xs, program, work, shots) as g:
            g.park_pointer()
            start = g.wait_shot("the window at start-up again", labels_are({"Label4"}),
                                settled=True)
            g.window_keys("alt")
            g.park_pointer()
            g.wait_shot("Alt underlines the access key of \"S&chließen\", hidden before",
                        lambda s: underline_added(start, s, BITBTN1))
            g.window_keys("Escape")
            g.close()


def focus_frame_after_tab(program, work, shots, xs):
    with WineGame(xs, program, work, shots) as g:
        g.park_pointer()
        start = g.wait_shot("the window at start-up", labels_are({"Label4"}), settled=True)
        g.expect_focus("the focus at start-up", "Spiel starten")
        g.window_keys("Tab")
        g.expect_focus("the first Tab", "Spiel zurücksetzen")
        g.park_pointer()

        def framed(shot):
            n = differing(start, shot, BUTTON2)
            return n >= 100 or f"{n} pixels of \"Spiel zurücksetzen\" changed"

        after = g.wait_shot("the focus frame on \"Spiel zurücksetzen\" after the first Tab",
                            framed)
        # Had "Spiel starten" shown a frame at start-up, it would have lost it.
        n = differing(start, after, BUTTON1)
        expect(n == 0, "no focus frame on \"Spiel starten\" before the first key",
               "no pixel changed", f"{n} pixels", after)
        g.wait_shot("the first Tab underlines the access key of \"S&chließen\" too",
                    lambda s: underline_added(start, s, BITBTN1))
        g.close()


def return_key(program, work, shots, linux_program):
    """Return and the keypad's Enter press the focused button, and shoot on
    the board."""
    with WineServer(work) as xs, WineGame(xs, program, work, shots) as g:
        hl = g.highlight
        g.wait_shot("the window at start-up", labels_are({"Label4"}))
        g.window_keys("Return")  # "Spiel starten" has the focus at start-up
        g.wait_shot("Return on \"Spiel starten\": the game started", labels_are(set()))
        g.expect_focus("after a start by Return", "Spielfeld")
        g.window_keys("Return")
        g.wait_shot("Return on the board shoots its top-left cell",
                    lambda s: s.at(cell_centre(0)) in (CL_GREEN, CL_MAROON) or "cell 0 unshot")
        g.window_keys("Tab", "KP_Enter")
        g.wait_shot("keypad Enter on \"Spiel zurücksetzen\": the reset",
                    all_of(labels_are({"Label4"}), cells_are({0: hl})))
        g.window_keys("shift+Tab", "KP_Enter")
        g.wait_shot("keypad Enter on \"Spiel starten\": the game started", labels_are(set()))
        g.window_keys("Tab", "Tab", "Return")
        code = g.wait_exit("Return on \"S&chließen\"")
        expect(code == 0, "exit code after Return on \"S&chließen\"", 0,
               f"{code}; output: {g.program_output()}")


SCENARIOS = {
    "window_layout": window_layout,
    "board_colours": board_colours,
    "texts_readable": texts_readable,
    "whole_game_mouse": run_linux(linux.whole_game),
    "whole_game_own_fleet": whole_game_own_fleet,
    "keyboard_whole_game": run_linux(linux.keyboard_whole_game),
    "keyboard_start": run_linux(linux.keyboard_start),
    "mouse_start_focus": mouse_start_focus,
    "tab_cycle": run_linux(linux.tab_cycle),
    "return_key": return_key,
    "focus_cues": focus_cues,
    "save_reset_open": run_linux(linux.save_reset_open),
    "overwrite_no": run_linux(linux.overwrite_no),
    "refused_file": run_linux(linux.refused_file),
    "close_ways": run_linux(linux.close_ways),
    "menu_keys_greyed": run_linux(linux.menu_keys_greyed),
    # Windows lets no program destroy another's window, and Wine does not
    # tell its windows when their X window is destroyed: closed instead.
    # (Wine's own notes on its output are not the program's.)
    "question_closed": lambda program, work, shots, linux_program:
        linux.question_closed_from_outside(program, work, shots, linux.close_request,
                                           quiet=False),
    "german_boxes": german_boxes,
    "umlaut_name": umlaut_name,
    "typed_without_extension": typed_without_extension,
    "read_only": read_only,
    "long_path": long_path,
    "device_names": device_names,
    "file_in_use": file_in_use,
    "linux_to_windows": linux_to_windows,
    "windows_to_linux": windows_to_linux,
}

if __name__ == "__main__":
    sys.exit(wine_e2e.main(SCENARIOS))
