"""Drives the native Linux program on a virtual X display: its settings
file, the process, its window, keys through XTEST, screenshots, and the
state lines it writes for every frame."""

import difflib
import json
import os
import re
import signal
import subprocess
import sys
import time
from pathlib import Path

from PIL import Image, ImageChops, ImageOps

REPO_ROOT = Path(__file__).resolve().parents[2]
# The helpers every end-to-end suite shares: the X server, the cells, waiting.
sys.path.insert(0, str(REPO_ROOT / "tests" / "lib"))

from status_cells import CellSet, parse_status  # noqa: E402
from waiting import E2EError, run, wait_until  # noqa: E402
from xserver import XServer, x_geometry  # noqa: E402,F401  (XServer: the fixtures')

DEFAULT_PROGRAM = Path("build/native/kravolt")
# The same program with the virtual game controller; only the tests build it.
DEFAULT_TEST_PAD_PROGRAM = Path("build/native/kravolt-test-pad")
DEFAULT_SIM = Path("build/native/kravolt-sim")


# The colour of a box's panel, which nothing else in the window has.
BOX_PANEL = (16, 16, 48)
BOX_BUTTON = (40, 40, 88)  # a button's face

# Generous: a loaded machine may run the game far slower than its clock.
STARTUP = 60
LONG = 120

_cells = None


def game_cells():
    """The status cells' pictures, read once for the session."""
    global _cells
    if _cells is None:
        _cells = CellSet()
    return _cells


def program_path(variable, default):
    path = Path(os.environ.get(variable) or default)
    return path if path.is_absolute() else REPO_ROOT / path


