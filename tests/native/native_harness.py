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

from PIL import Image, ImageOps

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
        """The window of a message box the program shows, by its exact title."""
        def find():
            out = self.xdotool("search", "--onlyvisible", "--classname", ".*",
                               check=False).stdout.split()
            return [int(w) for w in out if int(w) != self.window and self.xdotool(
                "getwindowname", w, check=False).stdout.strip() == title]
        return wait_until(find, timeout, "the message box %r" % title)[0]

    def dismiss(self, box, timeout=60, key="Return"):
        """Return (or key) on a message box, sent to that box alone, again
        until it closes: a box that is mapped may not take keys yet. The
        next box may come in the same X window, under its own title."""
        title = self.xdotool("getwindowname", str(box), check=False).stdout.strip()

        def gone():
            out = self.xdotool("search", "--onlyvisible", "--classname", ".*",
                               check=False).stdout
            return str(box) not in out.split() or self.xdotool(
                "getwindowname", str(box), check=False).stdout.strip() != title

        def press():
            if gone():
                return True
            self.xdotool("key", "--window", str(box), key, check=False)
            time.sleep(0.5)
            return gone()
        wait_until(press, timeout, "the message box to close", interval=0.5)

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
    """The text of a message box as read off its picture, lower case, with
    only its letters and digits: what the player reads in it."""
    path = game.workdir / ("box-%d.png" % box)
    run(["import", "-window", str(box), str(path)], env=game.env)
    image = ImageOps.invert(Image.open(path).convert("L"))
    image = image.resize((image.width * 2, image.height * 2), Image.BICUBIC)
    big = game.workdir / ("box-%d-read.png" % box)
    image.save(big)
    out = subprocess.run([tesseract, str(big), "-", "--psm", "6"], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, timeout=120, check=True).stdout
    return re.sub(r"[^a-z0-9]", "", out.lower())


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
