"""End-to-end scenarios: the real program on its own X server, played with
the mouse and the keyboard. Run one with
    scenarios.py NAME --program build-test/app/tovrandel --work DIR [--screenshots DIR]"""

import os
import re
import socket
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tovrandel_e2e import (  # noqa: E402
    BITBTN1,
    BOARD_RECT,
    BUTTON1,
    BUTTON2,
    CELLS,
    BoardSeen,
    CL_BLACK,
    CL_GREEN,
    CL_MAROON,
    HEADER,
    HERE,
    OVERVIEW_RECT,
    SPEEDBUTTON1,
    SPEEDBUTTON2,
    Failure,
    Game,
    SavedGame,
    Ship,
    XServer,
    all_of,
    cell_centre,
    cell_name,
    cells_are,
    check_fleet,
    cursor_keys,
    cursor_on,
    end_process,
    expect,
    first_difference,
    grid_in_place,
    fleet_words,
    label_state,
    labels_are,
    log,
    main,
    no_cursor,
    rgb,
    wait_file,
    wait_until,
)

# The hidden fleet of the prepared game, touching all four corners.
FLEET = [
    Ship("white", 0, 0, 10, True),  # cell 0
    Ship("green", 0, 12, 8, True),
    Ship("red", 0, 43, 4, False),  # cell 44
    Ship("lime", 5, 30, 8, False),
    Ship("blue", 10, 0, 6, True),
    Ship("fuchsia", 15, 5, 4, False),
    Ship("navy", 20, 20, 6, True),
    Ship("purple", 30, 10, 4, True),
    Ship("aqua", 39, 43, 6, False),  # cell 2024
    Ship("yellow", 43, 0, 4, True),  # cell 1980
]
check_fleet(FLEET)
SHIP_CELLS = {k for s in FLEET for k in s.cells}


def water(row, col):
    k = row * 45 + col
    assert k not in SHIP_CELLS
    return k


def prepared_game():
    """A running game with no shot yet and the fleet above."""
    return SavedGame(
        ["0", "0", "0", "2025", "0", "10"],
        ["0", "0", "0", "0", "0", "1", "1"],
        ["blau"] * CELLS,
        fleet_words(FLEET),
    )


# Keyboard paths through the menus: Alt + access key, then rows down.
def open_by_keys(g):
    g.menu_keys("d", 0)  # "Öffnen..."


def save_by_keys(g):
    g.menu_keys("d", 1)  # "Speichern"


def save_as_by_keys(g):
    g.menu_keys("d", 2)  # "Speichern unter..."


def save_as_by_mouse(g):
    g.menu_mouse(20, 2, 3)  # "&Datei" is the first title; its third row


def quit_by_keys(g):
    g.menu_keys("s", -1)  # "Beenden", the last row of "&Spiel"


def open_file(g, how, path):
    how(g)
    dlg = g.file_dialog(path, "Öffnen...")
    g.wait_gone("the open dialog to close after Enter", dlg.id)


def save_file(g, how, path, what):
    how(g)
    dlg = g.file_dialog(path, what)
    g.wait_gone(f"the dialog of {what} to close after Enter", dlg.id)


def no_other_window(g, what):
    others = g.dialogs()
    expect(not others, what, "no dialog", others)


def settled_hit_colour(shot, k, highlight):
    """The window-frame colour of an earlier hit: a gray, neither the
    unshot colour nor black."""
    c = shot.at(cell_centre(k))
    ok = c[0] == c[1] == c[2] and c not in (CL_BLACK, (255, 255, 255)) and c != highlight
    expect(ok, f"{cell_name(k)}, an earlier hit, shows the window-frame gray",
           "a gray other than black, white and the unshot colour", rgb(c), shot)
    return c


# --- (1) a whole game from a prepared file --------------------------------------


def whole_game(program, work, shots):
    path = os.path.join(work, "flotte.txt")
    prepared_game().write(path)
    miss1, miss2 = water(25, 35), water(40, 20)
    water(40, 21)
    order = [k for s in FLEET for k in s.cells]  # ship by ship
    first = FLEET[0].cells

    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        hl = g.highlight
        g.wait_shot("the window as at start-up", all_of(
            labels_are({"Label4"}), grid_in_place(hl), cells_are({k: hl for k in range(CELLS)})))

        open_file(g, open_by_keys, path)
        g.wait_shot("the prepared game opened: no status message", labels_are(set()))

        g.shoot([miss1])
        g.wait_shot("a miss: maroon cell, \"Daneben!\"",
                    all_of(cells_are({miss1: CL_MAROON}), labels_are({"Label2"})))
        g.shoot([first[0]])
        g.wait_shot("a hit after a miss: green cell, the miss black, \"Treffer!\"",
                    all_of(cells_are({first[0]: CL_GREEN, miss1: CL_BLACK}),
                           labels_are({"Label1"})))
        # Not shots: the right and the middle button, and presses on shot
        # cells. The counters in the saved file below would show them.
        g.shoot([first[1]], button=3)
        g.shoot([first[1]], button=2)
        g.shoot([miss1, first[0]])
        g.shoot([first[1]])
        shot = g.wait_shot("a second hit", cells_are({first[1]: CL_GREEN}), settled=True)
        frame = settled_hit_colour(shot, first[0], hl)
        log(f"an earlier hit shows {rgb(frame)}")

        g.shoot(first[2:])
        expected = {k: frame for k in first[:-1]}
        expected[first[-1]] = CL_GREEN
        g.wait_shot("the battleship sunk: \"Schiff versenkt!\" beside \"Treffer!\"",
                    all_of(cells_are(expected), labels_are({"Label1", "Label5"})))

        nxt = order[len(first)]
        g.shoot([nxt])
        g.wait_shot("the next hit hides \"Schiff versenkt!\"",
                    all_of(cells_are({nxt: CL_GREEN}), labels_are({"Label1"})))

        g.shoot(order[len(first) + 1:])
        expected = {k: frame for k in order[:-1]}
        expected.update({order[-1]: CL_GREEN, miss1: CL_BLACK})
        g.wait_shot("the last ship sunk", all_of(cells_are(expected),
                                                 labels_are({"Label1", "Label5"})))

        # Saving to the opened file needs no dialog.
        before = open(path, "rb").read()
        g.click_rect(SPEEDBUTTON2)
        data = wait_file(path, "the diskette button to save over the opened file", before)
        g.park_pointer()
        no_other_window(g, "saving to the opened file asks nothing")
        saved = SavedGame.parse(data, path)
        expect(saved.counters == ["120", "1", "121", "1904", "10", "0"],
               "counters after sinking the fleet (hits, misses, shots, left, sunk, missing)",
               ["120", "1", "121", "1904", "10", "0"], saved.counters)
        expect(saved.flags == ["0", "0", "1", "1", "0", "1", "1"],
               "flags after sinking the fleet (lines 7-13)",
               ["0", "0", "1", "1", "0", "1", "1"], saved.flags)
        want_player = ["blau"] * CELLS
        for k in order[:-1]:
            want_player[k] = "grau"
        want_player[order[-1]] = "gruen"
        want_player[miss1] = "schwarz"
        want_fleet = ["black"] * CELLS
        want_fleet[order[-1]] = "gray"
        diff = [cell_name(k) for k in range(CELLS)
                if (saved.player[k], saved.fleet[k]) != (want_player[k], want_fleet[k])]
        expect(not diff, "cell words after sinking the fleet", "every cell as shot", diff[:5])

        # Two quick presses on neighbouring cells, the second one taken for
        # a double click, are two shots.
        g.press_across_edge(miss2)
        g.wait_shot("the shots after the last sinking: \"Du hast alle Schiffe versenkt!\"",
                    all_of(cells_are({miss2: CL_BLACK, miss2 + 1: CL_MAROON,
                                      order[-1]: frame}),
                           labels_are({"Label3", "Label2"})))

        path2 = os.path.join(work, "ende.txt")
        save_file(g, save_as_by_keys, path2, "Speichern unter...")
        saved = SavedGame.parse(wait_file(path2, "the game saved as ende.txt"), path2)
        expect(saved.counters == ["120", "3", "123", "1902", "10", "0"],
               "counters after two more shots", ["120", "3", "123", "1902", "10", "0"],
               saved.counters)
        expect(saved.flags == ["1", "0", "0", "0", "1", "1", "1"],
               "flags after two more shots", ["1", "0", "0", "0", "1", "1", "1"], saved.flags)
        g.close()


