"""Reading the window's texts back from screenshots, for the Linux and the
Windows end-to-end tests alike: a caption's rectangle at a zoom, what OCR
(tesseract, German) reads there, how dark its ink is, and how thick its
strokes are. Python standard library, ImageMagick and tesseract."""

import shutil
import subprocess

from tovrandel_e2e import BoardSeen, Failure, Skipped, log, wait_until

LAYOUT_CELL = 15

# Where the controls lie: each in its parent, as the layout gives them.
PANEL1 = (8, 8)
GROUPBOX2 = (16, 272)

# The counters' captions: their text and their rectangle in GroupBox2.
COUNTER_CAPTIONS = [
    ("Treffer:", (16, 96, 38, 17)),
    ("Daneben:", (144, 96, 51, 17)),
    ("Versuche insgesamt:", (16, 160, 102, 17)),
    ("restliche Felder:", (144, 160, 78, 17)),
    ("Schiffe versenkt:", (16, 224, 84, 17)),
    ("noch fehlende Schiffe:", (144, 224, 111, 17)),
]
# The group boxes' captions: their text and their box's place in Panel1.
GROUP_CAPTIONS = [
    ("Spielsteuerung", (16, 88)),
    ("Übersicht", (16, 272)),
    ("Spielfeld", (296, 16)),
]
# The title, in Panel1.
TITLE = ("Tovrandel", (16, 48, 260, 32))


def need_tesseract():
    if not shutil.which("tesseract"):
        raise Skipped("tesseract is not installed (scripts/install-deps.sh installs it)")


def to_pixels(layout, cell):
    """A layout coordinate at a zoom, halves rounded up, as the program does."""
    return (2 * layout * cell + LAYOUT_CELL) // (2 * LAYOUT_CELL)


def zoomed(rect, cell, parents=()):
    """A rectangle of the layout in the client area at a zoom: each control
    is zoomed in its parent, with each edge rounded on its own, and the
    parents' places (outermost first) added."""
    x, y, w, h = rect
    left, top = to_pixels(x, cell), to_pixels(y, cell)
    width, height = to_pixels(x + w, cell) - left, to_pixels(y + h, cell) - top
    for px, py in parents:
        left, top = left + to_pixels(px, cell), top + to_pixels(py, cell)
    return (left, top, width, height)


def counter_caption(rect, cell):
    return zoomed(rect, cell, (PANEL1, GROUPBOX2))


def title(cell):
    return zoomed(TITLE[1], cell, (PANEL1,))


def _crop(shot, rect):
    """The rectangle, a pixel wider on each side, as a grey PNG of its own,
    four times as large and set on white: tesseract reads small text only
    when enlarged, and a frame's line next to it reads as letters."""
    x, y, w, h = rect
    x, y, w = x - 1, y + shot.client_y, w + 2
    return subprocess.run(
        ["convert", shot.path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace", "gray",
         "-normalize", "-filter", "Catrom", "-resize", "400%", "-bordercolor", "white",
         "-border", "20", "png:-"],
        check=True, capture_output=True).stdout


def read_line(shot, rect):
    """What OCR reads of one line of text in a client rectangle."""
    need_tesseract()
    out = subprocess.run(
        ["tesseract", "stdin", "stdout", "-l", "deu", "--psm", "7"],
        input=_crop(shot, rect), check=True, capture_output=True).stdout
    return " ".join(out.decode("utf-8", "replace").split())


def _ink(shot, rect, threshold=48):
    """The darkness (0 to 255) of every pixel in the rectangle that is
    clearly darker than its lightest one, row by row."""
    x, y, w, h = rect
    rows = []
    light = 0
    grey = []
    for yy in range(y, y + h):
        line = []
        for xx in range(x, x + w):
            r, g, b = shot.at((xx, yy))
            v = (r * 299 + g * 587 + b * 114) // 1000
            line.append(v)
            light = max(light, v)
        grey.append(line)
    for line in grey:
        rows.append([light - v if light - v > threshold else 0 for v in line])
    return rows