class NativeGame:
    """One run of the program with its own settings folder."""

    def __init__(self, program, display, workdir, xclose, config=None, data=None):
        self.program = program
        self.display = display
        self.workdir = Path(workdir)
        self.workdir.mkdir(parents=True, exist_ok=True)
        self.xclose = xclose
        # Copies of the game that share config share their settings file,
        # and those that share data their best games.
        self.config = Path(config) if config else self.workdir / "config"
        self.data = Path(data) if data else self.workdir / "data"
        self.ini = self.config / "kravolt" / "kravolt.ini"
        self.state_lines = self.workdir / "state-lines.jsonl"
        self.replay = self.workdir / "replay.txt"
        self.pad_script = self.workdir / "pad.txt"
        self.proc = None
        self.window = None
        self.shots = 0
        self.best = self.data / "kravolt" / "best"
        self.env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=str(self.config),
                        XDG_DATA_HOME=str(self.data), HOME=str(self.workdir),
                        SDL_AUDIODRIVER="dummy")
        self.env.pop("WAYLAND_DISPLAY", None)

    # settings ---------------------------------------------------------------

    def write_ini(self, text):
        self.ini.parent.mkdir(parents=True, exist_ok=True)
        self.ini.write_text(text)

    def read_ini(self):
        """section -> {name: value} of the settings file as it is now."""
        sections, current = {}, None
        for line in self.ini.read_text().splitlines():
            line = line.strip()
            if not line or line[0] in ";#":
                continue
            if line.startswith("["):
                current = sections.setdefault(line[1:-1], {})
            elif "=" in line and current is not None:
                name, value = line.split("=", 1)
                current[name.strip()] = value.strip()
        return sections

    # process ----------------------------------------------------------------

    def with_test_pad(self, program):
        """Starts program, the tests' build of the game, with the virtual game
        controller it works by the lines pad() adds to a file
        (KRAVOLT_TEST_PAD)."""
        self.program = program
        self.pad_script.write_text("")
        self.env["KRAVOLT_TEST_PAD"] = str(self.pad_script)
        return self

    def pad(self, *lines):
        with open(self.pad_script, "a") as script:
            for line in lines:
                script.write(line + "\n")

    def start(self, *args):
        log = open(self.workdir / "program.log", "ab")
        self.proc = subprocess.Popen([str(self.program), "--state-lines", str(self.state_lines),
                                      "--save-replay", str(self.replay), *args],
                                     env=self.env, cwd=str(self.workdir), stdout=log,
                                     stderr=log, start_new_session=True)
        log.close()
        self.window = self.wait_window()
        return self

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_window(self, timeout=60):
        def find():
            if not self.running():
                raise E2EError("the program exited with %r before showing its window"
                               % self.proc.returncode)
            out = self.xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid),
                               check=False).stdout.split()
            return int(out[0]) if out else None
        return wait_until(find, timeout, "the program's window")

    def message_box(self, title, timeout=60):
        """A box the program shows in its window, by its exact title: the
        window's title while it is open. The window's id."""
        wait_until(lambda: self.title() == title, timeout, "the box %r" % title)
        return self.window

    def dismiss(self, box, timeout=60, key="Return"):
        """Return (or key) on the box showing, again until it closes: the
        window's title changes with it. The next box, or the help's next
        page, comes under its own title."""
        title = self.title()

        def showing():
            # The last box before the program ends goes with its window.
            now = self.xdotool("getwindowname", str(self.window), check=False)
            return now.returncode == 0 and now.stdout.strip() == title

        # Pressed again only when a while has gone by: a slow program may
        # still be on its way to the next box.
        deadline = time.monotonic() + timeout
        while showing():
            if time.monotonic() >= deadline:
                raise E2EError("the box %r did not close within %d s" % (title, timeout))
            self.key(key)
            later = time.monotonic() + 10
            while showing() and time.monotonic() < later:
                time.sleep(0.1)

    def box_rect(self, image=None):
        """(left, top, right, bottom) of the box's panel in a screenshot of
        the window (None when no box shows): the panel's own colour."""
        image = image or self.screenshot("box")
        exact = [band.point(lambda v, want=want: 255 if v == want else 0)
                 for band, want in zip(image.split(), BOX_PANEL)]
        return ImageChops.multiply(ImageChops.multiply(exact[0], exact[1]), exact[2]).getbbox()

    def geometry(self, window=None):
        """(x, y, width, height) of a window's client area on the screen."""
        geometry = x_geometry(self.env, window or self.window)
        if geometry is None:
            raise E2EError("no X window %s" % (window or self.window))
        return geometry

    def frame_extents(self, window=None):
        """(left, right, top, bottom) of the window manager's frame; zeros
        without one."""
        prop = subprocess.run(["xprop", "-id", str(window or self.window), "_NET_FRAME_EXTENTS"],
                              env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, timeout=60).stdout
        if "=" not in prop:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in prop.split("=", 1)[1].split(","))

    def title(self):
        return self.xdotool("getwindowname", str(self.window)).stdout.strip()

    def wait_title(self, part, timeout=LONG):
        """The window's title, once it says part."""
        return wait_until(lambda: part in self.title() and self.title(), timeout,
                          "the title to say %r" % part)

    def frames(self):
        """How many frames have run: the state lines after the start-up's."""
        return max(len(self.lines()) - 1, 0)

    def quit_key(self, *keys, timeout=60):
        """Keys that should end the program; its exit code."""
        self.key(*keys)
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EError("the program did not exit within %d s of %s" % (timeout, keys))

    def close(self, timeout=60):
        """The window's close button, as a window manager sends it."""
        run([str(self.xclose), str(self.window)], env=self.env)
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EError("the program did not exit within %d s of the close" % timeout)

    def cleanup(self):
        if self.running():
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()

    # input ------------------------------------------------------------------

    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool", *args], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=60, check=check)

    def focus(self):
        self.xdotool("windowfocus", "--sync", str(self.window), check=False)

    def key(self, *keys):
        self.focus()
        self.xdotool("key", "--delay", "30", *keys)

    def key_down(self, key):
        self.focus()
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def type(self, text):
        self.focus()
        self.xdotool("type", "--delay", "30", text)

    # what it shows ------------------------------------------------------------

    def screenshot(self, name=None):
        self.shots += 1
        path = self.workdir / ("%s-%02d.png" % (name or "shot", self.shots))
        run(["import", "-window", str(self.window), str(path)], env=self.env)
        return Image.open(path).convert("RGB")

    def status_cells(self, name="cells", timeout=STARTUP):
        """The codes of the status cells, once the strip shows them."""
        return wait_until(lambda: game_cells().read(self.screenshot(name)), timeout,
                          "the status cells")

    def status(self):
        """The status cells as read now, parsed (None while unreadable), and
        the screenshot they were read from."""
        image = self.screenshot("status")
        return parse_status(game_cells().read(image)), image

    def lines(self):
        """Every complete state line written so far, parsed."""
        if not self.state_lines.exists():
            return []
        text = self.state_lines.read_text()
        complete = text[:text.rfind("\n") + 1]
        return [json.loads(line) for line in complete.splitlines()]

    def last_line(self):
        lines = self.lines()
        return lines[-1] if lines else None

    def wait_line(self, test, timeout, what):
        """The first new state line from now on for which test holds."""
        seen = len(self.lines())

        def probe():
            lines = self.lines()
            for line in lines[seen:]:
                if test(line):
                    return line
            return None
        return wait_until(probe, timeout, what)


