#!/usr/bin/env python3
"""Real-window tests of Tessaly.

Each scenario starts the built program in a virtual X server of its own and
uses it as a person would: the mouse and keyboard through xdotool, the real
file dialogs, screenshots of the screen or of one window, the clipboard (to
read a name field: select all, copy) and the files the program writes.
Nothing inside the program is reached.

    tessaly_e2e.py PROGRAM [SCENARIO...]

Needs Xvfb, xdotool, xsel and ImageMagick's import; the window manager
named by TESSALY_E2E_WM, if any (see Session).
"""

import gzip
import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None

SIZE = 60
GRID = b"\xe6\xe6\xe6"  # background and grid lines
DEAD = b"\xff\xff\xff"
ALIVE = b"\x00\x00\x00"

# Drawn over the board: the selection's fill (its colour at alpha 60) and the
# live cells of a paste that floats under the pointer (another at alpha 190).
SELECTION_COLOUR = (30, 100, 220)
FLOATING_COLOUR = (220, 40, 30)

GAME_OF_LIFE = ({3}, {2, 3})  # (birth, survive)
LABIRYNTH = ({3}, {1, 2, 3, 4, 5})

GLIDER = {(2, 1), (3, 2), (1, 3), (2, 3), (3, 3)}
# Turns upright under Game of Life and grows into a plus under Labirynth.
BLINKER = {(10, 10), (11, 10), (12, 10)}


# ---------------------------------------------------------------- the model

def rle_cells(text):
    """The live cells of two-state RLE text, from the corner of its box, and
    the box's size: read here on its own, to compare the screen with."""
    lines = [line for line in text.splitlines() if line.strip() and not line.lstrip().startswith("#")]
    header = re.match(r"\s*x\s*=\s*(\d+)\s*,\s*y\s*=\s*(\d+)", lines[0])
    width, height = int(header.group(1)), int(header.group(2))
    cells, x, y, count = set(), 0, 0, ""
    for c in "".join(lines[1:]):
        if c.isdigit():
            count += c
            continue
        n = int(count or "1")
        count = ""
        if c in "bB.":
            x += n
        elif c in "oOA":
            cells.update((x + i, y) for i in range(n))
            x += n
        elif c == "$":
            x, y = 0, y + n
        elif c == "!":
            break
    return cells, width, height