def ink_darkness(shot, rect):
    """How dark a text's ink is: the mean darkness of its ink pixels."""
    values = [v for row in _ink(shot, rect) for v in row if v]
    return sum(values) / len(values) if values else 0.0


def stroke_weight(shot, rect):
    """How thick a text's strokes are: the mean length, in pixels weighted by
    their darkness, of the horizontal runs of ink."""
    runs = []
    for row in _ink(shot, rect):
        run = 0.0
        for v in row + [0]:
            if v:
                run += v / 255
            elif run:
                runs.append(run)
                run = 0.0
    return sum(runs) / len(runs) if runs else 0.0


def shots_at(g, cells):
    """Screenshots of the window at each cell size, the largest first,
    stepped down with Ctrl+Minus from the size the window starts at; each
    taken once the board shows that size and the screen has settled."""
    shots = {}
    for i, cell in enumerate(sorted(cells, reverse=True)):
        if i:
            g.window_keys("ctrl+minus")
        g.park_pointer()

        def at_size():
            try:
                board = BoardSeen(g.screenshot())
            except Failure:
                return None
            return board.cell_size() == (cell, cell) or None

        wait_until(f"the board at {cell} pixels per cell", at_size)
        shots[cell] = g.wait_shot(f"the window settled at {cell} pixels per cell",
                                  lambda s: True, settled=True)
    return shots


def group_caption(place, cell, text):
    """Where a group box's caption lies at a zoom: from a few pixels in from
    the box's left edge, a line high, and wide enough for the caption and
    some of the frame's line after it."""
    left, top, _, _ = zoomed((*place, 1, 1), cell, (PANEL1,))
    return (left + 7, top, (len(text) + 4) * cell * 2 // 3, to_pixels(16, cell))


def edits(a, b):
    """How many letters must be added, removed or changed to make a into b."""
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (ca != cb))
    return row[len(b)]


def _before_frame(shot, rect):
    """The rectangle cut where the frame's line resumes after the caption:
    along the line's row, back from the right end, to the gap before it.
    The line read with the caption would read as letters."""
    x, y, w, h = rect

    def grey(xx, yy):
        r, g, b = shot.at((xx, yy))
        return (r * 299 + g * 587 + b * 114) // 1000

    right = x + w - 1
    row = min(range(y, y + h), key=lambda yy: grey(right, yy))
    light = max(grey(xx, row) for xx in range(x, right + 1))
    xx = right
    while xx > x and grey(xx, row) < light - 24:
        xx -= 1
    return (x, y, max(1, xx - x), h)


def read_group_captions(shots):
    """What OCR reads of each group box's caption at each size, up to the
    frame's line after it: {cell: [reading, ...]} in the order of
    GROUP_CAPTIONS."""
    out = {}
    for cell, shot in shots.items():
        out[cell] = [read_line(shot, _before_frame(shot, group_caption(place, cell, text))).split(" ")[0]
                     .strip("-—_.,'‚„“\"|~")
                     for text, place in GROUP_CAPTIONS]
        log(f"at {cell} pixels per cell OCR reads the group boxes' {out[cell]}")
    return out


def read_captions(shots):
    """What OCR reads of each counter's caption at each size:
    {cell: [reading, ...]} in the order of COUNTER_CAPTIONS."""
    out = {}
    for cell, shot in shots.items():
        out[cell] = [read_line(shot, counter_caption(rect, cell))
                     for _, rect in COUNTER_CAPTIONS]
        log(f"at {cell} pixels per cell OCR reads {out[cell]}")
    return out


def captions_darkness(shot, cell):
    """The mean darkness of the counters' captions' ink."""
    values = [ink_darkness(shot, counter_caption(rect, cell)) for _, rect in COUNTER_CAPTIONS]
    return sum(values) / len(values)
