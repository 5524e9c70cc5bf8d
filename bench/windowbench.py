#!/usr/bin/env python3
"""The desktop program's start-up and running costs, measured from outside
against a bare Qt window (bench/barewindow.cpp) in one virtual X server.

    windowbench.py BUILD [--startup] [--running] [--soak SECONDS]

--startup  the bare window and the program started alternately, each run
           timed by bench/windowprobe (start to the window's mapping and to
           its first drawing) and its peak resident memory read; medians
           of 9 runs after one discarded run of each, and their ratios.
--running  the program running a board that changes every generation (a
           Seeds soup, B2/S, which never settles) at 50 ms for 20 s, in
           each of CASES: its processor time as a share of one core, its
           resident memory at the start and the end of the 20 s, and the
           generations done from Start to Pause, found by matching the
           paused board against the program's own headless run; three
           rounds through the cases, alternating, each figure the median
           (the spread of the CPU share in brackets). The bare window
           changing one status label every 50 ms is the floor.
--soak N   the plain case alone for N seconds (memory growth).
--large    the program running Seeds soups of 1024 x 1024 and 4096 x 4096
           cells (opened from the command line, shown at the scale that
           fits) at 50 ms for 20 s, the second with the statistics and
           population windows open: its processor share, its peak resident
           memory, and the generations done against those due, counted
           from the board copied (Ctrl+C) after Pause and the program's own
           headless run.

--fast     the fastest setting (+ pressed until it goes no further): the
           Acorn and R-pentomino examples from Start to the notice of their
           first repeat ("Notify about repeating states" checked); Seeds
           soups of 1024 x 1024 with the statistics window open and of
           4096 x 4096 with the statistics and population windows open,
           for 20 s each: the generations a second reached, against the
           program's own headless run of as many generations timed side by
           side, and the peak resident memory.

Needs Xvfb, xdotool, ImageMagick's import and (for --large and --fast)
xclip.
"""

import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZE = 60
GRID = b"\xe6\xe6\xe6"
ALIVE = b"\x00\x00\x00"
DEAD = b"\xff\xff\xff"
RUNS = 9
TICK = os.sysconf("SC_CLK_TCK")

# Where the board's picture, the left end of the speed slider's groove and
# the statistics button lie in the main window's client area, as laid out
# for the DejaVu fonts (ui/mainwindow.cpp moves the controls to fit texts).
BOARD_AT = (9, 49)
SLIDER_AT = (478, 16)
CHART_AT = (590, 17)