# --- (2) save, reset, open -----------------------------------------------------


def save_reset_open(program, work, shots):
    path = os.path.join(work, "stand.txt")
    path2 = os.path.join(work, "weiter.txt")
    targets = [0, 44, 1012, 1980, 2024, 506]

    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        hl = g.highlight
        g.shoot([1100])  # before the start: the board takes nothing
        g.click_rect(BUTTON1)
        g.wait_shot("\"Spiel starten\" hides \"Starte das Spiel!\"", labels_are(set()))
        g.shoot(targets)

        def all_shot(shot):
            left = [cell_name(k) for k in targets if shot.at(cell_centre(k)) == hl]
            return True if not left else "still unshot: " + ", ".join(left)

        g.park_pointer()
        before = g.wait_shot("the shots painted", all_shot, settled=True)
        before = g.screenshot("e2e-after-shots.png")
        log(f"kept {before.path}")
        last = before.at(cell_centre(targets[-1]))
        expect(last in (CL_GREEN, CL_MAROON), "the latest shot is green or maroon",
               "rgb(0,128,0) or rgb(128,0,0)", rgb(last), before)

        save_file(g, save_as_by_mouse, path, "Speichern unter... (mouse)")
        saved = SavedGame.parse(wait_file(path, "the game saved as stand.txt"), path)
        hits = sum(1 for k in targets if saved.player[k] in ("grau", "gruen"))
        want = [str(hits), str(len(targets) - hits), str(len(targets)),
                str(2025 - len(targets)), "0", "10"]
        expect(saved.counters == want, "counters of the saved game", want, saved.counters)
        shot_words = [saved.player[k] for k in targets]
        expect(shot_words[-1] in ("gruen", "rot") and
               all(w in ("grau", "schwarz") for w in shot_words[:-1]),
               "player words of the shot cells", "earlier grau/schwarz, latest gruen/rot",
               shot_words)
        expect(sum(1 for w in saved.player if w == "blau") == 2025 - len(targets),
               "all other cells unshot", 2025 - len(targets),
               sum(1 for w in saved.player if w == "blau"))
        ship_words = sum(1 for w in saved.fleet if w != "black")
        settled = sum(1 for w in shot_words[:-1] if w == "grau")
        expect(ship_words == 120 - settled, "ship cells on the hidden grid",
               120 - settled, ship_words)

        g.click_rect(BUTTON2)
        g.wait_shot("the reset: an empty board, \"Starte das Spiel!\"",
                    all_of(labels_are({"Label4"}), cells_are({k: hl for k in range(CELLS)})))

        open_file(g, lambda g: g.click_rect(SPEEDBUTTON1), path)
        g.park_pointer()

        def as_before(shot):
            for name, rect in (("board", BOARD_RECT), ("counters and messages", OVERVIEW_RECT)):
                if shot.region(rect) != before.region(rect):
                    x, y = first_difference(shot, before, rect)
                    return (f"the {name} differs from {before.path} first at client"
                            f" {x},{y}: {rgb(shot.at((x, y)))} instead of"
                            f" {rgb(before.at((x, y)))}")
            return True

        g.wait_shot("the opened game looks as it was saved", as_before)

        # The next shot goes on as if never saved: the latest shot settles.
        intact = next(k for k in range(CELLS) if saved.fleet[k] not in ("black", "gray"))
        g.shoot([intact])
        latest = targets[-1]
        shot = g.wait_shot("a hit on an intact ship cell after opening",
                           all_of(cells_are({intact: CL_GREEN}), labels_are({"Label1"})),
                           settled=True)
        if saved.player[latest] == "rot":
            expect(shot.at(cell_centre(latest)) == CL_BLACK, "the saved miss settles black",
                   rgb(CL_BLACK), rgb(shot.at(cell_centre(latest))), shot)
        else:
            settled_hit_colour(shot, latest, hl)

        save_file(g, save_as_by_keys, path2, "Speichern unter...")
        again = SavedGame.parse(wait_file(path2, "the game saved as weiter.txt"), path2)
        want = [str(hits + 1), str(len(targets) - hits), str(len(targets) + 1),
                str(2024 - len(targets)), "0", "10"]
        expect(again.counters == want, "counters after one more hit", want, again.counters)
        expect(again.fleet[intact] == "gray" and again.player[intact] == "gruen",
               f"words of the new hit, {cell_name(intact)}", ("gruen", "gray"),
               (again.player[intact], again.fleet[intact]))

        # The reset forgets the file name: "Speichern" asks for one again.
        g.click_rect(BUTTON2)
        save_by_keys(g)
        dlg = g.wait_dialog("the save dialog of \"Speichern\" after the reset")
        g.focus(dlg)
        g.keys("Escape")
        g.wait_gone("the save dialog to close after Escape", dlg.id)
        g.close()


# --- (3) "&Nein" keeps the old file ----------------------------------------------


def overwrite_no(program, work, shots):
    path = os.path.join(work, "alt.txt")
    path_b = os.path.join(work, "neu.txt")
    old = "Nicht überschreiben!\r\n".encode("cp1252")
    with open(path, "wb") as f:
        f.write(old)

    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([1012])
        g.wait_shot("the first shot", lambda s: s.at(cell_centre(1012)) != g.highlight
                    or "cell 1012 still unshot")

        # No name yet: "Speichern" asks for one, then whether to overwrite.
        save_by_keys(g)
        dlg = g.file_dialog(path, "Speichern")
        g.confirm_box("Escape")
        g.wait_gone("the save dialog to close", dlg.id)

        # "&Nein" left the name empty, so "Speichern" asks again.
        save_by_keys(g)
        dlg = g.file_dialog(path, "Speichern after \"&Nein\"")
        expect(open(path, "rb").read() == old, "\"&Nein\" leaves the old file unchanged",
               repr(old), repr(open(path, "rb").read()[:60]))
        g.confirm_box("Return")
        g.wait_gone("the save dialog to close", dlg.id)
        saved = SavedGame.parse(wait_file(path, "\"&Ja\" to overwrite alt.txt", old), path)
        expect(saved.counters[2] == "1", "the overwritten file holds the one shot", "1",
               saved.counters[2])

        # Now the name is known: "Speichern" writes without asking.
        first = open(path, "rb").read()
        g.shoot([1013])
        save_by_keys(g)
        data = wait_file(path, "\"Speichern\" to the remembered name", first)
        g.park_pointer()
        no_other_window(g, "\"Speichern\" to the remembered name asks nothing")
        expect(SavedGame.parse(data, path).counters[2] == "2",
               "the silently saved file holds both shots", "2",
               SavedGame.parse(data, path).counters[2])

        # Save as to the remembered file still asks; "&Nein" keeps it.
        save_as_by_keys(g)
        dlg = g.file_dialog(path, "Speichern unter... to the remembered file")
        g.confirm_box("Escape")
        g.wait_gone("the save dialog to close", dlg.id)
        save_file(g, save_as_by_keys, path_b, "Speichern unter... to a new file")
        new = wait_file(path_b, "the game saved as neu.txt")
        expect(open(path, "rb").read() == data,
               "\"&Nein\" to overwriting the remembered file leaves it unchanged",
               "the bytes saved before", "other bytes")
        expect(new == data, "a new file of the unchanged game holds the same bytes",
               "identical", "different")
        g.close()