def fit_layout(width, height, area):
    """Where a width x height board lies in a board area of `area` (width,
    height) pixels at the largest whole number of pixels a cell that fits,
    centred: the pixels a cell and the left and top of cell (0, 0)'s square."""
    pixels = max(1, min(area[0] // width, area[1] // height))
    return pixels, (area[0] - width * pixels) // 2, (area[1] - height * pixels) // 2


def step(cells, rule):
    """One generation of `cells` (a set of live (x, y)) counting the eight
    surrounding cells; positions off the board are dead, nothing wraps."""
    birth, survive = rule
    counts = {}
    for x, y in cells:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if dx or dy:
                    n = (x + dx, y + dy)
                    if 0 <= n[0] < SIZE and 0 <= n[1] < SIZE:
                        counts[n] = counts.get(n, 0) + 1
    result = set()
    for x in range(SIZE):
        for y in range(SIZE):
            n = counts.get((x, y), 0)
            if (n in survive) if (x, y) in cells else (n in birth):
                result.add((x, y))
    return result


def generations(cells, rule, count):
    result = [set(cells)]
    for _ in range(count):
        result.append(step(result[-1], rule))
    return result


def pattern_bytes(cells):
    """A pattern file as the program writes it."""
    lines = []
    for y in range(SIZE):
        lines.append("".join("x" if (x, y) in cells else " " for x in range(SIZE)))
    return "".join(line + "\r\n" for line in lines).encode()


def bitmap_cell(bmp, x, y):
    """The colour of cell (x, y)'s middle in an exported 601 x 601 bitmap
    (bottom row first, BGR, rows of 1804 bytes), as RGB."""
    at = 54 + (600 - (10 * y + 5)) * 1804 + (10 * x + 5) * 3
    return bmp[at:at + 3][::-1]


def blend(base, colour, alpha):
    """`colour` at `alpha` (0 to 255) painted over the pixel `base`."""
    return bytes(round(b + (c - b) * alpha / 255) for b, c in zip(base, colour))


def near(pixel, colour, tolerance=3):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def rectangle(x, y, width, height):
    return {(x + i, y + j) for i in range(width) for j in range(height)}


def describe(cells):
    return sorted(cells) if len(cells) < 40 else f"{len(cells)} live cells"


# --------------------------------------------------------------- the screen

class Screen:
    """A screenshot of the whole X screen, as RGB bytes."""

    def __init__(self, ppm):
        # Binary PPM: "P6", width, height, maximum, one blank, then the pixels.
        fields, pos = [], 0
        while len(fields) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b"#":
                pos = ppm.index(b"\n", pos)
                continue
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("unexpected screenshot format")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = ppm[pos + 1:pos + 1 + self.width * self.height * 3]

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return self.pixels[at:at + 3]

    def row(self, x, y, count):
        at = (y * self.width + x) * 3
        return self.pixels[at:at + count * 3]

    def find_board(self):
        """The screen position of the board's top-left pixel, found by its
        grid: a grey line of 600 pixels, below it a grid line every 10 pixels
        with white or black cells between them. None while it is not shown."""
        line = GRID * 600
        start = 0
        while True:
            at = self.pixels.find(line, start)
            if at < 0:
                return None
            start = at + 1
            if at % 3:
                continue
            y, x = divmod(at // 3, self.width)
            if x + 600 > self.width or y + 600 > self.height:
                continue
            if self._is_board(x, y):
                return x, y

    def _is_board(self, left, top):
        for k in range(SIZE):
            if self.pixel(left + 10 * k, top + 5) != GRID or self.pixel(left + 5, top + 10 * k) != GRID:
                return False
            if self.pixel(left + 10 * k + 5, top + 5) not in (DEAD, ALIVE):
                return False
        return True

    def cells(self, origin):
        """The live cells shown by the board at `origin`; None where a cell
        shows neither colour (a picture being drawn, or something covering it)."""
        left, top = origin
        live = set()
        for x in range(SIZE):
            for y in range(SIZE):
                colour = self.pixel(left + 10 * x + 5, top + 10 * y + 5)
                if colour == ALIVE:
                    live.add((x, y))
                elif colour != DEAD:
                    return None
        return live

    def marked_cells(self, origin):
        """The board at `origin` with what is drawn over it: the live cells,
        the cells under the selection's fill, and the live cells of a
        floating paste (whose own state does not show, so they are in neither
        of the others); None where a cell shows none of these."""
        left, top = origin
        selected_dead = blend(DEAD, SELECTION_COLOUR, 60)
        selected_alive = blend(ALIVE, SELECTION_COLOUR, 60)
        pasted = [blend(under, FLOATING_COLOUR, 190) for under in (DEAD, ALIVE, selected_dead, selected_alive)]
        live, selected, floating = set(), set(), set()
        for x in range(SIZE):
            for y in range(SIZE):
                colour = self.pixel(left + 10 * x + 5, top + 10 * y + 5)
                if colour == ALIVE:
                    live.add((x, y))
                elif colour == DEAD:
                    pass
                elif near(colour, selected_alive):
                    live.add((x, y))
                    selected.add((x, y))
                elif near(colour, selected_dead):
                    selected.add((x, y))
                elif any(near(colour, paint) for paint in pasted):
                    floating.add((x, y))
                else:
                    return None
        return live, selected, floating

    def lowest_band(self, margin=20):
        """The bytes of the lowest band of rows that show anything on the
        window's background (the colour of its bottom-left corner), without
        the rightmost `margin` columns (a size grip). In a file dialog that is
        the row of the file type list."""
        background = self.pixel(0, self.height - 1)
        width = self.width - margin
        y = self.height - 1
        while y >= 0 and self.row(0, y, width) == background * width:
            y -= 1
        bottom = y + 1
        while y >= 0 and self.row(0, y, width) != background * width:
            y -= 1
        return b"".join(self.row(0, row, width) for row in range(y + 1, bottom))


# ------------------------------------------------------------- the session

def run(*command, check=True):
    return subprocess.run(command, check=check, capture_output=True, text=True).stdout


def wait_for(what, probe, timeout=20.0, interval=0.1):
    """Calls `probe` until it returns something other than None or False."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result not in (None, False):
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


# Variables through which the desktop the tests are started from would reach
# the program: its session bus, its desktop's Qt plugins and settings, its
# input method.
OUTSIDE_VARIABLES = ("QT_", "XDG_", "DBUS_", "GTK_", "GNOME_", "KDE_", "DESKTOP_SESSION",
                     "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "XMODIFIERS")


class Session(unittest.TestCase):
    """One virtual X server and a program of its own per scenario.

    The program's HOME (where a session bus, a window manager or Qt may write)
    and the folder of the files a scenario saves and lists are two temporary
    folders; the program runs in the latter, where its file dialogs open.

    TESSALY_E2E_WM names a window manager (e.g. "openbox") to start in the X
    server before the program, as on a desktop."""

    def setUp(self):
        for tool in ("Xvfb", "xdotool", "import", "xsel"):
            if not shutil.which(tool):
                self.fail(f"{tool} is not installed")
        self.home = tempfile.mkdtemp(prefix="tessaly-e2e-home-")
        self.folder = tempfile.mkdtemp(prefix="tessaly-e2e-files-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.program = self.window_manager = self.xvfb = None
        self.origin = None
        self.log_path = os.path.join(self.home, "program.log")
        display = self.start_xvfb()
        self.env = {name: value for name, value in os.environ.items() if not name.startswith(OUTSIDE_VARIABLES)}
        self.env.update({
            "DISPLAY": display,
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local", "state"),
            "QT_QPA_PLATFORM": "xcb",
            # The program ends by exit, not by freeing every window system
            # object; leaks are the unit tests' business.
            "ASAN_OPTIONS": "detect_leaks=0",
        })
        os.environ["DISPLAY"] = display
        if os.environ.get("TESSALY_E2E_WM"):
            self.start_window_manager(os.environ["TESSALY_E2E_WM"])

    def start_xvfb(self):
        """Starts an X server on a display number drawn at random, so that
        scenarios running side by side, and a server still shutting down
        (which removes its socket as it goes), never share one. Without
        -noreset the server resets whenever its last client leaves, and a
        program connecting just then is turned away."""
        for _ in range(20):
            number = random.randrange(1000, 30000)
            read_end, write_end = os.pipe()
            self.xvfb = subprocess.Popen(
                ["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end, "rb") as pipe:
                ready = pipe.readline()  # the display number, once it takes clients
            if ready.strip() == str(number).encode():
                return f":{number}"
            self.xvfb.wait()  # that display is taken
        self.fail("Xvfb did not start")

    def start_window_manager(self, command):
        """Starts the window manager and waits until it manages the screen:
        it then tells which desktop is the current one."""
        arguments = shlex.split(command)
        if not shutil.which(arguments[0]):
            self.fail(f"{arguments[0]} is not installed")
        self.window_manager = subprocess.Popen(arguments, cwd=self.home, env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(f"{arguments[0]} to manage the screen",
                 lambda: self.window_manager.poll() is None
                 and subprocess.run(["xdotool", "get_desktop"], capture_output=True).returncode == 0,
                 timeout=30)

    def tearDown(self):
        for process in (self.program, self.window_manager, self.xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if self.program and self.program.returncode not in (0, None, -signal.SIGTERM):
            with open(self.log_path, errors="replace") as log:
                sys.stderr.write(log.read())
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(self.home, ignore_errors=True)

    # -- the program and its windows

    def start(self, *arguments):
        """Starts the program and waits for its main window, the one that
        shows the board: the windows found later are told from it by their
        id, never by their caption."""
        log = open(self.log_path, "w")
        self.program = subprocess.Popen([PROGRAM, *arguments], cwd=self.folder, env=self.env,
                                        stdout=log, stderr=subprocess.STDOUT)
        log.close()

        def main_window():
            if self.program.poll() is not None:
                raise AssertionError("the program has ended")
            big = [w for w in self.program_windows() if min(self.size(w)) >= 600]
            return big[0] if len(big) == 1 else None
        try:
            self.window = wait_for("the main window", main_window, timeout=60)
        except AssertionError:
            with open(self.log_path, errors="replace") as log:
                self.fail(f"no main window; the program's state {self.program.poll()}, its output:\n{log.read()}"
                          f"\nits windows: {[(w, self.caption(w)) for w in self.program_windows()]}")
        self.focus(self.window)
        self.origin = wait_for("the board on screen", lambda: self.screenshot().find_board())
        return self.window

    def program_windows(self):
        """The program's windows on screen (main window, dialogs, message
        boxes, open lists), not those of a window manager."""
        if self.program.poll() is not None:
            return []
        out = run("xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid), check=False)
        return out.split()

    def size(self, window):
        out = run("xdotool", "getwindowgeometry", "--shell", window, check=False)
        fields = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(fields.get("WIDTH", 0)), int(fields.get("HEIGHT", 0))

    def caption(self, window):
        return run("xdotool", "getwindowname", window).rstrip("\n")

    def focus(self, window):
        # A window manager decides which window is active; without one the
        # keyboard focus is simply set.
        run("xdotool", "windowactivate" if self.window_manager else "windowfocus", "--sync", window)

    def key(self, *keys):
        run("xdotool", "key", "--delay", "60", *keys)

    def type(self, text):
        run("xdotool", "type", "--delay", "30", text)

    def screenshot(self, window="root"):
        ppm = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], check=True,
                             capture_output=True, env=self.env).stdout
        return Screen(ppm)

    def stop(self):
        if self.program.poll() is None:
            self.program.terminate()
            self.program.wait(10)

    def expect_running(self):
        self.assertIsNone(self.program.poll(), "the program has ended")
        self.assertIn(self.window, self.program_windows(), "the main window is on screen")

    # -- the board

    def cell_position(self, x, y):
        return self.origin[0] + 10 * x + 5, self.origin[1] + 10 * y + 5

    def click_cell(self, x, y, repeat=1):
        px, py = self.cell_position(x, y)
        run("xdotool", "mousemove", str(px), str(py), "click", "--repeat", str(repeat), "--delay", "80", "1")

    def shown_cells(self):
        return self.screenshot().cells(self.origin)

    def expect_board(self, expected, timeout=15.0):
        """Waits until the board shows `expected`, and still shows it a
        moment later."""
        last = [None]

        def probe():
            shown = self.shown_cells()
            last[0] = shown
            if shown != expected:
                return None
            time.sleep(0.15)
            return self.shown_cells() == expected

        try:
            wait_for("the board", probe, timeout)
        except AssertionError:
            shown = "something covering it" if last[0] is None else describe(last[0])
            self.fail(f"the board shows {shown}, expected {describe(expected)}")

    def expect_marked(self, live, selection=None, floating=frozenset(), timeout=15.0):
        """Waits until the board shows the live cells `live`, the selection
        `selection` (x, y, width, height; None for none) and a paste floating
        with the live cells `floating`, and still shows them a moment later.
        The floating cells hide what lies under them."""
        floating = set(floating)
        expected = (set(live) - floating, (rectangle(*selection) if selection else set()) - floating, floating)
        last = [None]

        def probe():
            shown = self.screenshot().marked_cells(self.origin)
            last[0] = shown
            if shown != expected:
                return None
            time.sleep(0.15)
            return self.screenshot().marked_cells(self.origin) == expected

        try:
            wait_for("the board", probe, timeout)
        except AssertionError:
            if last[0] is None:
                self.fail("something covers the board")
            names = ("live cells", "selected cells", "floating cells")
            wrong = [f"{name} {describe(shown)}, expected {describe(wanted)}"
                     for name, shown, wanted in zip(names, last[0], expected) if shown != wanted]
            self.fail("the board shows " + "; ".join(wrong))

    def select(self, first, last):
        """Drags from cell `first` to cell `last` with the left button while
        Shift is held."""
        start, end = self.cell_position(*first), self.cell_position(*last)
        run("xdotool", "mousemove", str(start[0]), str(start[1]), "keydown", "shift", "mousedown", "1")
        time.sleep(0.1)
        run("xdotool", "mousemove", str((start[0] + end[0]) // 2), str((start[1] + end[1]) // 2))
        time.sleep(0.1)
        run("xdotool", "mousemove", str(end[0]), str(end[1]))
        time.sleep(0.1)
        run("xdotool", "mouseup", "1", "keyup", "shift")

    def point_at(self, x, y):
        run("xdotool", "mousemove", *map(str, self.cell_position(x, y)))

    def settled_board(self):
        """The board once two screenshots half a second apart agree."""
        def probe():
            first = self.shown_cells()
            time.sleep(0.5)
            return first if first is not None and first == self.shown_cells() else None
        return wait_for("a board that stays the same", probe)

    def draw(self, cells):
        for x, y in sorted(cells):
            self.click_cell(x, y)
        self.expect_board(set(cells))

    # -- windows over the main window

    def open_window(self, keys):
        """Presses `keys` and returns the program's window they open."""
        before = self.program_windows()
        self.key(keys)
        return self.wait_for_new_window(before)

    def wait_for_new_window(self, before, timeout=20.0):
        """A window of the program's not among `before`."""
        def probe():
            new = [w for w in self.program_windows() if w not in before]
            return new[0] if new else None
        return wait_for("a new window", probe, timeout)

    def wait_until_closed(self, window, what):
        wait_for(f"{what} to close", lambda: window not in self.program_windows())

    def name_field(self):
        """The text of the focused line, a file dialog's name field, as
        select-all and copy put it on the clipboard; "" when nothing gets
        there."""
        for _ in range(3):
            run("xsel", "--clipboard", "--clear")
            self.key("ctrl+a", "ctrl+c")
            try:
                return wait_for("the copied text",
                                lambda: run("xsel", "--clipboard", "--output", check=False) or None, timeout=5)
            except AssertionError:
                pass  # the keys came before the window took them
        return ""

    def enter_name(self, text):
        """Replaces the text of the focused line with `text` and reads it back."""
        for _ in range(3):
            self.key("ctrl+a")
            self.type(text)
            if self.name_field() == text:
                return
        self.fail(f"typed {text!r}, the field shows {self.name_field()!r}")

    def file_type_row(self, dialog, unlike=None):
        """The picture of the file dialog's file type list (its lowest row),
        once two grabs agree; with `unlike`, once it differs from that."""
        def probe():
            first = self.screenshot(dialog).lowest_band()
            if not first or first == unlike:
                return None
            time.sleep(0.2)
            return first if first == self.screenshot(dialog).lowest_band() else None
        return wait_for("the file type list", probe)

    def expect_file_type(self, dialog, expected, first=None):
        """Waits until the dialog's file type list looks as `expected`; `first`
        is how it looks with the first file type chosen."""
        last = [None]

        def probe():
            last[0] = self.screenshot(dialog).lowest_band()
            return last[0] == expected
        try:
            wait_for("the file type chosen before", probe, timeout=10)
            return
        except AssertionError:
            pass
        self.fail("the dialog offers the first file type again" if last[0] == first
                  else "the dialog's file type list looks different")

    def answer_file_dialog(self, command_keys, path):
        """Opens a file dialog with `command_keys`, types `path` into its name
        field and accepts it with Return, as a person would."""
        dialog = self.open_window(command_keys)
        self.focus(dialog)
        self.enter_name(path)
        self.key("Return")
        self.wait_until_closed(dialog, "the file dialog")
        self.focus(self.window)

    def path(self, name):
        return os.path.join(self.folder, name)


class Scenarios(Session):

    def test_startup(self):
        """Without an argument the board is empty and the caption plain; the
        first random fill is the same in every run."""
        window = self.start()
        self.assertEqual(self.caption(window), "Tessaly")
        self.assertEqual(self.shown_cells(), set())
        self.key("r")
        filled = wait_for("the random fill", lambda: self.shown_cells() or None)
        self.assertEqual(len(filled), 338)

    def test_startup_with_pattern(self):
        """A pattern named on the command line is on the board at start-up
        and its name is in the caption."""
        with open(self.path("glider.life"), "wb") as file:
            file.write(pattern_bytes(GLIDER))
        window = self.start("glider.life")
        self.assertEqual(self.caption(window), "Tessaly - [glider.life]")
        self.expect_board(GLIDER)

    def test_startup_with_missing_pattern(self):
        window = self.start("missing.life")
        self.assertEqual(self.caption(window), "Tessaly")
        self.assertEqual(self.shown_cells(), set())
        self.assertEqual(self.program_windows(), [window], "no error box at start-up")

    def test_clicks(self):
        """A click flips a cell; a double click flips it twice."""
        self.start()
        self.draw({(0, 0), (59, 59), (30, 12)})
        self.click_cell(30, 12)
        self.expect_board({(0, 0), (59, 59)})
        self.click_cell(5, 5, repeat=2)
        self.click_cell(6, 6)  # handled after the double click, so it shows it is done
        self.expect_board({(0, 0), (59, 59), (6, 6)})

    def test_steps_and_run(self):
        """Enter steps one generation; Space runs and pauses; the board follows
        the rule generation by generation."""
        self.start()
        expected = generations(GLIDER, GAME_OF_LIFE, 200)
        self.draw(GLIDER)
        for n in range(1, 4):
            self.key("Return")
            self.expect_board(expected[n])
        self.key("space")
        time.sleep(1.5)
        self.key("space")
        paused = self.settled_board()
        self.assertIn(paused, expected[4:], "the run shows a generation of the rule")
        reached = expected.index(paused, 4)
        time.sleep(0.6)
        self.assertEqual(self.shown_cells(), paused, "the run is paused")
        self.key("Return")
        self.expect_board(expected[reached + 1])

    def test_preset_with_arrow_keys(self):
        """The rule list has the focus at start-up: Down picks the second
        preset, which the next step applies."""
        self.start()
        start = {(10, 10), (11, 10), (12, 10), (11, 11)}
        maze = generations(start, LABIRYNTH, 2)
        self.assertNotEqual(maze[2], generations(start, GAME_OF_LIFE, 2)[2])
        self.draw(start)
        self.key("Down")
        for n in (1, 2):
            self.key("Return")
            self.expect_board(maze[n])

    def test_save(self):
        """Save through the real dialog adds the extension and writes the
        board's bytes; a second save replaces the file without asking."""
        self.start()
        self.draw(GLIDER)
        self.answer_file_dialog("ctrl+s", self.path("glider"))
        target = self.path("glider.life")
        wait_for("the saved file", lambda: os.path.exists(target))
        with open(target, "rb") as file:
            self.assertEqual(file.read(), pattern_bytes(GLIDER))
        self.click_cell(0, 0)
        self.expect_board(GLIDER | {(0, 0)})
        self.answer_file_dialog("ctrl+s", self.path("glider"))

        def saved():
            with open(target, "rb") as file:
                return file.read() == pattern_bytes(GLIDER | {(0, 0)})
        wait_for("the file replaced", saved)
        self.assertEqual(sorted(os.listdir(self.folder)), ["glider.life"])

    def test_load_lenient_file(self):
        """Load reads any text: every byte but the blank is alive, a short line
        ends its row, a lone CR is a character, byte 26 ends the file."""
        content = (b"ab c\r\n"            # row 0: cells 0, 1 and 3
                   b" \r*\n"              # row 1: cells 1 (the CR) and 2
                   b"\r\n"                # row 2: empty
                   + b"o" * 70 + b"\n"    # row 3: the first 60 cells
                   b"   .\x1a...\n"       # row 4: cell 3, then the end
                   b"xxxxxxxxx\r\n")
        with open(self.path("lenient.life"), "wb") as file:
            file.write(content)
        self.start()
        self.draw({(40, 40)})
        self.answer_file_dialog("ctrl+o", self.path("lenient.life"))
        expected = {(0, 0), (1, 0), (3, 0), (1, 1), (2, 1), (3, 4)} | {(x, 3) for x in range(SIZE)}
        self.expect_board(expected)
        wait_for("the caption", lambda: self.caption(self.window) == "Tessaly - [lenient.life]")
        # Once the dialog has gone, keys reach the main window again.
        self.key("Return")
        self.expect_board(step(expected, GAME_OF_LIFE))

    def test_export(self):
        """The exported bitmap is the board on screen, byte for byte, plus the
        picture's last row and column."""
        self.start()
        self.draw(GLIDER | {(0, 0), (59, 0), (0, 59), (59, 59)})
        self.answer_file_dialog("shift+ctrl+o", self.path("picture"))
        target = self.path("picture.bmp")
        wait_for("the bitmap", lambda: os.path.exists(target) and os.path.getsize(target) == 1084258)
        with open(target, "rb") as file:
            bmp = file.read()
        self.assertEqual(bmp[:2], b"BM")
        self.assertEqual(int.from_bytes(bmp[10:14], "little"), 54)
        self.assertEqual(int.from_bytes(bmp[18:22], "little"), 601)
        self.assertEqual(int.from_bytes(bmp[22:26], "little"), 601)
        screen = self.screenshot()
        left, top = self.origin
        for y in range(601):
            row = bmp[54 + (600 - y) * 1804:54 + (601 - y) * 1804]
            self.assertEqual(row[1803], 0, f"padding of row {y}")
            rgb = bytearray(1803)
            rgb[0::3], rgb[1::3], rgb[2::3] = row[2:1803:3], row[1:1803:3], row[0:1803:3]
            if y == 600:
                self.assertEqual(bytes(rgb), GRID * 601, "the picture's last row")
                continue
            self.assertEqual(bytes(rgb[:1800]), screen.row(left, top + y, 600), f"row {y}")
            self.assertEqual(bytes(rgb[1800:]), GRID, f"the last column in row {y}")

    def test_stable_message(self):
        """A block is stable: the run stops at once with the notice, which
        Enter closes."""
        self.start()
        block = {(20, 20), (21, 20), (20, 21), (21, 21)}
        self.draw(block)
        message = self.open_window("space")
        self.assertEqual(self.caption(message), "Information")
        self.focus(message)
        self.key("Return")
        self.wait_until_closed(message, "the message")
        self.assertEqual(self.shown_cells(), block)
        # The run has stopped: no further tick brings the notice back.
        time.sleep(1.0)
        self.assertEqual(self.program_windows(), [self.window])

    def test_command_keys_after_notice(self):
        """After a notice closed with Enter, R and P run their commands: the
        letters do not go to the rule list as a search."""
        self.start()
        # The pointer rests over the window, as a person's hand would.
        px, py = self.cell_position(30, 30)
        run("xdotool", "mousemove", str(px), str(py))
        message = self.open_window("Return")  # a step on the empty board
        self.assertEqual(self.caption(message), "Information")
        self.focus(message)
        self.key("Return")
        self.wait_until_closed(message, "the message")
        self.key("r")
        seeded = wait_for("random cells", lambda: self.shown_cells() or None)
        self.assertEqual(self.caption(self.window), "Tessaly")
        # Still Game of Life: the next step follows it.
        self.key("Return")
        self.expect_board(step(seeded, GAME_OF_LIFE))
        chart = self.open_window("p")
        self.assertEqual(self.caption(chart), "Population")

    def test_quit_keeps_board(self):
        """Esc quits at once; the next start shows an empty board, and
        File → "Reopen last board" brings the board back."""
        self.start()
        self.draw(GLIDER)
        self.key("Escape")
        self.assertEqual(self.program.wait(20), 0)
        self.assertTrue(os.path.exists(os.path.join(self.home, ".local", "state", "Tessaly", "last-board.rle")))
        self.start()
        self.expect_board(set())
        titles = self.menu_titles()
        before = self.program_windows()
        run("xdotool", "mousemove", str(titles[0][0]), str(titles[0][1]), "click", "1")
        menu = self.wait_for_new_window(before)
        # New game, Load game from file, then Reopen last board: Recent files,
        # greyed out with no files yet, is passed over.
        self.key("Down", "Down", "Down", "Return")
        self.wait_until_closed(menu, "the File menu")
        self.expect_board(GLIDER)
        self.assertEqual(self.caption(self.window), "Tessaly - [last board]")
        self.key("ctrl+z")
        self.expect_board(set())

    def test_untouched_start_keeps_board(self):
        """A start that changes nothing keeps no board: draw, Esc, start, Esc,
        start, and File → "Reopen last board" shows the drawing."""
        self.start()
        self.draw(GLIDER)
        self.key("Escape")
        self.assertEqual(self.program.wait(20), 0)
        self.start()
        self.expect_board(set())
        self.key("Escape")
        self.assertEqual(self.program.wait(20), 0)
        self.start()
        self.expect_board(set())
        # New game, Load game from file, then Reopen last board.
        self.choose_from_menu(0, ["Down", "Down", "Down", "Return"])
        self.expect_board(GLIDER)
        self.assertEqual(self.caption(self.window), "Tessaly - [last board]")
        kept = os.listdir(os.path.join(self.home, ".local", "state", "Tessaly"))
        self.assertEqual(kept, ["last-board.rle"], "no earlier board: the untouched start kept none")

    def test_export_animation(self):
        """File → "Export animation...": 8 generations of a glider at the
        view's 10 pixels a cell; every frame, decoded by ImageMagick, shows
        its generation where the board view shows it."""
        self.start()
        self.draw(GLIDER)
        before = self.program_windows()
        # From the bottom of File: Quit, then Export animation...
        self.choose_from_menu(0, ["Up", "Up", "Return"])
        dialog = self.wait_for_new_window(before)
        self.assertEqual(self.caption(dialog), "Export animation")
        self.focus(dialog)
        self.key("ctrl+a")
        self.type("8")
        self.key("Return")
        self.wait_until_closed(dialog, "the animation dialog")
        files = self.wait_for_new_window([self.window])
        self.focus(files)
        self.enter_name(self.path("glider"))
        self.key("Return")
        self.wait_until_closed(files, "the file dialog")
        target = self.path("glider.gif")
        wait_for("the animation", lambda: os.path.exists(target))
        frames = os.path.join(self.folder, "frames")
        os.mkdir(frames)
        run("convert", target, "-coalesce", os.path.join(frames, "frame-%d.ppm"))
        self.assertEqual(len(os.listdir(frames)), 9, "generations 0 to 8")
        cells = GLIDER
        for generation in range(9):
            with open(os.path.join(frames, f"frame-{generation}.ppm"), "rb") as file:
                screen = Screen(file.read())
            self.assertEqual((screen.width, screen.height), (601, 601))
            self.assertEqual(screen.cells((0, 0)), cells, f"generation {generation}")
            self.assertEqual(screen.pixel(600, 600), GRID)
            cells = step(cells, GAME_OF_LIFE)
        # The board shown is still the one drawn.
        self.focus(self.window)
        self.expect_board(GLIDER)

    def window_hints(self):
        """The main window's frame hints: whether the window manager may
        maximise it, whether it shows maximised, and its size."""
        motif = run("xprop", "-id", self.window, "_MOTIF_WM_HINTS").split("=")[-1].split(",")
        state = run("xprop", "-id", self.window, "_NET_WM_STATE")
        functions, decorations = int(motif[1], 16), int(motif[2], 16)
        return {"maximise": bool(functions & 0x10) and bool(decorations & 0x40),
                "maximised": "_NET_WM_STATE_MAXIMIZED_VERT" in state, "size": self.size(self.window)}

    def client_position(self):
        """The top left corner of the main window's client area on screen
        (xdotool's position of a framed window is not that)."""
        info = dict(line.strip().split(":", 1) for line in run("xwininfo", "-id", self.window).splitlines()
                    if line.strip().startswith("Absolute upper-left"))
        return int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])

    def set_board_size(self, width, height, top=None):
        before = self.program_windows()
        # From the bottom of Game: Wrap around the edges, Board size...
        self.choose_from_menu(2, ["Up", "Up", "Return"], top)
        dialog = self.wait_for_new_window(before)
        self.focus(dialog)
        self.key("ctrl+a")
        self.type(str(width))
        self.key("Tab", "ctrl+a")
        self.type(str(height))
        self.key("Return")
        self.wait_until_closed(dialog, "the dialog")
        self.focus(self.window)

    def test_maximise(self):
        """At 200 x 200 the window has the maximise button and a double click
        on its title (openbox's maximise) fills the screen; back at 60 x 60 it
        is its fixed size again, without the button."""
        self.start()
        fixed = self.size(self.window)
        self.assertFalse(self.window_hints()["maximise"])
        self.set_board_size(200, 200)
        wait_for("the maximise button", lambda: self.window_hints()["maximise"])
        if self.window_manager:
            # The title bar lies above the client area.
            x, y = self.client_position()
            run("xdotool", "mousemove", str(x + 150), str(y - 8), "click", "--repeat", "2", "--delay", "80", "1")
            wait_for("the window maximised", lambda: self.window_hints()["maximised"])
            width, height = self.size(self.window)
            self.assertGreater(width, 1200)
            self.assertGreater(height, 900)
        self.set_board_size(60, 60, self.client_position())
        wait_for("the fixed window", lambda: self.window_hints() == {"maximise": False, "maximised": False,
                                                                     "size": fixed})

    def test_escape_quits(self):
        self.start()
        self.key("Escape")
        self.assertEqual(self.program.wait(20), 0)

    def test_escape_during_run(self):
        self.start()
        self.draw(GLIDER)
        self.key("space")
        later = generations(GLIDER, GAME_OF_LIFE, 200)[2:]
        wait_for("the run", lambda: self.shown_cells() in later)
        self.key("Escape")
        self.assertEqual(self.program.wait(20), 0)

    def test_unusual_names_in_caption(self):
        """The caption shows a pattern file's name exactly, brackets and
        asterisks included."""
        for name in ("*", "*]x.life", "x[*.life"):
            with self.subTest(name=name):
                with open(self.path(name), "wb") as file:
                    file.write(pattern_bytes(GLIDER))
                try:
                    window = self.start(name)
                    self.expect_board(GLIDER)
                    self.assertEqual(self.caption(window), f"Tessaly - [{name}]")
                finally:
                    self.stop()

    def test_rule_list_escape(self):
        """Esc closes the open rule list and nothing else: the program goes on
        with the same board and the same rule."""
        self.start()
        self.draw(BLINKER)
        rule_list = self.open_window("alt+Down")
        self.key("Down", "Escape")  # Labirynth highlighted, then given up
        self.wait_until_closed(rule_list, "the rule list")
        time.sleep(1.5)  # a quit would have ended the program by now
        self.expect_running()
        self.expect_board(BLINKER)
        self.key("Return")
        self.expect_board(step(BLINKER, GAME_OF_LIFE))

    def test_rule_list_enter(self):
        """Enter in the open rule list picks the highlighted rule and runs no
        generation; the next step follows the new rule."""
        self.start()
        self.draw(BLINKER)
        maze = generations(BLINKER, LABIRYNTH, 2)
        self.assertNotEqual(maze[1], step(BLINKER, GAME_OF_LIFE))
        rule_list = self.open_window("alt+Down")
        self.key("Down", "Return")  # Labirynth [12345/3]
        self.wait_until_closed(rule_list, "the rule list")
        time.sleep(1.5)  # a few generations' time at 200 ms
        self.expect_running()
        self.assertEqual(self.shown_cells(), BLINKER, "no generation has run")
        for n in (1, 2):
            self.key("Return")
            self.expect_board(maze[n])

    def test_load_dialog_twice(self):
        """The load dialog offers again the name and the file type chosen the
        time before."""
        with open(self.path("notes.txt"), "wb") as file:
            file.write(pattern_bytes(GLIDER))
        self.start()
        dialog = self.open_window("ctrl+o")
        self.focus(dialog)
        life_files = self.file_type_row(dialog)
        # Into the file type list, its next entry "Text files (*.txt)", back
        # to the name.
        self.key("Tab", "Down", "shift+Tab")
        text_files = self.file_type_row(dialog, unlike=life_files)
        self.enter_name("notes.txt")
        self.key("Return")
        self.wait_until_closed(dialog, "the file dialog")
        self.focus(self.window)
        self.expect_board(GLIDER)
        self.click_cell(30, 30)
        self.expect_board(GLIDER | {(30, 30)})

        dialog = self.open_window("ctrl+o")
        self.focus(dialog)
        self.assertEqual(self.name_field(), "notes.txt")
        self.expect_file_type(dialog, text_files, first=life_files)
        self.key("Return")
        self.wait_until_closed(dialog, "the file dialog")
        self.expect_board(GLIDER)

    def check_save_dialog_twice(self, command_keys, first_name, name, saved, board_in):
        """Saves twice through the dialog of `command_keys`: first it offers
        `first_name` and `name` is typed, then it offers `name` again with the
        same file type, and Return replaces the file `saved`, whose bytes
        `board_in(bytes, cells)` checks."""
        self.start()
        boards = (GLIDER, GLIDER | {(0, 0)})
        self.draw(boards[0])
        target = self.path(saved)
        for opening, board in enumerate(boards):
            if opening:
                self.click_cell(0, 0)
                self.expect_board(board)
            dialog = self.open_window(command_keys)
            self.focus(dialog)
            if opening == 0:
                self.assertEqual(self.name_field(), first_name)
                file_type = self.file_type_row(dialog)
                self.enter_name(name)
            else:
                self.assertEqual(self.name_field(), name)
                self.expect_file_type(dialog, file_type)
            self.key("Return")
            self.wait_until_closed(dialog, "the file dialog")
            self.focus(self.window)

            def written():
                if not os.path.exists(target):
                    return False
                with open(target, "rb") as file:
                    return board_in(file.read(), board)
            wait_for(f"{saved} with the board", written)
        self.assertEqual(os.listdir(self.folder), [saved])

    def test_save_dialog_twice(self):
        self.check_save_dialog_twice("ctrl+s", "Game of life", "my glider", "my glider.life",
                                     lambda data, cells: data == pattern_bytes(cells))

    def test_bitmap_dialog_twice(self):
        def board_in(bmp, cells):
            return len(bmp) == 1084258 and all(
                bitmap_cell(bmp, x, y) == (ALIVE if (x, y) in cells else DEAD) for x, y in [(0, 0), *GLIDER])
        self.check_save_dialog_twice("shift+ctrl+o", "Game of fife", "my picture", "my picture.bmp", board_in)

    def test_paste_rle(self):
        """Ctrl+V reads RLE text another program put on the clipboard: onto
        the empty board the pattern comes as the board, centred, and the
        caption names the clipboard; Shift+Ctrl+V (Paste as new pattern)
        does so onto a board with live cells too, replacing them. Its rule
        (Labirynth) is in force and shown by the rule list, so Down there
        picks the preset after it (Cities and walls)."""
        if not shutil.which("xclip"):
            self.fail("xclip is not installed")
        cities = ({4, 5, 6, 7, 8}, {2, 3, 4, 5})
        text = "#N Pasted\n#C From another program.\nx = 4, y = 3, rule = B3/S12345\nob2o$2o$\n2b2o!\n"
        rows = ["o.oo", "oo..", "..oo"]
        pasted = {(28 + x, 28 + y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "o"}
        maze = step(pasted, LABIRYNTH)
        self.assertNotEqual(maze, step(pasted, GAME_OF_LIFE))
        self.assertNotEqual(step(maze, cities), step(maze, LABIRYNTH))

        self.start()
        # In the foreground (-quiet), so that it can be ended by its own id.
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
        try:
            owner.stdin.write(text.encode())
            owner.stdin.close()
            wait_for("the clipboard", lambda: run("xclip", "-o", "-selection", "clipboard", check=False) == text)
            self.key("ctrl+v")
            self.expect_board(pasted)
            wait_for("the caption", lambda: self.caption(self.window) == "Tessaly - [clipboard]")
            self.click_cell(5, 5)
            self.expect_board(pasted | {(5, 5)})
            self.key("shift+ctrl+v")
            self.expect_board(pasted)
        finally:
            owner.terminate()
            owner.wait(5)
        self.key("Return")
        self.expect_board(maze)
        self.key("Down")
        self.key("Return")
        self.expect_board(step(maze, cities))


    def test_drag_undo_redo(self):
        """One drag draws a glider, also the cell the pointer jumps over;
        Ctrl+Z takes the whole stroke back and Ctrl+Shift+Z brings it again."""
        self.start()
        path = [(2, 1), (3, 2), (3, 3), (1, 3)]  # (2, 3) lies between the last two
        run("xdotool", "mousemove", *map(str, self.cell_position(*path[0])), "mousedown", "1")
        for cell in path[1:]:
            time.sleep(0.1)
            run("xdotool", "mousemove", *map(str, self.cell_position(*cell)))
        time.sleep(0.1)
        run("xdotool", "mouseup", "1")
        self.expect_board(GLIDER)
        self.key("ctrl+z")
        self.expect_board(set())
        self.key("ctrl+shift+z")
        self.expect_board(GLIDER)

    def test_step_back(self):
        """Shift+Enter goes back one generation at a time, also from a run,
        which it pauses."""
        self.start()
        expected = generations(GLIDER, GAME_OF_LIFE, 100)
        self.draw(GLIDER)
        for n in range(1, 4):
            self.key("Return")
            self.expect_board(expected[n])
        self.key("shift+Return", "shift+Return")
        self.expect_board(expected[1])
        self.key("space")
        wait_for("the run", lambda: self.shown_cells() not in (expected[1], expected[2]))
        self.key("shift+Return")

        def paused():
            shown = self.shown_cells()
            time.sleep(0.6)  # three ticks at 200 ms
            return shown if self.shown_cells() == shown else None
        shown = wait_for("the run to pause", paused, timeout=5)
        back = next(n for n in range(2, 100) if expected[n] == shown)
        self.key("shift+Return")
        self.expect_board(expected[back - 1])

    def test_population_csv(self):
        """P opens the population window; its Save CSV button writes the
        series of the generations run, through the real dialog."""
        blinker = {(10, 10), (11, 10), (12, 10)}
        with open(self.path("blinker.life"), "wb") as file:
            file.write(pattern_bytes(blinker))
        self.start(self.path("blinker.life"))
        expected = generations(blinker, GAME_OF_LIFE, 3)
        for n in range(1, 4):
            self.key("Return")
            self.expect_board(expected[n])
        with open(self.save_population_csv("blinker"), "rb") as file:
            self.assertEqual(file.read(), b"generation,alive,births,deaths,changes\n"
                                          b"0,3,0,0,0\n1,3,2,2,4\n2,3,2,2,4\n3,3,2,2,4\n")

    # -- other sizes

    def menu_titles(self, top=None):
        """The screen positions of the menu bar's titles, left to right, found
        as the groups of dark pixels in the band just above the client area
        (which starts 49 pixels above the board), or in the band below `top`,
        the window's top edge."""
        screen = self.screenshot()
        if top is None:
            left = self.origin[0] - 9
            client = self.origin[1] - 49
            rows, middle = range(client - 18, client - 3), client - 10
        else:
            left, rows, middle = top[0], range(top[1] + 3, top[1] + 18), top[1] + 10
        columns = [x for x in range(left, left + 400) if any(max(screen.pixel(x, y)) < 100 for y in rows)]
        titles, start = [], None
        for i, x in enumerate(columns):
            if start is None:
                start = x
            if i + 1 == len(columns) or columns[i + 1] - x > 6:
                titles.append(((start + x) // 2, middle))
                start = None
        return titles

    def board_area(self, screen):
        """The board area's size: its first row and column show the
        background colour up to the frame around it."""
        x, y = self.origin
        while screen.pixel(x, self.origin[1]) == GRID:
            x += 1
        while screen.pixel(self.origin[0], y) == GRID:
            y += 1
        return x - self.origin[0], y - self.origin[1]

    def board_pixels(self, cells, width, height, screen=None, area=None):
        """Checks that the board area shows `cells` of a width x height board
        at the scale that fits, cell by cell at each square's middle. Where
        the scale draws no grid lines to find it by, the board area's size
        is given as `area`."""
        screen = screen or self.screenshot()
        pixels, left, top = fit_layout(width, height, area or self.board_area(screen))
        wrong = []
        for x in range(width):
            for y in range(height):
                colour = screen.pixel(self.origin[0] + left + x * pixels + pixels // 2,
                                      self.origin[1] + top + y * pixels + pixels // 2)
                if colour != (ALIVE if (x, y) in cells else DEAD):
                    wrong.append((x, y))
        return wrong

    def test_large_pattern(self):
        """Opening a gun larger than the board asks first; Yes shows the whole
        pattern at the scale that fits; zoomed in with the wheel, a click
        flips the cell under the pointer."""
        source = "/usr/share/golly/Patterns/Life/Guns/period-52-glider-gun.rle"
        if not os.path.exists(source):
            self.fail("golly's patterns are not installed")
        with open(source) as file:
            text = file.read()
        shutil.copy(source, self.path("gun.rle"))
        cells, width, height = rle_cells(text)
        self.start()
        self.answer_file_dialog("ctrl+o", self.path("gun.rle"))
        question = self.wait_for_new_window([self.window])
        self.focus(question)
        self.key("alt+y")
        self.wait_until_closed(question, "the question")
        self.focus(self.window)
        wait_for("the gun on screen", lambda: not self.board_pixels(cells, width, height))
        self.assertEqual(self.caption(self.window), "Tessaly - [gun.rle]")

        # Two notches with Ctrl over a dead cell: 4, 8, 16 pixels a cell.
        pixels, left, top = fit_layout(width, height, self.board_area(self.screenshot()))
        target = next((x, y) for x in range(60, width) for y in range(40, height) if (x, y) not in cells)
        at = (self.origin[0] + left + target[0] * pixels + 1, self.origin[1] + top + target[1] * pixels + 1)
        run("xdotool", "mousemove", str(at[0]), str(at[1]))
        run("xdotool", "keydown", "ctrl", "click", "4", "click", "4", "keyup", "ctrl")
        time.sleep(0.5)
        run("xdotool", "click", "1")
        time.sleep(0.3)
        self.assertEqual(self.screenshot().pixel(*at), ALIVE, "the square under the pointer, zoomed in")
        self.key("ctrl+0")
        wait_for("the whole board with the new cell",
                 lambda: not self.board_pixels(cells | {target}, width, height))

    def test_torus_glider(self):
        """On a 20 x 20 torus (a file whose rule names it, opened without a
        question) a glider leaves by the bottom right corner and comes back at
        the top left."""
        with open(self.path("torus.rle"), "w") as file:
            file.write("x = 20, y = 20, rule = B3/S23:T20,20\n16$17bo$18bo$16b3o!\n")
        self.start()
        self.answer_file_dialog("ctrl+o", self.path("torus.rle"))
        start = {(17, 16), (18, 17), (16, 18), (17, 18), (18, 18)}
        wait_for("the glider", lambda: not self.board_pixels(start, 20, 20))
        # Each 4 generations move it a cell down and right: 16 take it
        # across both edges.
        expected = {((x + 4) % 20, (y + 4) % 20) for x, y in start}
        # A step waits for the timer's next tick (200 ms); a second Enter
        # before it would count as one.
        for _ in range(16):
            self.key("Return")
            time.sleep(0.4)
        wait_for("the glider across the edge", lambda: not self.board_pixels(expected, 20, 20))
        self.assertEqual(self.caption(self.window), "Tessaly - [torus.rle]")

    def test_board_size_dialog(self):
        """Game → "Board size..." sets the size and the edges; the board keeps
        its cells, centred, and Ctrl+Z brings the start-up board back."""
        self.start()
        self.draw({(30, 30)})
        self.assertGreaterEqual(len(self.menu_titles()), 5, "File, Edit, Game, View, Help")
        before = self.program_windows()
        # From the bottom of Game: Wrap around the edges, Board size...
        self.choose_from_menu(2, ["Up", "Up", "Return"])
        dialog = self.wait_for_new_window(before)
        self.focus(dialog)
        self.key("ctrl+a")
        self.type("100")
        self.key("Tab", "ctrl+a")
        self.type("40")
        self.key("Tab", "space", "Return")  # wrap, then OK
        self.wait_until_closed(dialog, "the dialog")
        self.focus(self.window)
        # 100 x 40 at 6 pixels a cell; (30, 30) moved to (50, 20).
        wait_for("the larger board", lambda: not self.board_pixels({(50, 20)}, 100, 40))
        self.key("ctrl+z")
        self.expect_board({(30, 30)})

    def test_set_rule_with_letters(self):
        """Game → "Set rule..." (Shift+Ctrl+R) takes a rule in Hensel's
        letters; the board then steps as bgolly steps it under that rule on
        the same bounded board."""
        if not shutil.which("bgolly"):
            self.fail("bgolly is not installed")
        start = {(20, 20), (21, 20), (22, 21), (20, 22), (24, 24), (25, 25), (30, 30), (31, 30), (31, 31)}
        self.start()
        self.draw(start)
        before = self.program_windows()
        self.key("shift+ctrl+r")
        dialog = self.wait_for_new_window(before)
        self.focus(dialog)
        self.type("B2-a/S12")  # replaces the rule in force, which is selected
        self.key("Return")
        self.wait_until_closed(dialog, "the dialog")
        self.focus(self.window)
        generations_run = 6
        # A step waits for the timer's next tick (200 ms).
        for _ in range(generations_run):
            self.key("Return")
            time.sleep(0.4)

        rows = []
        for y in range(SIZE):
            rows.append("".join("o" if (x, y) in start else "b" for x in range(SIZE)))
        with open(self.path("start.rle"), "w") as file:
            file.write(f"x = {SIZE}, y = {SIZE}, rule = B2-a/S12:P{SIZE},{SIZE}\n" + "$".join(rows) + "!\n")
        run("bgolly", "-q", "-q", "-a", "QuickLife", "-m", str(generations_run), "-o", self.path("after.rle"),
            self.path("start.rle"))
        with open(self.path("after.rle")) as file:
            theirs = rle_cells(file.read())[0]

        def from_corner(cells):
            left, top = min(x for x, _ in cells), min(y for _, y in cells)
            return {(x - left, y - top) for x, y in cells}

        # bgolly writes the box of the live cells: the shapes are compared.
        self.assertNotEqual(from_corner(theirs), from_corner(generations(start, GAME_OF_LIFE, generations_run)[-1]),
                            "the rule makes a difference")
        shown = self.settled_board()
        self.assertEqual(from_corner(shown), from_corner(theirs))

    # -- compressed files and the recent files

    def test_gzip_pattern(self):
        """A pattern file compressed with gzip opens as its contents would,
        by the name without ".gz"."""
        with open(self.path("glider.rle.gz"), "wb") as file:
            file.write(gzip.compress(b"#N glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", mtime=0))
        self.start()
        self.answer_file_dialog("ctrl+o", self.path("glider.rle.gz"))
        self.expect_board({(29, 28), (30, 29), (28, 30), (29, 30), (30, 30)})
        wait_for("the caption", lambda: self.caption(self.window) == "Tessaly - [glider.rle.gz]")

    def test_recent_submenu(self):
        """A recent file restored while the File menu is open can be chosen
        from the submenu: it is greyed out or not when the submenu opens."""
        with open(self.path("a.rle"), "w") as file:
            file.write("x = 3, y = 1\n3o!\n")
        with open(self.path("b.rle"), "w") as file:
            file.write("x = 1, y = 1\no!\n")
        self.start()
        self.answer_file_dialog("ctrl+o", self.path("a.rle"))
        self.answer_file_dialog("ctrl+o", self.path("b.rle"))
        self.expect_board({(29, 29)})
        os.rename(self.path("a.rle"), self.path("a.kept"))
        titles = self.menu_titles()
        before = self.program_windows()
        run("xdotool", "mousemove", str(titles[0][0]), str(titles[0][1]), "click", "1")
        menu = self.wait_for_new_window(before)
        os.rename(self.path("a.kept"), self.path("a.rle"))
        # New game, Load game from file, Recent files; into it, its second entry.
        self.key("Down", "Down", "Down", "Right", "Down", "Return")
        self.wait_until_closed(menu, "the menu")
        wait_for("a.rle opened", lambda: self.caption(self.window) == "Tessaly - [a.rle]")
        self.expect_board({(28, 29), (29, 29), (30, 29)})

    # -- the selection and the clipboard

    def copied_text(self, keys=("ctrl+c",)):
        """The text `keys` put on the clipboard."""
        run("xsel", "--clipboard", "--clear")
        self.key(*keys)
        return wait_for("the copied text", lambda: run("xsel", "--clipboard", "--output", check=False) or None)

    def test_select_copy_paste(self):
        """A glider selected with Shift and a drag is copied as RLE of the
        selection; pasted, it floats under the pointer until a click places
        it, and the copy placed is the selection, which > turns and
        Shift+Delete keeps alone. Ctrl+Z takes back one step at a time, the
        selection with it."""
        self.start()
        self.draw(GLIDER)
        self.select((1, 1), (3, 3))
        self.expect_marked(GLIDER, selection=(1, 1, 3, 3))
        text = self.copied_text()
        self.assertIn("rule = B3/S23", text)
        self.assertEqual(rle_cells(text), ({(1, 0), (2, 1), (0, 2), (1, 2), (2, 2)}, 3, 3))

        copy = {(21, 10), (22, 11), (20, 12), (21, 12), (22, 12)}
        turned = {(20, 10), (20, 11), (22, 11), (20, 12), (21, 12)}  # o.. / o.o / oo.
        self.point_at(20, 10)
        self.key("ctrl+v")
        self.expect_marked(GLIDER, selection=(1, 1, 3, 3), floating=copy)
        run("xdotool", "click", "1")
        self.expect_marked(GLIDER | copy, selection=(20, 10, 3, 3))
        self.key("greater")
        self.expect_marked(GLIDER | turned, selection=(20, 10, 3, 3))
        self.key("shift+Delete")
        self.expect_marked(turned, selection=(20, 10, 3, 3))

        self.key("ctrl+z")
        self.expect_marked(GLIDER | turned, selection=(20, 10, 3, 3))
        self.key("ctrl+z")
        self.expect_marked(GLIDER | copy, selection=(20, 10, 3, 3))
        self.key("ctrl+z")
        self.expect_marked(GLIDER, selection=(1, 1, 3, 3))

    def test_xor_paste_onto_itself(self):
        """Edit → Paste mode → Xor: a pattern pasted exactly onto itself
        leaves no live cell (Or and Copy would leave it as it was)."""
        self.start()
        pattern = {(11, 8), (12, 8), (10, 9), (11, 9), (11, 10), (14, 11)}
        self.draw(pattern)
        self.select((10, 8), (14, 11))
        self.expect_marked(pattern, selection=(10, 8, 5, 4))
        self.copied_text()
        # Edit: Undo, (Redo, greyed), Cut, Copy, Paste, Paste as new
        # pattern, Paste location, Paste mode; into it, its third entry.
        self.choose_from_menu(1, ["Down"] * 7 + ["Right", "Down", "Down", "Return"])
        self.point_at(10, 8)
        self.key("ctrl+v")
        self.expect_marked(pattern, selection=(10, 8, 5, 4), floating=pattern)
        run("xdotool", "click", "1")
        self.expect_marked(set(), selection=(10, 8, 5, 4))
        self.key("ctrl+z")
        self.expect_marked(pattern, selection=(10, 8, 5, 4))

    def test_escape_meanings(self):
        """Esc drops a floating paste, then removes the selection, and only
        then quits."""
        self.start()
        self.draw(GLIDER)
        self.select((1, 1), (3, 3))
        self.copied_text()
        self.point_at(30, 30)
        self.key("ctrl+v")
        self.expect_marked(GLIDER, selection=(1, 1, 3, 3),
                           floating={(31, 30), (32, 31), (30, 32), (31, 32), (32, 32)})
        self.key("Escape")
        self.expect_marked(GLIDER, selection=(1, 1, 3, 3))
        time.sleep(1.5)  # a quit would have ended the program by now
        self.expect_running()
        self.key("Escape")
        self.expect_board(GLIDER)
        time.sleep(1.5)
        self.expect_running()
        self.key("Escape")
        self.assertEqual(self.program.wait(20), 0)

    def test_identify_glider(self):
        """A glider drawn on a 200 x 200 board is named once four steps show
        it moving: the statistics window's "Pattern:" row, selected with a
        click, Ctrl+A and Ctrl+C, reads "spaceship, period 4, c/4 diagonal,
        xq4_153", and Edit → "Copy pattern code" copies the code alone."""
        self.start()
        before = self.program_windows()
        self.choose_from_menu(2, ["Up", "Up", "Return"])  # Board size..., above Wrap around the edges
        dialog = self.wait_for_new_window(before)
        self.focus(dialog)
        self.key("ctrl+a")
        self.type("200")
        self.key("Tab", "ctrl+a")
        self.type("200")
        self.key("Return")
        self.wait_until_closed(dialog, "the dialog")
        self.focus(self.window)
        # 3 pixels a cell fill the 600 x 600 board area, without grid lines.
        area = (600, 600)
        wait_for("the larger board", lambda: not self.board_pixels(set(), 200, 200, area=area))
        pixels, left, top = fit_layout(200, 200, area)
        glider = {(x + 100, y + 100) for x, y in GLIDER}
        for x, y in sorted(glider):
            run("xdotool", "mousemove", str(self.origin[0] + left + x * pixels + pixels // 2),
                str(self.origin[1] + top + y * pixels + pixels // 2), "click", "1")
        wait_for("the glider drawn", lambda: not self.board_pixels(glider, 200, 200, area=area))
        # A step waits for the timer's next tick (200 ms).
        for _ in range(4):
            self.key("Return")
            time.sleep(0.4)
        moved = {(x + 1, y + 1) for x, y in glider}
        wait_for("the glider four generations on", lambda: not self.board_pixels(moved, 200, 200, area=area))

        # The chart picture at the right of the tool row opens the window.
        before = self.program_windows()
        run("xdotool", "mousemove", str(self.origin[0] + 580), str(self.origin[1] - 30), "click", "1")
        statistics = self.wait_for_new_window(before)
        self.assertEqual(self.caption(statistics), "Info")
        run("xdotool", "mousemove", "--window", statistics, "150", "199", "click", "1")
        self.assertEqual(self.copied_text("ctrl+a ctrl+c".split()), "spaceship, period 4, c/4 diagonal, xq4_153")

        self.focus(self.window)
        run("xsel", "--clipboard", "--clear")
        # Edit: Undo, (Redo greyed), Cut, Copy, Copy pattern code.
        self.choose_from_menu(1, ["Down", "Down", "Down", "Down", "Return"])
        self.assertEqual(wait_for("the code", lambda: run("xsel", "--clipboard", "--output", check=False) or None),
                         "xq4_153")

    # -- many generations a tick

    def choose_from_menu(self, title, keys, top=None):
        """Opens the menu bar's `title`-th menu (from 0) with a click and
        presses `keys` in it, which close it (see menu_titles for `top`)."""
        titles = self.menu_titles(top)
        before = self.program_windows()
        run("xdotool", "mousemove", str(titles[title][0]), str(titles[title][1]), "click", "1")
        menu = self.wait_for_new_window(before)
        self.key(*keys)
        self.wait_until_closed(menu, "the menu")

    def cpu_used(self, seconds):
        """The processor time the program uses in the next `seconds`."""
        def used():
            with open(f"/proc/{self.program.pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        before = used()
        time.sleep(seconds)
        return used() - before

    def save_population_csv(self, name):
        """Opens the population window with P and saves its series through
        its button and the real dialog: the path of the CSV file written."""
        chart = self.open_window("p")
        self.assertEqual(self.caption(chart), "Population")
        width, height = self.size(chart)
        before = self.program_windows()
        # The button sits in the window's lower right corner.
        run("xdotool", "mousemove", "--window", chart, str(width - 30), str(height - 15), "click", "1")
        dialog = self.wait_for_new_window(before)
        self.focus(dialog)
        self.enter_name(self.path(name))
        self.key("Return")
        self.wait_until_closed(dialog, "the file dialog")
        target = self.path(name + ".csv")
        wait_for("the CSV file", lambda: os.path.exists(target))
        return target

    def test_fastest_acorn(self):
        """+ pressed past the top of the speed: File > Examples > Acorn runs
        to its repeat in seconds, and the run stops at the generation of the
        first repeat (5,208 on its 300 x 300 board, by the plain step), every
        generation in the population series."""
        self.start()
        # Game: Start, One step forward, (One step back, greyed), Reset,
        # Faster, Slower, Random seed, the two notices: the second checked.
        self.choose_from_menu(2, ["Down"] * 8 + ["Return"])
        # 200 ms to 50 ms, then 2, 4, ... 65,536 generations a tick, and on.
        self.key(*(["plus", "equal", "KP_Add"] * 8))
        # File: New game, Load game from file, (Recent files and Reopen last
        # board, greyed), Examples; Methuselahs, its second.
        self.choose_from_menu(0, ["Down"] * 3 + ["Right"] + ["Down"] * 3 + ["Right", "Down", "Return"])
        wait_for("the acorn", lambda: self.caption(self.window) == "Tessaly - [Acorn]")
        started = time.monotonic()
        before = self.program_windows()
        self.key("space")
        # Seconds in a release build; the checked build is many times slower.
        notice = self.wait_for_new_window(before, timeout=120)
        took = time.monotonic() - started
        self.assertEqual(self.caption(notice), "Information")
        self.focus(notice)
        self.key("Return")
        self.wait_until_closed(notice, "the notice")
        self.focus(self.window)
        with open(self.save_population_csv("acorn")) as file:
            rows = file.read().splitlines()[1:]
        self.assertEqual(rows[-1].split(",")[0], "5208", f"the notice came after {took:.1f} s")
        self.assertEqual([int(row.split(",")[0]) for row in rows], list(range(5209)))

    def test_space_at_4096_full_speed(self):
        """A 4096 x 4096 soup at the fastest setting keeps the processor
        busy, and Space pauses it at once: the program's processor time
        stops growing, and its menus open."""
        rows = 4096
        table = str.maketrans("01", ".O")
        generator = random.Random(4096)
        with open(self.path("soup.cells"), "w") as file:
            file.write("!Name: soup\n")
            for _ in range(rows):
                file.write(f"{generator.getrandbits(4096):04096b}".translate(table) + "\n")
        log = open(self.log_path, "w")
        self.program = subprocess.Popen([PROGRAM, "soup.cells"], cwd=self.folder, env=self.env,
                                        stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self.window = wait_for("the main window", lambda: next(
            (w for w in self.program_windows() if self.caption(w) == "Tessaly - [soup.cells]"), None), timeout=120)
        self.focus(self.window)
        self.key(*(["plus"] * 24))
        self.key("space")
        time.sleep(3)
        running = self.cpu_used(2)
        self.assertGreater(running, 0.5, f"running, the program used only {running:.2f} s of processor time in 2 s")
        self.key("space")
        time.sleep(1)
        paused = self.cpu_used(2)
        self.assertLess(paused, 0.2, f"paused, the program still used {paused:.2f} s of processor time in 2 s")
        # The menus open: the Game menu, closed again with Esc.
        self.choose_from_menu(2, ["Escape"], top=self.window_position())
        self.expect_running()

    def window_position(self):
        out = run("xdotool", "getwindowgeometry", "--shell", self.window)
        fields = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(fields["X"]), int(fields["Y"])


def main():
    global PROGRAM
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv[1])
    names = [f"test_{name}" for name in sys.argv[2:]]
    loader = unittest.TestLoader()
    suite = (unittest.TestSuite(Scenarios(name) for name in names) if names
             else loader.loadTestsFromTestCase(Scenarios))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