class Desktop:
    """One Xvfb, a home and a working folder of its own."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="tessaly-bench-")
        self.folder = os.path.join(self.home, "files")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(self.folder)
        os.mkdir(runtime, 0o700)
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", f":{random.randrange(1000, 30000)}", "-displayfd", str(write_end), "-screen", "0",
             "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip().decode()
        if not number:
            sys.exit("windowbench: Xvfb did not start")
        self.env = {name: value for name, value in os.environ.items()
                    if not name.startswith(("DBUS_", "QT_", "XDG_", "WAYLAND_", "SESSION_MANAGER"))}
        self.env.update({"DISPLAY": f":{number}", "HOME": self.home, "XDG_RUNTIME_DIR": runtime,
                         "QT_QPA_PLATFORM": "xcb"})

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def run(self, *command):
        return subprocess.run(command, env=self.env, cwd=self.folder, check=True,
                              capture_output=True, text=True).stdout

    def start(self, *command):
        return subprocess.Popen(command, env=self.env, cwd=self.folder,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True).stdout

    def screenshot(self):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                             check=True, capture_output=True).stdout
        header = ppm.split(maxsplit=4)  # P6, width, height, maximum, pixels
        return int(header[1]), header[4]

    def board_origin(self):
        """The screen position of the board picture's top-left pixel."""
        width, pixels = self.screenshot()
        at = pixels.find(GRID * 600)
        while at >= 0:
            y, x = divmod(at // 3, width)
            if at % 3 == 0 and pixels[((y + 5) * width + x + 5) * 3:][:3] in (ALIVE, DEAD):
                return x, y
            at = pixels.find(GRID * 600, at + 1)
        return None

    def cells(self, origin):
        width, pixels = self.screenshot()
        live = set()
        for y in range(SIZE):
            for x in range(SIZE):
                at = ((origin[1] + 10 * y + 5) * width + origin[0] + 10 * x + 5) * 3
                if pixels[at:at + 3] == ALIVE:
                    live.add((x, y))
        return live

    def click(self, origin, point):
        x = origin[0] - BOARD_AT[0] + point[0]
        y = origin[1] - BOARD_AT[1] + point[1]
        self.xdotool("mousemove", str(x), str(y), "click", "1")


def median(values):
    return statistics.median(values)


def startup(build, desktop):
    probe = os.path.join(build, "bench", "windowprobe")
    bare = os.path.join(build, "bench", "barewindow")
    programs = {"Tessaly": [os.path.join(build, "app", "tessaly")],
                "bare window": [bare],
                "with menus and a label": [bare, "--text"]}
    results = {name: [] for name in programs}
    for run in range(RUNS + 1):
        for name, command in programs.items():
            mapped, painted, peak = desktop.run(probe, *command).split()
            if run:  # the first run of each fills the file caches
                results[name].append((float(mapped), float(painted), int(peak) / 1024))
    rows = {name: [median(column) for column in zip(*runs)] for name, runs in results.items()}
    ours, bare, text = rows["Tessaly"], rows["bare window"], rows["with menus and a label"]
    print(f"Start-up, {RUNS} runs each, alternating, medians; the ratio to the bare window (goal)")
    print("and, for comparison, a bare window with a menu bar and a label and its ratio:")
    print(f"{'':24} {'Tessaly':>10} {'bare window':>12} {'ratio':>7} {'goal':>6} {'menus+label':>12} {'ratio':>7}")
    for label, column, unit, goal in (("start to mapped window", 0, "ms", ""),
                                      ("start to painted window", 1, "ms", "1.25x"),
                                      ("peak RSS (VmHWM)", 2, "MiB", "1.15x")):
        print(f"{label:24} {ours[column]:6.1f} {unit:3} {bare[column]:8.1f} {unit:3}"
              f" {ours[column] / bare[column]:6.2f}x {goal:>6} {text[column]:8.1f} {unit:3}"
              f" {ours[column] / text[column]:6.2f}x")


def soup_file(folder):
    """A 60 x 60 soup under Seeds (B2/S), which keeps changing for good."""
    generator = random.Random(20261216)
    rows = []
    for _ in range(SIZE):
        rows.append("".join("o" if generator.random() < 0.3 else "b" for _ in range(SIZE)))
    path = os.path.join(folder, "seeds.rle")
    with open(path, "w") as out:
        out.write(f"x = {SIZE}, y = {SIZE}, rule = B2/S\n" + "$\n".join(rows) + "!\n")
    return path


def process_time(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def status_mib(pid, field):
    """A memory figure of /proc/PID/status ("VmRSS", "VmHWM") in MiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def resident(pid):
    return status_mib(pid, "VmRSS")


def generation_of(build, desktop, pattern, cells, most):
    """The generation of `pattern` that shows `cells`, from the program's
    own headless run; None if none up to `most` does."""
    table = desktop.run(os.path.join(build, "app", "tessaly"), "--headless", "--generations", str(most),
                        "--csv", "-", pattern)
    alive = len(cells)
    for line in table.splitlines()[1:]:
        fields = line.split(",")
        if not fields[0].isdigit() or int(fields[1]) != alive:
            continue
        generation = fields[0]
        board = os.path.join(desktop.folder, "board.life")
        desktop.run(os.path.join(build, "app", "tessaly"), "--headless", "--generations", generation,
                    "--output", board, pattern)
        with open(board, "rb") as saved:
            rows = saved.read().split(b"\r\n")
        shown = {(x, y) for y, row in enumerate(rows[:SIZE]) for x, c in enumerate(row) if c != 0x20}
        if shown == cells:
            return int(generation)
    return None


# The cases of --running: a name and what is done once the run has started.
CASES = [
    ("plain", lambda desktop, origin: None),
    ("statistics window open", lambda desktop, origin: desktop.click(origin, CHART_AT)),
    ("population window open", lambda desktop, origin: desktop.xdotool("key", "p")),
]


def running_case(build, desktop, name, action, seconds):
    pattern = soup_file(desktop.folder)
    program = desktop.start(os.path.join(build, "app", "tessaly"), pattern)
    try:
        desktop.xdotool("search", "--sync", "--onlyvisible", "--pid", str(program.pid))
        origin = None
        deadline = time.monotonic() + 20
        while origin is None and time.monotonic() < deadline:
            origin = desktop.board_origin()
        if origin is None:
            raise RuntimeError(f"{name}: the board never showed")
        desktop.click(origin, SLIDER_AT)  # focuses the speed slider
        desktop.xdotool("key", "Home")    # its shortest interval, 50 ms
        started = time.monotonic()
        desktop.xdotool("key", "space")   # Start
        action(desktop, origin)
        time.sleep(1)
        cpu, rss, begin = process_time(program.pid), resident(program.pid), time.monotonic()
        time.sleep(seconds)
        cpu = process_time(program.pid) - cpu
        elapsed = time.monotonic() - begin
        rss_end = resident(program.pid)
        desktop.xdotool("key", "space")   # Pause
        paused = time.monotonic()
        time.sleep(0.5)
        shown = desktop.cells(origin)
        most = int((paused - started) / 0.05) + 50
        generation = generation_of(build, desktop, pattern, shown, most)
        return 100 * cpu / elapsed, rss, rss_end, generation, paused - started
    finally:
        program.terminate()
        program.wait()


def ticking_floor(build, desktop, seconds):
    program = desktop.start(os.path.join(build, "bench", "barewindow"), "--ticking")
    try:
        desktop.xdotool("search", "--sync", "--onlyvisible", "--pid", str(program.pid))
        time.sleep(1)
        cpu, rss, begin = process_time(program.pid), resident(program.pid), time.monotonic()
        time.sleep(seconds)
        cpu = process_time(program.pid) - cpu
        elapsed = time.monotonic() - begin
        return (f"{'bare window, label at 50 ms':28} {100 * cpu / elapsed:6.2f} % {rss:7.1f} MiB"
                f" {resident(program.pid):7.1f} MiB")
    finally:
        program.terminate()
        program.wait()


def running(build, desktop, cases, seconds, rounds=3, floor=True):
    print(f"Running at 50 ms for {seconds} s, Seeds soup (B2/S), {rounds} rounds, medians;"
          " CPU as a share of one core:")
    print(f"{'case':28} {'CPU':>8} {'(range)':>15} {'RSS start':>11} {'RSS end':>11} {'generations'}")
    results = {name: [] for name, _ in cases}
    for _ in range(rounds):
        for name, action in cases:
            results[name].append(running_case(build, desktop, name, action, seconds))
    for name, runs in results.items():
        cpu, rss, rss_end, generation, elapsed = (statistics.median(column) if all(v is not None for v in column)
                                                  else None for column in zip(*runs))
        low, high = min(run[0] for run in runs), max(run[0] for run in runs)
        done = "?" if generation is None else f"{generation:.0f}"
        print(f"{name:28} {cpu:6.2f} % {f'({low:.2f}-{high:.2f})':>15} {rss:7.1f} MiB {rss_end:7.1f} MiB"
              f" {done:>6} in {elapsed:4.1f} s", flush=True)
    if floor:
        print(ticking_floor(build, desktop, seconds))


def large_soup_file(folder, side):
    """A side x side soup under Seeds (B2/S), a third of it alive, bounded."""
    generator = random.Random(side)
    rows = []
    for _ in range(side):
        row = "".join("o" if generator.random() < 0.3 else "b" for _ in range(side))
        rows.append(row)
    path = os.path.join(folder, f"seeds-{side}.rle")
    with open(path, "w") as out:
        out.write(f"x = {side}, y = {side}, rule = B2/S:P{side},{side}\n" + "$\n".join(rows) + "!\n")
    return path


def rle_body(text):
    """RLE text without its comment lines, to compare boards by."""
    return "\n".join(line for line in text.splitlines() if not line.startswith("#"))


def peak_resident(pid):
    return status_mib(pid, "VmHWM")


def large_case(build, desktop, side, windows, seconds, fastest=False):
    pattern = large_soup_file(desktop.folder, side)
    program = desktop.start(os.path.join(build, "app", "tessaly"), pattern)
    try:
        window = desktop.xdotool("search", "--sync", "--onlyvisible", "--pid", str(program.pid)).split()[0]
        origin = None
        deadline = time.monotonic() + 60
        while origin is None and time.monotonic() < deadline:
            width, pixels = desktop.screenshot()
            at = pixels.find(GRID * 600)
            while at >= 0 and at % 3:
                at = pixels.find(GRID * 600, at + 1)
            origin = None if at < 0 else divmod(at // 3, width)[::-1]
        if origin is None:
            raise RuntimeError(f"{side}: the board area never showed")
        desktop.click(origin, SLIDER_AT)
        desktop.xdotool("key", "Home")
        if fastest:
            desktop.xdotool("key", *(["plus"] * 20))
        started = time.monotonic()
        desktop.xdotool("key", "space")
        if "statistics" in windows:
            desktop.click(origin, CHART_AT)
        if "population" in windows:
            desktop.xdotool("key", "p")
        time.sleep(1)
        cpu, begin = process_time(program.pid), time.monotonic()
        time.sleep(seconds)
        cpu = process_time(program.pid) - cpu
        elapsed = time.monotonic() - begin
        desktop.xdotool("windowfocus", "--sync", window)
        desktop.xdotool("key", "space")
        paused = time.monotonic()
        peak = peak_resident(program.pid)
        time.sleep(1)
        desktop.xdotool("key", "ctrl+c")
        copied = ""
        for _ in range(50):
            time.sleep(0.2)
            # xclip rather than xsel, which stops at 4 MB.
            copied = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=desktop.env,
                                    capture_output=True, text=True).stdout
            if copied.rstrip().endswith("!"):
                break
        due = (paused - started) / 0.05
        if fastest:
            return 100 * cpu / elapsed, peak, population_generation(desktop, program), due, paused - started
        generation = None
        most = int(due) + 50
        table = desktop.run(os.path.join(build, "app", "tessaly"), "--headless", "--generations",
                            str(most), "--csv", "-", pattern)
        alive = copied.count("o") and sum(int(run[:-1] or "1") for run in re.findall(r"\d*o", rle_body(copied).split("\n", 1)[-1]))
        for line in table.splitlines()[1:]:
            fields = line.split(",")
            if fields[0].isdigit() and int(fields[1]) == alive:
                out = os.path.join(desktop.folder, "board.rle")
                desktop.run(os.path.join(build, "app", "tessaly"), "--headless", "--generations", fields[0],
                            "--output", out, pattern)
                with open(out) as saved:
                    if rle_body(saved.read()) == rle_body(copied):
                        generation = int(fields[0])
                        break
        return 100 * cpu / elapsed, peak, generation, due, paused - started
    finally:
        program.terminate()
        program.wait()


def large(build, desktop, seconds=20):
    print(f"Seeds soups at 50 ms for {seconds} s, shown at the scale that fits; CPU as a share of one core:")
    print(f"{'case':44} {'CPU':>8} {'peak RSS':>11} {'generations':>12} {'due':>6} {'share':>6} {'per s':>6}")
    for side, windows in ((1024, ()), (4096, ("statistics", "population"))):
        cpu, peak, generation, due, _ = large_case(build, desktop, side, windows, seconds)
        name = f"{side} x {side}" + (", statistics and population open" if windows else "")
        done = "?" if generation is None else str(generation)
        share = "?" if generation is None else f"{100 * generation / due:.0f} %"
        rate = "?" if generation is None else f"{generation / due * 20:.1f}"
        print(f"{name:44} {cpu:6.1f} % {peak:7.1f} MiB {done:>12} {due:6.0f} {share:>6} {rate:>6}", flush=True)


def population_generation(desktop, program):
    """The newest generation of the run: the last row of the population
    window's series, saved through its button and file dialog (the window
    opened with P where it is not open yet)."""
    def windows():
        return desktop.xdotool("search", "--onlyvisible", "--pid", str(program.pid)).split()
    chart = desktop.xdotool("search", "--onlyvisible", "--name", "^Population$").split()
    if not chart:
        desktop.xdotool("key", "p")
        time.sleep(1)
        chart = desktop.xdotool("search", "--onlyvisible", "--name", "^Population$").split()
    geometry = dict(line.split("=", 1) for line in desktop.xdotool("getwindowgeometry", "--shell", chart[0]).split()
                    if "=" in line)
    before = windows()
    desktop.xdotool("mousemove", "--window", chart[0], str(int(geometry["WIDTH"]) - 30),
                    str(int(geometry["HEIGHT"]) - 15), "click", "1")
    deadline = time.monotonic() + 20
    while len(windows()) <= len(before) and time.monotonic() < deadline:
        time.sleep(0.1)
    dialog = [w for w in windows() if w not in before][0]
    desktop.xdotool("windowfocus", "--sync", dialog)
    target = os.path.join(desktop.folder, "series")
    desktop.xdotool("key", "ctrl+a")
    desktop.xdotool("type", target)
    desktop.xdotool("key", "Return")
    deadline = time.monotonic() + 20
    while not os.path.exists(target + ".csv") and time.monotonic() < deadline:
        time.sleep(0.1)
    time.sleep(0.5)
    with open(target + ".csv") as series:
        rows = series.read().split()
    os.remove(target + ".csv")
    return int(rows[-1].split(",")[0])


def headless_rate(build, desktop, pattern, generations):
    """The generations a second of the program's headless run of
    `pattern` on every core: the time for `generations` less that for one
    (reading the file), best of three."""
    def best(count):
        times = []
        for _ in range(3):
            begin = time.monotonic()
            desktop.run(os.path.join(build, "app", "tessaly"), "--headless", "--generations", str(count), pattern)
            times.append(time.monotonic() - begin)
        return min(times)
    return (generations - 1) / max(best(generations) - best(1), 1e-6)


def choose_from_menu(desktop, window, title, keys):
    """Opens the menu bar's `title`-th menu (from 0) with a click on its
    title, found as a group of dark pixels in the band below the window's
    top edge, and presses `keys` in it."""
    geometry = dict(line.split("=", 1) for line in desktop.xdotool("getwindowgeometry", "--shell", window).split()
                    if "=" in line)
    left, top = int(geometry["X"]), int(geometry["Y"])
    width, pixels = desktop.screenshot()
    dark = [x for x in range(left, left + 400)
            if any(min(pixels[((y * width) + x) * 3:][:3]) < 100 for y in range(top + 3, top + 18))]
    starts = [x for i, x in enumerate(dark) if i == 0 or x - dark[i - 1] > 6]
    desktop.xdotool("mousemove", str(starts[title] + 6), str(top + 10), "click", "1")
    time.sleep(0.5)
    desktop.xdotool("key", "--delay", "50", *keys)
    time.sleep(0.3)


def example_to_notice(build, desktop, name, runs=3):
    """Seconds from Start to the repeat notice of an example at the
    fastest setting, best of `runs`."""
    example = os.path.join(build, "..", "examples", name)
    best = None
    for _ in range(runs):
        program = desktop.start(os.path.join(build, "app", "tessaly"), os.path.abspath(example))
        try:
            window = desktop.xdotool("search", "--sync", "--onlyvisible", "--pid", str(program.pid)).split()[0]
            desktop.xdotool("windowfocus", "--sync", window)
            time.sleep(1)
            # Game: Start, One step forward, Reset, Faster, Slower, Random
            # seed and the two notices (One step back is greyed).
            choose_from_menu(desktop, window, 2, ["Down"] * 8 + ["Return"])
            desktop.xdotool("key", *(["plus"] * 20))
            time.sleep(0.5)
            started = time.monotonic()
            desktop.xdotool("key", "space")
            while len(desktop.xdotool("search", "--onlyvisible", "--pid", str(program.pid)).split()) < 2:
                if time.monotonic() - started > 120:
                    raise RuntimeError(f"{name}: no notice in 120 s")
                time.sleep(0.01)
            took = time.monotonic() - started
            best = took if best is None else min(best, took)
        finally:
            program.terminate()
            program.wait()
    return best


def fast(build, desktop, seconds=20):
    print("The fastest setting (50 ms, 65,536 generations a tick):")
    for name, goal in (("acorn.rle", 2.0), ("r-pentomino.rle", 1.0)):
        took = example_to_notice(build, desktop, name)
        print(f"{name:20} Start to the repeat notice {took:6.2f} s (best of 3; goal at most {goal:.0f} s)", flush=True)
    print(f"{'soup, Seeds':44} {'CPU':>8} {'peak RSS':>11} {'per s':>8} {'headless':>9} {'share':>6}")
    for side, windows in ((1024, ("statistics",)), (4096, ("statistics", "population"))):
        cpu, peak, generation, _, elapsed = large_case(build, desktop, side, windows, seconds, fastest=True)
        name = f"{side} x {side}, " + " and ".join(windows) + " open"
        reference = headless_rate(build, desktop, large_soup_file(desktop.folder, side), 2000 if side == 1024 else 300)
        rate = None if generation is None else generation / elapsed
        shown = "?" if rate is None else f"{rate:8.0f}"
        share = "?" if rate is None else f"{100 * rate / reference:.0f} %"
        print(f"{name:44} {cpu:6.1f} % {peak:7.1f} MiB {shown:>8} {reference:9.0f} {share:>6}", flush=True)


def main():
    arguments = sys.argv[1:]
    if not arguments or arguments[0].startswith("-"):
        sys.exit(__doc__)
    build = os.path.abspath(arguments.pop(0))
    desktop = Desktop()
    try:
        if "--startup" in arguments:
            startup(build, desktop)
        if "--running" in arguments:
            running(build, desktop, CASES, 20)
        if "--large" in arguments:
            large(build, desktop)
        if "--fast" in arguments:
            fast(build, desktop)
        if "--soak" in arguments:
            seconds = int(arguments[arguments.index("--soak") + 1])
            running(build, desktop, CASES[:1], seconds, rounds=1, floor=False)
    finally:
        desktop.close()


if __name__ == "__main__":
    main()