def destroy_window(g, wid):
    g.xs.xdotool("windowclose", wid)


def close_request(g, wid):
    subprocess.run([sys.executable, os.path.join(HERE, "close_request.py"), wid],
                   env=g.xs.env, check=True)


def question_closed_from_outside(program, work, shots, how=destroy_window, quiet=True):
    """The question "Bestätigung" whose window is destroyed from outside
    (or closed, where the desktop cannot destroy another's window) answers
    as "&Nein" would: the old file stays, and the game takes shots again."""
    path = os.path.join(work, "alt.txt")
    old = "Nicht überschreiben!\r\n".encode("cp1252")
    with open(path, "wb") as f:
        f.write(old)
    with XServer(work, window_manager=True) as xs, Game(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([1012])
        g.wait_shot("the first shot", lambda s: s.at(cell_centre(1012)) != g.highlight
                    or "cell 1012 still unshot")
        save_by_keys(g)
        dlg = g.file_dialog(path, "Speichern")
        box = g.wait_dialog('the question "Bestätigung"', name="Bestätigung")
        how(g, box.id)
        g.wait_gone('the question closed from outside to be given up', box.id)
        g.wait_gone("the save dialog to close", dlg.id)
        g.shoot([1013])
        g.wait_shot("a shot after the question was destroyed",
                    lambda s: s.at(cell_centre(1013)) in (CL_GREEN, CL_MAROON)
                    or "cell 1013 still unshot")
        expect(open(path, "rb").read() == old, "the destroyed question writes nothing",
               repr(old), repr(open(path, "rb").read()[:60]))
        # Still asks for a name: nothing was saved.
        save_by_keys(g)
        dlg = g.file_dialog(path, "Speichern after the destroyed question")
        g.confirm_box("Escape")
        g.wait_gone("the save dialog to close", dlg.id)
        g.close()
        out = g.program_output()
        if quiet:
            expect(out == "(nothing)", "the program says nothing of the destroyed window",
                   "(nothing)", out)


def i3_stacked_tile(program, work, shots):
    """i3 splits a 2560 x 1440 screen vertically: the game opens into the
    lower tile, which i3 gives it right after it maps, and fits the whole
    layout into it: every row of the board and the box below the counters
    inside the window, no scroll bar."""
    with XServer(work, window_manager="i3", screen=(2560, 1440)) as xs:
        upper = subprocess.Popen(["xmessage", "-name", "oben", "oben"], env=xs.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until("the upper window", lambda: xs.xdotool(
                "search", "--onlyvisible", "--classname", "oben", check=False).strip())
            # The next window goes below it.
            xs.run("i3-msg", "split", "vertical")
            with Game(xs, program, work, shots, at_layout_size=False) as g:
                def settled():
                    a = g.describe(g.window.id)
                    time.sleep(0.3)
                    b = g.describe(g.window.id)
                    return b if a and b and (a.x, a.y, a.w, a.h) == (b.x, b.y, b.w, b.h) \
                        and b.y > 0 else None

                g.window = wait_until("the game in its tile", settled)
                log(f"tiled: {g.window}")
                expect(g.window.y + g.window.h <= 1440 and g.window.h < 800,
                       "the window in the lower tile", "below the upper, inside the screen",
                       g.window)

                def board_or_none():
                    try:
                        return BoardSeen(g.screenshot(), whole=True, layout_wide=False)
                    except Failure:
                        return None

                board = wait_until("the whole board in the tile", board_or_none)
                n = board.cell_size()[0]
                left, top, right, bottom = board.outer()
                expect(bottom <= g.window.h and right <= g.window.w,
                       "every row of the board inside the window", f"<= {g.window.h}", bottom,
                       board.shot)
                # The layout's client area, 762 pixels high at 15 a cell, below
                # the menu bar: the board's top less its place in the layout.
                menu = top - (8 + 16 + 30) * n / 15
                need = menu + 762 * n / 15
                expect(need <= g.window.h + 1, f"the whole layout at {n} pixels a cell inside"
                       " the window", f"{need:.0f} <= {g.window.h}", g.window.h, board.shot)
                g.close()
        finally:
            end_process(upper)


def two_monitors(program, work, shots):
    """X11 with two monitors of different sizes side by side, under openbox:
    the window opens on the larger; moved onto the smaller, it fits that one,
    frame and title bar inside, and moved back it fits the larger again."""
    monitors = {"GROSS": (0, 0, 1920, 1080), "KLEIN": (1920, 0, 1366, 768)}
    with XServer(work, window_manager=True, screen=(1920 + 1366, 1080)) as xs:
        for name, (x, y, w, h) in monitors.items():
            # At 96 dots per inch.
            xs.run("xrandr", "--setmonitor", name,
                   f"{w}/{round(w * 25.4 / 96)}x{h}/{round(h * 25.4 / 96)}+{x}+{y}", "none")
        with Game(xs, program, work, shots, at_layout_size=False) as g:
            def settled():
                a = g.describe(g.window.id)
                time.sleep(0.3)
                b = g.describe(g.window.id)
                ext = xs.frame_extents(g.window.id)
                same = a and b and (a.x, a.y, a.w, a.h) == (b.x, b.y, b.w, b.h)
                return (b, ext) if same and any(ext) else None

            def check_on(name, what):
                g.window, (fl, fr, ft, fb) = wait_until(f"{what}: the window to settle", settled)
                frame = (g.window.x - fl, g.window.y - ft, g.window.w + fl + fr,
                         g.window.h + ft + fb)
                mx, my, mw, mh = monitors[name]
                log(f"{what}: {g.window}, frame {frame}")
                expect(frame[0] >= mx and frame[1] >= my and frame[0] + frame[2] <= mx + mw
                       and frame[1] + frame[3] <= my + mh,
                       f"{what}: the frame with its title bar inside {name}", monitors[name],
                       frame)

                def board_or_none():
                    try:
                        return BoardSeen(g.screenshot(), whole=True)
                    except Failure:
                        return None

                board = wait_until(f"{what}: the whole board drawn", board_or_none)
                return board.cell_size()[0]

            large = check_on("GROSS", "opened on the larger monitor")
            xs.xdotool("windowmove", g.window.id, 1920 + 40, 40)
            small = check_on("KLEIN", "moved onto the smaller monitor")
            expect(small < large, "the cells smaller on the smaller monitor", f"< {large}",
                   small)
            xs.xdotool("windowmove", g.window.id, 100, 40)
            again = check_on("GROSS", "moved back onto the larger monitor")
            expect(again == large, "the cells as large as before on the larger monitor", large,
                   again)
            g.close()


# --- (4) a refused file changes nothing ------------------------------------------


def refused_file(program, work, shots):
    mine = os.path.join(work, "meins.txt")
    other = prepared_game()
    utf8 = SavedGame(other.counters, other.flags, other.player, other.fleet,
                     HEADER.encode("utf-8"))
    lower = SavedGame(other.counters, other.flags, other.player, other.fleet,
                      HEADER.lower().encode("cp1252"))
    cases = [
        ("utf8-header.txt", utf8.to_bytes(), open_by_keys, None),
        ("lower-case-header.txt", lower.to_bytes(), lambda g: g.click_rect(SPEEDBUTTON1), None),
        ("4063-lines.txt", b"".join(l + b"\r\n" for l in other.lines()[:-1]), open_by_keys,
         None),
        ("empty-line.txt",
         b"".join((b"" if i == 100 else l) + b"\r\n" for i, l in enumerate(other.lines())),
         open_by_keys, None),
        ("missing.txt", None, open_by_keys, "error box"),
    ]

    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([100, 101, 102])
        g.park_pointer()
        shown = g.wait_shot("three shots", lambda s: all(s.at(cell_centre(k)) != g.highlight
                                                         for k in (100, 101, 102)) or "unshot",
                            settled=True)
        save_file(g, save_as_by_keys, mine, "Speichern unter...")
        kept = wait_file(mine, "the game saved as meins.txt")
        g.park_pointer()

        # The window repaints where the dialog was a moment after the dialog
        # is gone; the picture to compare with must not hold the dialog. The
        # board is as before the save; elsewhere the keys may have shown the
        # focus cues.
        def repainted(shot):
            diff = first_difference(shot, shown, BOARD_RECT)
            return diff is None or (f"the board as in {shown.path}: differs first at client"
                                    f" {diff[0]},{diff[1]}")

        before = g.wait_shot("the board after the save, as before it", repainted)

        failures = []
        for name, content, how, box in cases:
            path = os.path.join(work, name)
            if content is not None:
                with open(path, "wb") as f:
                    f.write(content)
            try:
                open_file(g, how, path)
                if box:
                    err = g.wait_dialog(f"the {box} for {name}")
                    log(f"{name}: {err}")
                    g.focus(err)
                    g.keys("Return")
                    g.wait_gone(f"the {box} to close", err.id)
                # "Speichern" still goes to meins.txt, silently, with the same bytes.
                os.remove(mine)
                save_by_keys(g)
                data = wait_file(mine, f"\"Speichern\" to meins.txt after opening {name}")
                g.park_pointer()
                no_other_window(g, f"\"Speichern\" after opening {name} asks nothing")
                expect(data == kept, f"the next save after opening {name}",
                       "the same bytes as before", "other bytes")
                # The window repaints where the menu was a moment after the
                # menu is gone; on a busy machine a picture may come between.
                def as_before(shot):
                    diff = first_difference(shot, before,
                                            (0, 0, before.width, before.height - g.client_y))
                    return diff is None or (f"as in {before.path}: differs first at client"
                                            f" {diff[0]},{diff[1]}")

                g.wait_shot(f"the window after opening {name}", as_before, timeout=3)
                log(f"{name}: refused, nothing changed")
            except Failure as e:
                failures.append(f"[{name}] {e}")
                # The window may be left with a dialog open: no use going on.
                break
        if failures:
            raise Failure("\n".join(failures))
        g.close()


# --- (5) three ways to close ----------------------------------------------------


def close_ways(program, work, shots):
    def by_menu(g):
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([1012])
        quit_by_keys(g)

    def by_button(g):
        g.click_rect(BITBTN1)

    def by_access_key(g):
        g.window_keys("alt+c")  # the c of "S&chließen"

    def by_close_request(g):
        g.shoot([1012])  # not started: the board takes nothing
        subprocess.run([sys.executable, os.path.join(HERE, "close_request.py"), g.window.id],
                       env=g.xs.env, check=True)

    failures = []
    for name, how in (("Beenden", by_menu), ("S&chließen", by_button), ("Alt+C", by_access_key),
                      ("the window's close request", by_close_request)):
        sub = os.path.join(work, name.replace("&", "").replace(" ", "-").replace("'", ""))
        try:
            with XServer(sub) as xs, Game(xs, program, sub, shots) as g:
                how(g)
                code = g.wait_exit(name)
                expect(code == 0, f"exit code after {name}", 0,
                       f"{code}; output: {g.program_output()}")
                log(f"{name}: ended with exit code 0")
        except Failure as e:
            failures.append(f"[{name}] {e}")
    if failures:
        raise Failure("\n".join(failures))


# --- (6) how the desktop knows the window ------------------------------------

SOURCE = os.path.join(HERE, "..", "..")
DESKTOP_ENTRY = os.path.join(SOURCE, "packaging", "io.github.tovrandel.Tovrandel.desktop")
ICON_PICTURES = os.path.join(SOURCE, "packaging", "icons", "png")
ICON_SIDES = (16, 32, 48, 64, 128)


def window_icons(xs, wid):
    """The pictures of a window's _NET_WM_ICON by side: lists of ARGB words."""
    # xprop cuts long properties short unless told a length.
    out = xs.run("xprop", "-len", "16777216", "-id", wid, "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+",
                 "_NET_WM_ICON")
    if "=" not in out or "not found" in out:
        return {}
    words = [int(w) for w in out.split("=", 1)[1].replace(",", " ").split()]
    icons = {}
    i = 0
    while i + 2 <= len(words):
        w, h = words[i], words[i + 1]
        expect(w == h and i + 2 + w * h <= len(words), "a square, complete icon picture",
               "w == h", f"{w} x {h} with {len(words) - i - 2} words left")
        icons[w] = words[i + 2 : i + 2 + w * h]
        i += 2 + w * h
    return icons


def picture_argb(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    return [(raw[i + 3] << 24) | (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2]
            for i in range(0, len(raw), 4)]


def same_pixel(a, b):
    """Equal, or both fully transparent, or apart by rounding only (Qt keeps
    the pictures premultiplied and unmultiplies them for the property)."""
    if a == b or (a >> 24 == 0 and b >> 24 == 0):
        return True
    return all(abs(((a >> s) & 255) - ((b >> s) & 255)) <= 2 for s in (0, 8, 16, 24))


def window_identity(program, work, shots):
    """Under a window manager (openbox), the window is managed, names the
    class its menu entry expects (StartupWMClass) and carries the game's
    icon in each size up to 128 pixels, pixel for pixel the pictures the package installs."""
    with open(DESKTOP_ENTRY, encoding="utf-8") as f:
        entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    with XServer(work, window_manager=True) as xs, Game(xs, program, work, shots) as g:
        clients = xs.run("xprop", "-root", "-notype", "_NET_CLIENT_LIST")
        managed = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", clients)]
        expect(int(g.window.id) in managed, "openbox manages the window",
               f"window {int(g.window.id):#x} in _NET_CLIENT_LIST", clients.strip())

        wm_class = re.findall(r'"([^"]*)"', xs.run("xprop", "-id", g.window.id, "-notype",
                                                  "WM_CLASS"))
        expect(len(wm_class) == 2 and wm_class[1] == entry["StartupWMClass"],
               "the window's WM_CLASS (instance, class) against the menu entry's StartupWMClass",
               f'class "{entry["StartupWMClass"]}"', wm_class)

        icons = window_icons(xs, g.window.id)
        expect(sorted(icons) == list(ICON_SIDES), "the sides of the window's _NET_WM_ICON pictures",
               list(ICON_SIDES), sorted(icons))
        for side in ICON_SIDES:
            want = picture_argb(os.path.join(ICON_PICTURES, f"tovrandel-{side}.png"))
            wrong = [i for i, (a, b) in enumerate(zip(icons[side], want)) if not same_pixel(a, b)]
            expect(not wrong, f"the {side} x {side} icon against tovrandel-{side}.png",
                   "the same pixels", wrong and f"{len(wrong)} differ, first at"
                   f" {wrong[0] % side},{wrong[0] // side}: {icons[side][wrong[0]]:#010x}"
                   f" instead of {want[wrong[0]]:#010x}")
        log(f"WM_CLASS {wm_class}, icons {sorted(icons)}, managed by openbox")
        g.close()


# --- (7) Qt's own options change nothing --------------------------------------


def qt_options(program, work, shots):
    """The game takes no options; Qt's would mirror, restyle, move or resize
    the window."""
    def started(xs, name, args):
        g = Game(xs, program, os.path.join(work, name), shots, args=args)
        try:
            g.start()
        except BaseException:
            g.stop()
            raise
        g.park_pointer()
        return g

    with XServer(work) as xs:
        g = started(xs, "plain", [])
        try:
            g.wait_shot("the window painted", labels_are({"Label4"}))
            plain = g.screenshot()
            where = (g.window.x, g.window.y, g.window.w, g.window.h, g.client_y)
            g.close()
        finally:
            g.stop()
        failures = []
        for name, args in (("reverse", ["-reverse"]), ("style", ["-style", "windows"]),
                           ("geometry", ["-qwindowgeometry", "600x400+10+10"])):
            g = started(xs, name, args)
            try:
                now = (g.window.x, g.window.y, g.window.w, g.window.h, g.client_y)
                expect(now == where, f"the window's place and size with {' '.join(args)}",
                       where, now)

                def same(shot):
                    diff = first_difference(shot, plain,
                                            (0, 0, plain.width, plain.height - g.client_y))
                    return True if diff is None else (
                        f"differs from {plain.path} first at client {diff[0]},{diff[1]}")

                g.wait_shot(f"the window with {' '.join(args)} as without", same)
                log(f"{' '.join(args)}: the window as without options")
                g.close()
            except Failure as e:
                failures.append(f"[{' '.join(args)}] {e}")
            finally:
                g.stop()
        if failures:
            raise Failure("\n".join(failures))


# --- (8) no desktop to show the window on ---------------------------------------


NO_DESKTOP = "Tovrandel braucht eine grafische Oberfläche, aber es ist keine erreichbar."


def unused_display():
    """A display number no server listens on. Not one of a server that has
    just ended: Xvfb -displayfd hands out the lowest free number, so another
    test's server may take it at once, and the program would show its window
    there."""
    with open("/proc/net/unix") as f:
        sockets = f.read()
    for n in range(59999, 59000, -1):
        path = f"/tmp/.X11-unix/X{n}"
        if path not in sockets and not os.path.exists(path):
            return f":{n}"
    raise Failure("no unused display number found")


def stale_socket(work):
    """The socket file of a Wayland compositor that has ended: left behind,
    with no one listening."""
    path = os.path.join(work, "wayland-stale")
    if os.path.exists(path):
        os.unlink(path)
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(path)
    s.close()
    return path


def no_display(program, work, shots):
    dead = unused_display()
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    failures = []
    stale = {"WAYLAND_DISPLAY": stale_socket(work), "XDG_SESSION_TYPE": "wayland"}
    for name, env in (("no DISPLAY", base), (f"DISPLAY={dead}, where no server listens",
                                              dict(base, DISPLAY=dead)),
                      ("a stale WAYLAND_DISPLAY and no DISPLAY", dict(base, **stale))):
        try:
            p = subprocess.run([program], env=env, cwd=work, stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            failures.append(f"[{name}] the program still runs after 30 s")
            continue
        out = (p.stdout + p.stderr).decode("utf-8", "replace")
        if p.returncode != 1 or out != NO_DESKTOP + "\n":
            failures.append(f"[{name}] expected exit code 1 and the one line {NO_DESKTOP!r};"
                            f" got exit code {p.returncode} and {out!r}")
        else:
            log(f"{name}: exit code 1, one German line")
    if failures:
        raise Failure("\n".join(failures))


def stale_wayland(program, work, shots):
    """WAYLAND_DISPLAY names a compositor that has ended, and an X server
    runs: the game starts on X11 at once and says nothing."""
    env = {"WAYLAND_DISPLAY": stale_socket(work), "XDG_SESSION_TYPE": "wayland"}
    with XServer(work) as xs, Game(xs, program, work, shots, env=env) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started on X11", labels_are(set()))
        g.close()
        out = g.program_output()
        expect(out == "(nothing)", "a quiet start past the stale WAYLAND_DISPLAY", "(nothing)",
               out)


# --- (9) a name with a date keeps its game ---------------------------------------


def dated_name(program, work, shots):
    """"Spielstand 22.12.2026" is saved with ".txt" added, so "Öffnen..."
    lists it; an older file of that kind without ".txt" stays hidden."""
    typed = os.path.join(work, "Spielstand 22.12.2026")
    decoy = os.path.join(work, "Spielstand 21.12.2026")
    prepared_game().write(decoy)

    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        hl = g.highlight
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([0, 1012, 2024])
        g.park_pointer()
        before = g.wait_shot("three shots", lambda s: all(
            s.at(cell_centre(k)) != hl for k in (0, 1012, 2024)) or "unshot", settled=True)

        save_file(g, save_as_by_keys, typed, "Speichern unter...")
        SavedGame.parse(wait_file(typed + ".txt", "the game saved with .txt added"), typed)
        expect(not os.path.exists(typed), "nothing saved under the name as typed",
               "no file", typed)

        g.click_rect(BUTTON2)
        g.wait_shot("the reset", cells_are({k: hl for k in (0, 1012, 2024)}))

        # The open dialog starts in the program's folder, where the saved
        # game lies. The name field's completion offers what the list holds.
        open_by_keys(g)
        dlg = g.wait_dialog("the file dialog of Öffnen...")
        g.focus(dlg)
        g.keys("ctrl+a")
        g.type_text("Spielstand")
        g.wait_popup("the name field's completion listing the saved game",
                     exclude={dlg.id})
        g.keys("Down", "Return")
        try:
            g.wait_gone("the open dialog to close", dlg.id)
        except Failure:
            g.keys("Return")  # the completion took the first Return
            g.wait_gone("the open dialog to close", dlg.id)
        g.park_pointer()

        def as_before(shot):
            for name, rect in (("board", BOARD_RECT), ("counters and messages", OVERVIEW_RECT)):
                if shot.region(rect) != before.region(rect):
                    x, y = first_difference(shot, before, rect)
                    return f"the {name} differs from {before.path} first at client {x},{y}"
            return True

        g.wait_shot("the game opened from the list looks as it was saved", as_before)
        g.close()


# --- (10) /proc in the dialog --------------------------------------------------------


def proc_folder(program, work, shots):
    """As root, Qt's own dialog read /proc/kmsg to find its type and never
    came back; the game was lost."""
    log(f"running as {'root' if os.geteuid() == 0 else 'user ' + str(os.geteuid())}")
    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([1012])
        g.park_pointer()
        save_as_by_keys(g)
        dlg = g.wait_dialog("the file dialog of Speichern unter...")
        g.focus(dlg)
        g.keys("ctrl+a")
        g.type_text("/proc/")
        g.keys("Return")
        # The list of /proc fills; the dialog must still take keys.
        time.sleep(1.0)
        g.focus(dlg)
        g.keys("Escape")
        g.wait_gone("the dialog on /proc to close after Escape", dlg.id, timeout=5)
        # And the window still plays.
        g.shoot([1013])
        g.wait_shot("a shot after the dialog on /proc",
                    lambda s: s.at(cell_centre(1013)) in (CL_GREEN, CL_MAROON)
                    or "cell 1013 unshot")
        path = os.path.join(work, "danach.txt")
        save_file(g, save_as_by_keys, path, "Speichern unter... after /proc")
        saved = SavedGame.parse(wait_file(path, "the game saved after /proc"), path)
        expect(saved.counters[2] == "2", "both shots saved", "2", saved.counters[2])
        g.close()


# --- (11) Return and keypad Enter press the focused button ------------------------


def return_key(program, work, shots):
    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        g.park_pointer()
        xs.xdotool("windowfocus", "--sync", g.window.id)
        g.wait_shot("the window at start-up", labels_are({"Label4"}))
        # "Spiel starten" has the focus at start-up.
        g.keys("Return")
        g.wait_shot("Return on \"Spiel starten\": the game started", labels_are(set()))
        # Disabled, it hands the focus to the board.
        g.keys("Return")
        g.wait_shot("Return on the board shoots its top-left cell",
                    lambda s: s.at(cell_centre(0)) in (CL_GREEN, CL_MAROON) or "cell 0 unshot")
        g.keys("Tab", "Return")
        g.wait_shot("Return on \"Spiel zurücksetzen\": the reset", labels_are({"Label4"}))
        g.keys("shift+Tab", "KP_Enter")
        g.wait_shot("keypad Enter on \"Spiel starten\": the game started", labels_are(set()))
        g.keys("Tab", "Tab", "Return")
        code = g.wait_exit("Return on \"S&chließen\"")
        expect(code == 0, "exit code after Return on \"S&chließen\"", 0,
               f"{code}; output: {g.program_output()}")


# --- the menus' keys reach the same item whichever is greyed -----------------


def menu_keys_greyed(program, work, shots):
    """During a game "Starten" is greyed, and the highlight still rests on
    it: Alt+S, Return runs nothing and closes the menu, as Windows' native
    menus do, and Alt+S, Down, Return is the reset, as before a start,
    never "Beenden"."""
    with XServer(work, window_manager=True) as xs, Game(xs, program, work, shots) as g:
        g.click_rect(BUTTON1)
        g.wait_shot("the game started", labels_are(set()))
        g.shoot([1012])
        shot = g.wait_shot("the first shot", lambda s: s.at(cell_centre(1012)) in (CL_GREEN, CL_MAROON)
                           or "cell 1012 still unshot")
        message = {"Label1"} if shot.at(cell_centre(1012)) == CL_GREEN else {"Label2"}

        g.park_pointer()
        xs.xdotool("windowfocus", "--sync", g.window.id)
        before = {w.id for w in g.other_windows()}
        g.keys("alt+s")
        menu = g.wait_popup("the menu opened by Alt+S", exclude=before)
        # The whole screen, for the menu's own window with its highlight.
        xs.run("import", "-window", "root", os.path.join(g.shots_dir, "menu-greyed-highlight.png"))
        g.keys("Return")
        g.wait_gone("Return on the greyed \"Starten\" to close its menu", menu.id)
        g.wait_shot("Alt+S, Return changed nothing",
                    all_of(labels_are(message),
                           lambda s: s.at(cell_centre(1012)) in (CL_GREEN, CL_MAROON)
                           or "cell 1012 unshot again"))

        g.menu_keys("s", 1)
        g.wait_shot("Alt+S, Down, Return: \"Zurücksetzen\"",
                    all_of(labels_are({"Label4"}), cells_are({1012: g.highlight})))
        time.sleep(0.5)
        expect(g.proc.poll() is None, "the program runs on after Alt+S, Down, Return",
               "running", f"ended with {g.proc.poll()}")
        g.close()


# --- (12) the keyboard on the board ---------------------------------------------


def tab_to_board(g, k):
    """Tabs on until the board has the focus, which its cursor frame on cell
    k shows; where the focus is before depends on what came first."""
    for _ in range(6):
        g.window_keys("Tab")
        try:
            return g.wait_shot("the cursor frame", cursor_on(k), timeout=1.5)
        except Failure:
            pass
    raise Failure(f"six Tabs never brought the cursor frame to {cell_name(k)}")


def keyboard_start(program, work, shots):
    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        hl = g.highlight
        g.wait_shot("the window as at start-up", labels_are({"Label4"}))
        g.window_keys("space")  # "Spiel starten" has the focus at start-up
        g.wait_shot("Space on \"Spiel starten\" starts the game", labels_are(set()))
        # Disabled, the start button handed the focus to the board.
        g.expect_focus("after a start by keyboard", "Spielfeld")
        g.wait_shot("the board shows its cursor on the top-left cell",
                    all_of(cursor_on(0), cells_are({0: hl})))
        g.window_keys("Left", "Up", "Right", "Right", "Down")
        g.wait_shot("the arrows move the cursor by a cell and not past the edges",
                    all_of(cursor_on(47), no_cursor([0, 1, 2, 45, 46])))
        g.window_keys("space")
        shot = g.wait_shot("Space shoots the cell under the cursor",
                           lambda s: s.at(cell_centre(47)) in (CL_GREEN, CL_MAROON)
                           or f"{cell_name(47)} shows {rgb(s.at(cell_centre(47)))}")
        hit = shot.at(cell_centre(47)) == CL_GREEN
        g.wait_shot("the shot's message", labels_are({"Label1"} if hit else {"Label2"}))
        for keys, k, what in ((["End"], 89, "End: the row's last cell"),
                              (["Home"], 45, "Home: the row's first cell"),
                              (["ctrl+End"], 2024, "Ctrl+End: the bottom-right corner")):
            g.window_keys(*keys)
            g.wait_shot(what, cursor_on(k))
        g.window_keys("Return", "ctrl+Home", "KP_Enter")

        def corners_shot(s):
            left = [cell_name(k) for k in (0, 2024) if s.at(cell_centre(k)) == hl]
            if left:
                return "still unshot: " + ", ".join(left)
            if s.at(cell_centre(47)) in (CL_GREEN, CL_MAROON):
                return f"{cell_name(47)} is not settled"
            return True

        g.wait_shot("Return and the keypad's Enter shoot too", corners_shot)
        # On from the board, past the disabled start button.
        g.window_keys("Tab")
        g.expect_focus("a Tab on from the board", "Spiel zurücksetzen")
        g.wait_shot("without the focus the board shows no cursor", no_cursor([0]))

        path = os.path.join(work, "tasten.txt")
        save_file(g, save_as_by_keys, path, "Speichern unter...")
        saved = SavedGame.parse(wait_file(path, "the game saved as tasten.txt"), path)
        words = [saved.player[k] for k in (47, 2024, 0)]
        expect(saved.counters[2] == "3" and words[0] in ("grau", "schwarz")
               and words[1] in ("grau", "schwarz") and words[2] in ("gruen", "rot"),
               "three shots saved: 47 and 2024 settled, 0 the latest",
               "3; grau/schwarz, grau/schwarz, gruen/rot", (saved.counters[2], words))
        g.close()


def tab_cycle(program, work, shots):
    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        hl = g.highlight
        g.wait_shot("the window as at start-up", labels_are({"Label4"}))
        # Round the three buttons and back: the disabled board is no stop.
        g.window_keys("Tab", "Tab", "Tab", "space")
        g.wait_shot("three Tabs lead back to \"Spiel starten\"", labels_are(set()))
        # Started from the keyboard, the board has the focus.
        g.window_keys("space")
        g.wait_shot("the board shoots its top-left cell",
                    lambda s: s.at(cell_centre(0)) in (CL_GREEN, CL_MAROON) or "cell 0 unshot")
        g.window_keys("Tab", "space")
        g.wait_shot("a Tab on from the board, past the disabled start button, resets",
                    all_of(labels_are({"Label4"}), cells_are({0: hl})))
        g.window_keys("Tab", "Tab", "space")
        g.wait_shot("after the reset the board is no stop again: on to \"Spiel starten\"",
                    labels_are(set()))
        g.window_keys("Tab", "Tab", "space")
        code = g.wait_exit("Space on \"Schließen\"")
        expect(code == 0, "exit code after \"Schließen\"", 0, code)


def mouse_start_focus(program, work, shots):
    """After a start with the mouse no button has the focus: neither Space,
    Return nor the arrows reset or close the game, and the next Tab starts
    the cycle at its first enabled stop."""
    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        hl = g.highlight
        g.wait_shot("the window as at start-up", labels_are({"Label4"}))
        g.focus(g.window)
        g.click_rect(BUTTON1)
        g.wait_shot("a click on \"Spiel starten\" starts the game", labels_are(set()))
        g.shoot([100])
        g.wait_shot("the shot", lambda s: s.at(cell_centre(100)) != hl or "cell 100 unshot")
        g.window_keys("space", "Return", "Right", "space", "Down", "Return", "KP_Enter")
        # Let the keys reach the game before looking.
        time.sleep(0.5)
        g.wait_shot("no key reset the game",
                    lambda s: (s.at(cell_centre(100)) != hl and not label_state(s, "Label4"))
                    or "the game was reset")
        g._alive()
        # Nor does the window hand the focus to a button when it is active
        # again after a file dialog, opened with the mouse and cancelled.
        g.menu_mouse(20, 0, 3)  # "Öffnen..."
        dlg = g.wait_dialog("the file dialog of \"Öffnen...\"")
        g.focus(dlg)
        g.keys("Escape")
        g.wait_gone("the open dialog to close after Escape", dlg.id)
        g.window_keys("space", "Return")
        time.sleep(0.5)
        g.wait_shot("no key reset the game after the dialog",
                    lambda s: (s.at(cell_centre(100)) != hl and not label_state(s, "Label4"))
                    or "the game was reset")
        g._alive()
        g.window_keys("Tab", "space")
        g.wait_shot("the next Tab starts at \"Spiel zurücksetzen\", whose Space resets",
                    all_of(labels_are({"Label4"}), cells_are({100: hl})))
        g.close()


def keyboard_whole_game(program, work, shots):
    path = os.path.join(work, "flotte.txt")
    prepared_game().write(path)
    order = [k for s in FLEET for k in s.cells]
    miss1, after1, after2 = water(25, 35), water(40, 20), water(40, 21)
    # Shot cells again and the shots after the last sinking count as the
    # mouse has them.
    cells = [miss1, order[0], order[0], miss1] + order + [after1, after2]
    saved = {}
    for how in ("keyboard", "mouse"):
        sub = os.path.join(work, how)
        with XServer(sub) as xs, Game(xs, program, sub, shots) as g:
            open_file(g, open_by_keys, path)
            g.wait_shot("the prepared game opened", labels_are(set()))
            if how == "keyboard":
                tab_to_board(g, 0)
                keys, at = [], 0
                for k in cells:
                    keys += cursor_keys(at, k) + ["space"]
                    at = k
                log(f"{len(cells)} shots with {len(keys)} keys")
                g.window_keys(*keys, delay=8)
            else:
                g.shoot(cells)
            g.wait_shot(f"the fleet sunk by {how} and two shots after it",
                        all_of(labels_are({"Label3", "Label2"}),
                               cells_are({after1: CL_BLACK, after2: CL_MAROON})))
            out = os.path.join(sub, "ende.txt")
            save_file(g, save_as_by_keys, out, "Speichern unter...")
            saved[how] = wait_file(out, f"the game played by {how} saved")
            g.close()
    game = SavedGame.parse(saved["keyboard"], "the keyboard's game")
    expect(game.counters == ["120", "3", "123", "1902", "10", "0"],
           "counters of the keyboard's game", ["120", "3", "123", "1902", "10", "0"],
           game.counters)
    expect(saved["keyboard"] == saved["mouse"], "the keyboard's game is the mouse's, byte by byte",
           "the same bytes", "other bytes")


# --- (13) the whole board on real screens ---------------------------------------

# Each case: the screen, the desktop's scale, the panels (top, bottom) that
# openbox keeps free, and whether the whole window fits at some zoom (on
# 1024 x 600 it cannot: only its place is checked), and whether it fits at
# the layout's size, so that nothing may change.
SCREENS = {
    "screen_1366x768": ((1366, 768), None, (0, 0), True, False),
    "screen_1024x600": ((1024, 600), None, (24, 0), False, False),
    "screen_2560x1440_scale2": ((2560, 1440), "2", (0, 0), True, False),
    "screen_1920x1080_scale1_5": ((1920, 1080), "1.5", (0, 48), True, False),
    # The frame's edges rounded to whole screen pixels, towards inside.
    "screen_1920x1080_scale1_5_no_panel": ((1920, 1080), "1.5", (0, 0), True, False),
    "screen_1920x1200": ((1920, 1200), None, (0, 0), True, True),
}


def layout_size_reference(program, work):
    """The client area as the program draws it on a screen where it fits
    without a window manager, as before there was a zoom: the reference for
    the unchanged case."""
    sub = os.path.join(work, "reference")
    with XServer(sub) as xs, Game(xs, program, sub) as g:
        g.focus(g.window)
        xs.xdotool("mousemove", 0, 0)
        g.wait_shot("the reference window painted", grid_in_place(g.highlight))
        return g.screenshot(client_known=False)


def whole_board(name):
    size, scale, panels, fits, unchanged = SCREENS[name]

    def scenario(program, work, shots):
        reference = layout_size_reference(program, work) if unchanged else None
        env = {"QT_SCALE_FACTOR": scale} if scale else {}
        s = float(scale or 1)
        with XServer(work, screen=size, window_manager=True, panels=panels) as xs, Game(
                xs, program, work, shots, env=env, at_layout_size=False) as g:
            screen_w, screen_h = size
            top, bottom = panels

            def settled():
                """The window once openbox has framed it and it stays put."""
                a = g.describe(g.window.id)
                time.sleep(0.2)
                b = g.describe(g.window.id)
                ext = xs.frame_extents(g.window.id)
                same = a and b and (a.x, a.y, a.w, a.h) == (b.x, b.y, b.w, b.h)
                return (b, ext) if same and any(ext) else None

            def check_place(what, whole=fits):
                g.window, (fl, fr, ft, fb) = wait_until("the framed window to settle", settled)
                frame = (g.window.x - fl, g.window.y - ft,
                         g.window.x + g.window.w + fr, g.window.y + g.window.h + fb)
                log(f"{what}: {g.window}, frame {frame}")
                if whole:
                    expect(frame[0] >= 0 and frame[1] >= top and frame[2] <= screen_w
                           and frame[3] <= screen_h - bottom,
                           f"{what}: the window with its frame inside the free screen",
                           f"inside 0,{top} .. {screen_w},{screen_h - bottom}", frame)
                else:
                    expect(frame[0] >= 0 and frame[1] >= top,
                           f"{what}: the window's top-left on the free screen",
                           f">= 0,{top}", frame[:2])
                return frame

            def board_or_none(whole=fits):
                try:
                    return BoardSeen(g.screenshot(), whole=whole)
                except Failure:
                    return None

            def board_now(what, whole=fits):
                board = wait_until(f"{what}: the board drawn", lambda: board_or_none(whole))
                shot = board.shot
                left, top_, right, bottom_ = board.outer()
                ox, oy = g.window.x, g.window.y
                inside = (ox + left >= 0 and oy + top_ >= 0 and ox + right <= screen_w
                          and oy + bottom_ <= screen_h)
                if whole:
                    expect(inside, f"{what}: all 2,025 cells on the screen",
                           f"inside {screen_w}x{screen_h}",
                           (ox + left, oy + top_, ox + right, oy + bottom_), shot)
                else:
                    expect(ox + left >= 0 and oy + top_ >= 0,
                           f"{what}: the board's top-left on the screen", ">= 0,0",
                           (ox + left, oy + top_), shot)
                return board

            frame = check_place("opened")
            board = board_now("opened")
            fitted = board.cell_size(s)
            log(f"cells of {fitted[0]} x {fitted[1]} pixels (before the desktop's scale)")
            expect(fitted[0] == fitted[1], "square cells", "equal", fitted)
            xs.run("import", "-window", "root", os.path.join(shots, f"{name}.png"))

            if reference is not None:
                expect(frame[:2] == (200, 146), "the unchanged window's place", (200, 146),
                       frame[:2])
                expect(fitted == (15, 15), "the unchanged cell size", (15, 15), fitted)
                xs.xdotool("mousemove", 0, 0)
                now = g.wait_shot("the window painted", lambda shot: True, settled=True)
                now.client_y = reference.client_y = 0
                same = (now.width, now.height) == (reference.width, reference.height)
                expect(same and now.pixels == reference.pixels,
                       "the window pixel for pixel as without a zoom",
                       f"{reference.width}x{reference.height} like {reference.path}",
                       f"{now.width}x{now.height}, first difference at "
                       + str(first_difference(now, reference, (0, 0, reference.width,
                                                                 reference.height))
                             if same else "-"), now)
            if not fits:
                g.close()
                return

            # Starten, from the keyboard: Alt+S, the first item.
            xs.xdotool("windowactivate", "--sync", g.window.id, check=False)
            g.keys("alt+s")
            time.sleep(0.3)
            g.keys("Return")
            shot_so_far = set()

            def shoot(k, what):
                x, y = board.centre(k)
                xs.xdotool("mousemove", g.window.x + round(x), g.window.y + round(y),
                           "mousedown", 1, "mouseup", 1)
                shot_so_far.add(k)

                def condition(shot):
                    turned = board.turned(shot, below=screen_h - g.window.y)
                    expected = {c for c in shot_so_far if board.centre(c)[1] < screen_h - g.window.y}
                    if turned == expected:
                        return True
                    return (f"cells turned: {sorted(turned - expected)[:5]},"
                            f" not turned: {sorted(expected - turned)[:5]}")

                g.wait_shot(f"{what}: the shot at {cell_name(k)} turns exactly that cell",
                            condition)

            # The first shot may come before the game has started.
            wait_until("the game to start", lambda: (
                xs.xdotool("mousemove", g.window.x + board.centre(0)[0],
                           g.window.y + board.centre(0)[1], "mousedown", 1, "mouseup", 1),
                0 in board.turned(g.screenshot()))[1])
            shot_so_far.add(0)
            for k in (44, 1980, 2024, 1012):
                shoot(k, f"at {fitted[0]} pixels a cell")

            # Three Ctrl+Plus: each grows the cells by a pixel only while the
            # framed window at that size still fits the free screen, and
            # otherwise does nothing.
            cells = fitted[0]
            for i in range(3):
                g.keys("ctrl+plus")
                time.sleep(0.5)
                check_place(f"after Ctrl+Plus {i + 1}")
                board = board_now(f"after Ctrl+Plus {i + 1}")
                now = board.cell_size(s)
                expect(now[0] == now[1] and now[0] in (cells, cells + 1),
                       f"Ctrl+Plus {i + 1}: the cells as before or a pixel larger",
                       (cells, cells + 1), now, board.shot)
                cells = now[0]
                shoot(460 + 7 * i, f"after Ctrl+Plus {i + 1}")

            # Ctrl+Minus and Ctrl+0 as before, each followed by a shot under
            # the pointer.
            steps = (("ctrl+minus", cells - 1), ("ctrl+minus", cells - 2), ("ctrl+0", fitted[0]))
            for i, (key, want) in enumerate(steps):
                if want < 12:
                    continue
                g.keys(key)

                def resized():
                    b = board_or_none()
                    return b if b and b.cell_size(s) == (want, want) else None

                wait_until(f"{key} to show cells of {want} pixels", resized)
                check_place(f"after {key}")
                board = board_now(f"after {key}")
                shoot(520 + 7 * i, f"after {key}")

            if name == "screen_1366x768":
                # A panel of 60 pixels appears at the top: the window fits
                # itself to what is left.
                xs.set_panels(60, 0)
                top = 60

                def refitted():
                    b = board_or_none()
                    return b if b and b.cell_size(s) == (fitted[0] - 1,) * 2 else None

                wait_until("the window to fit below the new panel", refitted)
                check_place("below a new panel")
                board = board_now("below a new panel")
                shoot(1500, "below a new panel")
            g.close()

    return scenario


SCENARIOS = {
    "whole_game": whole_game,
    "save_reset_open": save_reset_open,
    "overwrite_no": overwrite_no,
    "refused_file": refused_file,
    "close_ways": close_ways,
    "window_identity": window_identity,
    "qt_options": qt_options,
    "no_display": no_display,
    "dated_name": dated_name,
    "proc_folder": proc_folder,
    "return_key": return_key,
    "keyboard_start": keyboard_start,
    "tab_cycle": tab_cycle,
    "keyboard_whole_game": keyboard_whole_game,
    "mouse_start_focus": mouse_start_focus,
    "menu_keys_greyed": menu_keys_greyed,
    "question_destroyed": question_closed_from_outside,
    "i3_stacked_tile": i3_stacked_tile,
    "two_monitors": two_monitors,
    "stale_wayland": stale_wayland,
}
SCENARIOS.update({name: whole_board(name) for name in SCREENS})

if __name__ == "__main__":
    sys.exit(main(SCENARIOS))