def sim_trace(sim, replay):
    """The state lines kravolt-sim plays the replay file to."""
    run = subprocess.run([str(sim), "--replay", str(replay), "--trace"], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, timeout=600)
    assert run.returncode == 0, run.stderr
    return run.stdout.splitlines()


def assert_same_lines(played, replayed):
    assert len(replayed) == len(played)
    for i, (a, b) in enumerate(zip(played, replayed)):
        assert a == b, "frame %d differs:\nplayed   %s\nreplayed %s" % (i, a, b)


def box_words(game, box, tesseract):
    """The text of the box showing as read off its picture, lower case,
    with only its letters and digits: what the player reads in it."""
    image = game.screenshot("box")
    rect = game.box_rect(image)
    assert rect, "no box in the window"
    image = ImageOps.invert(image.crop(rect).convert("L"))
    image = image.resize((image.width * 2, image.height * 2), Image.BICUBIC)
    big = game.workdir / ("box-%d-read.png" % game.shots)
    image.save(big)
    out = subprocess.run([tesseract, str(big), "-", "--psm", "6"], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, timeout=120, check=True).stdout
    return re.sub(r"[^a-z0-9]", "", out.lower())


def box_buttons(game):
    """The buttons of the box showing, left to right: (x, y) of each one's
    middle in the window, found by their face's colour along the panel's
    last band of it."""
    image = game.screenshot("buttons")
    left, top, right, bottom = game.box_rect(image)
    pixels = image.load()
    rows = [y for y in range(top, bottom)
            if any(pixels[x, y] == BOX_BUTTON for x in range(left, right))]
    assert rows, "no button in the box"
    band_bottom = rows[-1]
    band_top = band_bottom
    while band_top - 1 in rows:
        band_top -= 1
    columns = [x for x in range(left, right)
               if any(pixels[x, y] == BOX_BUTTON for y in range(band_top, band_bottom + 1))]
    runs = []
    for x in columns:
        if runs and x == runs[-1][1] + 1:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    middle_y = (band_top + band_bottom) // 2
    return [((a + b) // 2, middle_y) for a, b in runs]


def click(game, point):
    game.xdotool("mousemove", "--window", str(game.window), str(point[0]), str(point[1]))
    game.xdotool("click", "1")


def no_box_left(game):
    """Once the game's title is back, no pixel of a box is in the window."""
    game.wait_title("Kravolt  (Ctrl+N new game")
    wait_until(lambda: game.box_rect() is None, LONG, "the box's picture gone")


def says(words, phrase):
    """Whether the words read hold phrase, give or take the odd letter
    that reading a picture gets wrong ("(it" read as "ct")."""
    n = len(phrase)
    best = max(difflib.SequenceMatcher(None, words[i:i + n], phrase).ratio()
               for i in range(max(1, len(words) - n + 1)))
    return best >= 0.85


def build_xclose(out_dir):
    exe = Path(out_dir) / "xclose"
    run(["cc", "-O1", "-o", str(exe), str(Path(__file__).parent / "xclose.c"), "-lX11"])
    return exe
