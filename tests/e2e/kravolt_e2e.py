"""Drives the real game under Wine on a virtual X display: the X server, Wine
prefixes and their registry, the game process, its windows, keys and
screenshots, and the reading of the status line from the screen."""

import io
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
from collections import Counter
from dataclasses import dataclass, field
from pathlib import Path

from PIL import Image

REPO_ROOT = Path(__file__).resolve().parents[2]
DEFAULT_EXE = Path("build/win32/kravolt.exe")

MAIN_KEY = r"Software\Games\Kravolt"
HKLM_MAIN = "HKLM\\" + MAIN_KEY
HKCU_MAIN = "HKCU\\" + MAIN_KEY

# Palette defaults as they reach a 24-bit screen.
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
YELLOW = (255, 255, 0)
CYAN = (0, 255, 255)
DK_CYAN = (0, 128, 128)
DK_BLUE = (0, 0, 128)

# Status cell codes, the ids of the cell bitmaps.
CELL_BLANK = 50
CELL_BOMB = 51
CELL_LEVEL = 52
CELL_LIFE = 53
CELL_DIGIT_0 = 54
CELL_MORE = 64
CELL_SCORE = 65
CELL_SHIELD = 66
CELL_SIZE = 67
CELL_MINUS = 68
CELL_PLUS = 69
CELL_NAMES = {
    CELL_BLANK: "CELL_BLANK", CELL_BOMB: "CELL_BOMB", CELL_LEVEL: "CELL_LEVEL",
    CELL_LIFE: "CELL_LIFE", CELL_MORE: "CELL_MORE", CELL_SCORE: "CELL_SCORE",
    CELL_SHIELD: "CELL_SHIELD", CELL_SIZE: "CELL_SIZE", CELL_MINUS: "CELL_MINUS",
    CELL_PLUS: "CELL_PLUS",
}
for _d in range(10):
    CELL_NAMES[CELL_DIGIT_0 + _d] = "CELL_DIGIT_%d" % _d

STATUS_BAND_ROWS = 48  # the caption band lies within the window's top rows


class E2EError(AssertionError):
    """A step of the harness did not happen within its time."""


# How long to wait for a state that is bound to come. CI shares a busy
# machine, where Wine's timers and our screenshots can run several times
# slower than alone: the timeout only bounds how long a broken game takes to
# fail, so it is generous. (A check that something does not happen keeps its
# own, shorter time.)
STATE_WAIT = 60


def wait_until(probe, timeout, what, interval=0.1):
    """Polls probe() until it returns something truthy; returns that value.
    Raises E2EError naming `what` and the last value seen on timeout."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() >= deadline:
            raise E2EError("timed out after %.1f s waiting for %s (last seen: %r)"
                           % (timeout, what, last))
        time.sleep(interval)


def run(cmd, env=None, timeout=60, check=True, cwd=None):
    """Runs cmd to its end. Output goes through files, not pipes: the first
    Wine program in a prefix leaves Wine's services running, and they would
    hold a pipe open long after the command itself has finished."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.Popen(cmd, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=err)
        try:
            code = proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise E2EError("%s did not finish within %s s" % (" ".join(map(str, cmd)), timeout))
        out.seek(0)
        err.seek(0)
        result = subprocess.CompletedProcess(cmd, code, out.read(), err.read())
    if check and result.returncode != 0:
        raise E2EError("%s failed with %d: %s" % (" ".join(map(str, cmd)), result.returncode,
                                                   result.stderr.decode(errors="replace")))
    return result


def game_exe():
    exe = Path(os.environ.get("KRAVOLT_EXE") or DEFAULT_EXE)
    if not exe.is_absolute():
        exe = REPO_ROOT / exe
    return exe


# ---------------------------------------------------------------- X server

class XServer:
    """One Xvfb for the whole session, on a display it finds free; with
    `window_manager` (a command, e.g. ["openbox"]) a real
    window manager runs on it, as on a player's desktop."""

    def __init__(self, log_path, screen="1024x768x24", window_manager=None):
        self.log_path = log_path
        self.screen = screen
        self.window_manager = window_manager
        self.proc = None
        self.wm_proc = None
        self.display = None
        self.width, self.height = (int(v) for v in screen.split("x")[:2])

    def start(self):
        # The server picks a free display itself and names it on a pipe:
        # suites started side by side (several on a shared CI machine) never
        # race for one.
        log = open(self.log_path, "ab")
        read_end, write_end = os.pipe()
        try:
            # -br: a black root, so that what a window leaves behind when
            # it is unmapped or moved is not kept on the screenshots
            proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                     self.screen, "-nolisten", "tcp", "-noreset", "-br"],
                                    stdout=log, stderr=log, pass_fds=(write_end,),
                                    start_new_session=True)
        finally:
            os.close(write_end)
            log.close()
        text = b""
        deadline = time.monotonic() + 30
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while b"\n" not in text and time.monotonic() < deadline:
                ready, _, _ = select.select([pipe], [], [], 1)
                if ready:
                    chunk = pipe.read(64)
                    if not chunk:
                        break
                    text += chunk
        if b"\n" not in text or proc.poll() is not None:
            if proc.poll() is None:
                proc.kill()
            proc.wait()
            raise E2EError("Xvfb named no display (see %s)" % self.log_path)
        self.proc, self.display = proc, ":" + text.decode().strip()
        wait_until(lambda: self._answers(self.display), 30, "Xvfb on %s" % self.display)
        self._start_window_manager()
        return self.display

    def _start_window_manager(self):
        if not self.window_manager:
            return
        log = open(self.log_path, "ab")
        env = dict(os.environ, DISPLAY=self.display)
        self.wm_proc = subprocess.Popen(self.window_manager, env=env, stdin=subprocess.DEVNULL,
                                        stdout=log, stderr=log, start_new_session=True)
        log.close()
        wait_until(self.has_window_manager, 30, "%s to take the display" % self.window_manager[0])

    def has_window_manager(self):
        """Whether a window manager announces itself on the root window."""
        env = dict(os.environ, DISPLAY=self.display)
        out = run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"], env=env,
                  check=False, timeout=20).stdout.decode(errors="replace")
        return "window id" in out

    @staticmethod
    def _answers(display):
        env = dict(os.environ, DISPLAY=display)
        try:
            return subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, timeout=10).returncode == 0
        except subprocess.TimeoutExpired:
            return True

    def stop(self):
        for proc in (self.wm_proc, self.proc):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


# ---------------------------------------------------------------- registry

@dataclass
class RegValue:
    kind: str
    data: object  # str for REG_SZ, int for REG_DWORD, bytes for REG_BINARY


def _key(root, subkey=None):
    return root + ("\\" + subkey if subkey else "")


# ---------------------------------------------------------------- Wine prefix

LAUNCHER = REPO_ROOT / "scripts" / "wine-game.sh"


class WinePrefix:
    """The game's own Wine prefix as scripts/wine-game.sh makes and uses it,
    inside a data directory of its own (the player's XDG_DATA_HOME), with its
    own wineserver; registry access via reg.exe."""

    def __init__(self, data_home, display):
        self.data_home = Path(data_home)
        self.display = display
        self._wine_env = None

    @property
    def launch_env(self):
        """What a player's shell gives the launcher: the display and the data
        directory; Wine's own settings are the launcher's business."""
        env = dict(os.environ)
        for name in list(env):
            if name.startswith("WINE"):
                del env[name]
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self.display
        env["XDG_DATA_HOME"] = str(self.data_home)
        return env

    @property
    def env(self):
        """The environment the launcher runs Wine with, for the tools that
        work on the prefix directly (reg.exe, wineserver, xdotool)."""
        if self._wine_env is None:
            out = run(["bash", str(LAUNCHER), "--env"], env=self.launch_env,
                      timeout=60).stdout.decode()
            self._wine_env = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
            if "WINEPREFIX" not in self._wine_env:
                raise E2EError("the launcher names no Wine prefix: %r" % out)
        env = self.launch_env
        env.update(self._wine_env)
        return env

    @property
    def path(self):
        return Path(self.env["WINEPREFIX"])

    def launch(self, program, **popen):
        """Starts a Windows program in the prefix through the launcher, as
        scripts/play.sh starts the game."""
        return subprocess.Popen(["bash", str(LAUNCHER), str(program)], env=self.launch_env,
                                **popen)

    @classmethod
    def create_pristine(cls, data_home, display):
        """Made by the launcher as on a player's first start, then shut down
        so that it can be copied."""
        prefix = cls(data_home, display)
        run(["bash", str(LAUNCHER), "--prepare"], env=prefix.launch_env, timeout=600)
        prefix.shutdown()
        return prefix

    def clone(self, data_home, display=None):
        """A fresh copy of this (shut down) prefix, optionally for another
        display."""
        Path(data_home).mkdir(parents=True, exist_ok=True)
        run(["cp", "-a", str(self.data_home / "kravolt"), str(data_home)], timeout=300)
        return WinePrefix(data_home, display or self.display)

    def start_server(self):
        # persistent, so that reg.exe calls and restarts of the game are quick
        # the server stays behind as a daemon holding its output open, so it
        # gets none of ours to hold
        subprocess.run(["wineserver", "-p"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def shutdown(self):
        run(["wineserver", "-w"], env=self.env, timeout=120, check=False)

    def kill(self):
        run(["wineserver", "-k"], env=self.env, timeout=60, check=False)
        run(["wineserver", "-w"], env=self.env, timeout=60, check=False)

    def remove(self):
        shutil.rmtree(self.data_home, ignore_errors=True)

    # registry ------------------------------------------------------------

    def reg_add(self, key, name, value, kind="REG_SZ"):
        if kind == "REG_DWORD":
            data = str(int(value) & 0xFFFFFFFF)
        elif kind == "REG_BINARY":
            data = bytes(value).hex()
        else:
            data = str(value)
        run(["wine", "reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f"],
            env=self.env, timeout=60)

    def reg_query(self, key, name):
        """The value, or None when the key or value is missing."""
        result = run(["wine", "reg", "query", key, "/v", name], env=self.env, timeout=60,
                     check=False)
        if result.returncode != 0:
            return None
        for line in result.stdout.decode("utf-8", errors="replace").splitlines():
            if not line.startswith("    "):
                continue
            parts = line[4:].split("    ", 2)
            if len(parts) < 2 or parts[0].lower() != name.lower():
                continue
            kind = parts[1].strip()
            text = parts[2] if len(parts) > 2 else ""
            if kind == "REG_DWORD":
                return RegValue(kind, int(text.strip(), 16))
            if kind == "REG_BINARY":
                return RegValue(kind, bytes.fromhex(text.strip()))
            return RegValue(kind, text)
        return None

    def set_setting(self, name, value, subkey=None, kind="REG_SZ"):
        """Stores a setting where the program documents it: under HKLM."""
        self.reg_add(_key(HKLM_MAIN, subkey), name, value, kind)

    def setting(self, name, subkey=None):
        """A setting under HKEY_LOCAL_MACHINE, where every value lands under
        Wine (the user is an administrator) as (kind, data), or None. A
        copy under HKEY_CURRENT_USER fails the test: it would shadow the
        machine's value at the next start."""
        user = self.reg_query(_key(HKCU_MAIN, subkey), name)
        if user is not None:
            raise E2EError("%s landed under HKEY_CURRENT_USER: %r" % (name, user))
        value = self.reg_query(_key(HKLM_MAIN, subkey), name)
        return None if value is None else (value.kind, value.data)

    def user_values(self):
        """Every value under HKCU\\Software\\Games\\Kravolt and its subkeys,
        as "key name" lines: the game must leave none there under Wine."""
        result = run(["wine", "reg", "query", HKCU_MAIN, "/s"], env=self.env, timeout=60,
                     check=False)
        key, found = None, []
        for line in result.stdout.decode("utf-8", errors="replace").splitlines():
            if line.startswith("HKEY_"):
                key = line.strip()
            elif line.startswith("    ") and line.strip() and "(value not set)" not in line:
                found.append("%s %s" % (key, line.strip()))
        return found


# ---------------------------------------------------------------- probe

@dataclass
class Control:
    hwnd: int
    parent: int
    id: int
    visible: bool
    cls: str
    text: str


@dataclass
class Window:
    hwnd: int
    owner: int
    pid: int
    visible: bool
    iconic: bool
    zoomed: bool
    rect: tuple      # outer rectangle, screen coordinates (left, top, right, bottom)
    client: tuple    # client area, screen coordinates
    cls: str
    text: str
    controls: list = field(default_factory=list)

    @property
    def width(self):
        return self.rect[2] - self.rect[0]

    @property
    def height(self):
        return self.rect[3] - self.rect[1]

    def control(self, control_id):
        for c in self.controls:
            if c.id == control_id:
                return c
        return None


def _unescape(text):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n"}.get(m.group(1),
                                                                              m.group(1)), text)


class Probe:
    """The test-side window probe, running inside the prefix beside the game."""

    def __init__(self, prefix, exe):
        self.proc = prefix.launch(exe, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, start_new_session=True)
        self.buffer = b""

    def command(self, line, timeout=30):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()
        deadline = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while b"END\r\n" not in self.buffer and b"END\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise E2EError("window probe did not answer %r" % line)
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise E2EError("window probe ended while answering %r" % line)
                self.buffer += chunk
        text = self.buffer.decode("utf-8", errors="replace").replace("\r\n", "\n")
        answer, _, rest = text.partition("END\n")
        self.buffer = rest.encode()
        return [l for l in answer.split("\n") if l]

    def windows(self):
        tops, by_handle = [], {}
        for line in self.command("list"):
            f = line.split("\t")
            if f[0] == "W" and len(f) >= 17:
                nums = [int(v) for v in f[7:15]]
                w = Window(int(f[1], 16), int(f[2], 16), int(f[3]), f[4] == "1", f[5] == "1",
                           f[6] == "1", tuple(nums[0:4]), tuple(nums[4:8]), _unescape(f[15]),
                           _unescape(f[16]))
                tops.append(w)
                by_handle[w.hwnd] = w
                current = w
            elif f[0] == "C" and len(f) >= 7 and tops:
                current.controls.append(Control(int(f[1], 16), int(f[2], 16), int(f[3]),
                                                f[4] == "1", _unescape(f[5]), _unescape(f[6])))
        return tops

    def foreground(self):
        return int(self.command("foreground")[0], 16)

    def text_ink(self, hwnd):
        """A message box's text as its control draws it, in the message
        font, unclipped on a bitmap twice its width: (its client area in
        screen coordinates, the rows of the bitmap as strings of "#" for ink
        and "." for none)."""
        lines = self.command("textink %x" % hwnd)
        area = tuple(int(v) for v in lines[0].split("\t")[1:5])
        width, height = (int(v) for v in lines[1].split("\t")[1:3])
        rows = lines[2:]
        if len(rows) != height or any(len(row) != width for row in rows):
            raise E2EError("the probe drew %d rows for a %dx%d text" % (len(rows), width, height))
        return area, rows

    def fonts(self):
        """The font families the system offers in the prefix."""
        return set(self.command("fonts"))

    def restore(self, hwnd):
        """What the taskbar does when the user opens a minimised window."""
        return self.command("restore %x" % hwnd)[0] == "1"

    def minimize(self, hwnd):
        """What the minimise button does."""
        return self.command("minimize %x" % hwnd)[0] == "1"

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.flush()
                self.proc.wait(5)
            except (OSError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()


def build_probe(source, out_dir):
    exe = Path(out_dir) / "winprobe.exe"
    run(["i686-w64-mingw32-gcc", "-O1", "-Wall", "-o", str(exe), str(source), "-luser32",
         "-lgdi32"],
        timeout=120)
    return exe


# ---------------------------------------------------------------- the game

class Game:
    """The game's process in one prefix, with the means to see and touch it."""

    def __init__(self, prefix, exe, probe_exe, artifacts):
        self.prefix = prefix
        self.exe = Path(exe)
        self.probe_exe = probe_exe
        self.artifacts = Path(artifacts)
        self.proc = None
        self.probe = None
        self.hwnd = None
        self.runs = 0
        self.shots = 0

    # process -------------------------------------------------------------

    def start(self, command=None, prefix_timeout=600):
        """Starts the game through the launcher, or with `command` (for
        example scripts/play.sh), which may first have to make the prefix:
        the probe follows once the prefix is ready."""
        if self.proc is not None and self.proc.poll() is None:
            raise E2EError("the game is already running")
        self.runs += 1
        log = open(self.artifacts / ("wine-run%d.log" % self.runs), "wb")
        if command is None:
            self.proc = self.prefix.launch(self.exe, cwd=str(self.artifacts), stdout=log,
                                           stderr=log, start_new_session=True)
        else:
            self.proc = subprocess.Popen(command, env=self.prefix.launch_env,
                                         cwd=str(self.artifacts), stdin=subprocess.DEVNULL,
                                         stdout=log, stderr=log, start_new_session=True)
        log.close()
        self.hwnd = None
        if self.probe is None:
            ready = self.prefix.path / ".kravolt-ready"

            def made():
                if self.proc.poll() is not None:
                    raise E2EError("%s ended with %r before its Wine prefix was made" % (
                        command, self.proc.returncode))
                return ready.exists()
            wait_until(made, prefix_timeout, "the Wine prefix to be made", interval=0.5)
            self.probe = Probe(self.prefix, self.probe_exe)
        return self

    def start_playing(self, cells, tries=3, **values):
        """Starts the game and waits for the status line a new game shows
        (`values` as for expected_cells); returns the main window. The ship
        is safe only for the first 30 frames: when an asteroid takes a life
        before the status line is first read, the try proves nothing, and the
        game is ended without saving anything and started again."""
        want = expected_cells(**values)
        for _ in range(tries):
            self.start()
            main = self.wait_main_window()
            seen = []

            def settled():
                codes = cells.read(self.window_image())
                shown = parse_status(codes)
                seen[:] = [codes, shown]
                if codes[:len(want)] == want:
                    return "playing"
                if shown is not None and shown["lives"] < values.get("lives", 3):
                    return "lost"
                return None
            try:
                if wait_until(settled, STATE_WAIT, "the status line of a new game",
                              interval=0.15) == "playing":
                    return main
            except E2EError:
                raise E2EError("status line shows %s (%s), expected %s" % (
                    describe(seen[0]) if seen else "nothing", seen[1] if seen else None,
                    describe(want)))
            self.abandon()
        raise E2EError("an asteroid took a life before the first look in each of %d starts"
                       % tries)

    def abandon(self):
        """Ends the game and the probe at once, saving nothing."""
        if self.probe is not None:
            self.probe.close()
            self.probe = None
        self.prefix.kill()
        if self.proc is not None:
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        self.prefix.start_server()

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EError("the game did not exit within %d s" % timeout)

    def close(self, timeout=20):
        """Alt+F4 on the main window; returns the exit code."""
        self.key("alt+F4")
        return self.wait_exit(timeout)

    def cleanup(self):
        if self.probe is not None:
            self.probe.close()
        if self.proc is not None and self.proc.poll() is None:
            self.prefix.kill()
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()

    # windows -------------------------------------------------------------

    def windows(self):
        return self.probe.windows()

    def main_window(self):
        """The main window as the system sees it now (None when it is gone)."""
        for w in self.windows():
            if self.hwnd is not None and w.hwnd == self.hwnd:
                return w
        return None

    def wait_main_window(self, timeout=30, title="Kravolt"):
        """Waits for the game's own top-level window to be shown."""
        def find():
            if not self.running():
                raise E2EError("the game exited with %r before showing its window"
                               % self.proc.returncode)
            for w in self.windows():
                if w.visible and w.owner == 0 and w.text == title and w.cls != "#32770":
                    return w
            return None
        w = wait_until(find, timeout, "the window %r" % title, interval=0.2)
        self.hwnd = w.hwnd
        wait_until(lambda: self.x_window(w), STATE_WAIT, "the X window of %r" % title)
        return w

    def owned_windows(self, owner=None):
        """Visible top-level windows owned by `owner` (default: the main window)."""
        owner = self.hwnd if owner is None else owner
        return [w for w in self.windows() if w.visible and w.owner == owner]

    def wait_owned(self, timeout=STATE_WAIT, owner=None, text=None):
        def find():
            for w in self.owned_windows(owner):
                if text is None or w.text == text:
                    return w
            return None
        return wait_until(find, timeout, "a window owned by %x%s"
                          % (owner or self.hwnd, "" if text is None else " titled %r" % text))

    def x_window(self, w):
        """The X window that shows the Windows window w (matched by name and place)."""
        env = self.prefix.env
        name = "^%s$" % re.escape(w.text)
        found = run(["xdotool", "search", "--onlyvisible", "--name", name], env=env,
                    check=False, timeout=20).stdout.split()
        best = None
        for xid in found:
            info = run(["xwininfo", "-id", xid.decode()], env=env, check=False,
                       timeout=20).stdout.decode(errors="replace")
            try:
                x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
                y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
                width = int(re.search(r"Width:\s+(\d+)", info).group(1))
                height = int(re.search(r"Height:\s+(\d+)", info).group(1))
            except AttributeError:
                continue
            miss = (abs(x - w.rect[0]) + abs(y - w.rect[1]) + abs(width - w.width)
                    + abs(height - w.height))
            if best is None or miss < best[0]:
                best = (miss, int(xid))
        if best is None or (best[0] > 8 and not w.iconic):
            return None
        return best[1]

    def click_caption_picture(self):
        """Clicks the small picture at the left of the caption band, as a
        player opens the system menu where the desktop keeps Alt+Space;
        returns the menu."""
        main = self.main_window()
        b = (main.width - (main.client[2] - main.client[0])) // 2 - 2
        x, y = main.rect[0] + b + 1 + 8, main.rect[1] + b + 2 + 8
        run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
            env=self.prefix.env, timeout=30)
        return wait_until(lambda: next((w for w in self.windows()
                                        if w.visible and w.cls == "#32768"), None),
                          STATE_WAIT, "the system menu")

    def choose_from_system_menu(self, from_last):
        """Opens the system menu with Alt+Space and chooses the item
        `from_last` places before its end (0: the last, "&About...", 1: "New
        Game&!"). Up from the first item wraps to the last; mnemonics are not
        reliable, as Wine's own "About Wine" item shares the A of
        "&About...")."""
        self.key("alt+space")
        wait_until(lambda: [w for w in self.windows() if w.visible and w.cls == "#32768"],
                   STATE_WAIT, "the system menu")
        self.key(*(["Up"] * (from_last + 1) + ["Return"]))

    def activate(self, w=None):
        """Gives w (default: the main window) the keyboard, as a click would."""
        w = w or self.main_window()
        if w is None:
            raise E2EError("no window to activate")
        if self.probe.foreground() == w.hwnd:
            return
        xid = wait_until(lambda: self.x_window(w), STATE_WAIT, "the X window of %r" % w.text)
        env = self.prefix.env
        run(["xdotool", "windowfocus", "--sync", str(xid)], env=env, check=False, timeout=20)
        try:
            wait_until(lambda: self.probe.foreground() == w.hwnd, 2, "activation")
            return
        except E2EError:
            pass
        if w.iconic:
            raise E2EError("the minimised window %r could not be activated" % w.text)
        # a click in the client area activates like a user's click
        cx = (w.client[0] + w.client[2]) // 2
        cy = (w.client[1] + w.client[3]) // 2
        run(["xdotool", "mousemove", "--sync", str(cx), str(cy), "click", "1"], env=env,
            check=False, timeout=20)
        wait_until(lambda: self.probe.foreground() == w.hwnd, STATE_WAIT,
                   "activation of %r" % w.text)

    # input ---------------------------------------------------------------

    def key(self, *keys, window=None):
        """Types keys (xdotool names, e.g. "plus", "F5", "alt+F4") into the
        window that has the keyboard, activating `window` (default: the main
        window) first."""
        self.activate(window)
        run(["xdotool", "key", "--delay", "80"] + list(keys), env=self.prefix.env, timeout=30)

    def key_down(self, key, window=None):
        self.activate(window)
        run(["xdotool", "keydown", key], env=self.prefix.env, timeout=30)

    def key_up(self, key):
        run(["xdotool", "keyup", key], env=self.prefix.env, timeout=30)

    def hold(self, key, seconds, watch=None, window=None, samples=1):
        """Holds key for about `seconds`, calling watch() repeatedly meanwhile,
        at least `samples` times however slow it is; returns the list of
        watch() results."""
        seen = []
        self.key_down(key, window)
        try:
            end = time.monotonic() + seconds
            while time.monotonic() < end or (watch is not None and len(seen) < samples):
                if watch is not None:
                    seen.append(watch())
                else:
                    time.sleep(0.05)
        finally:
            self.key_up(key)
        return seen

    # pictures ------------------------------------------------------------

    def screen(self):
        data = run(["import", "-silent", "-window", "root", "png:-"], env=self.prefix.env,
                   timeout=30).stdout
        return Image.open(io.BytesIO(data)).convert("RGB")

    def save(self, image, name):
        self.shots += 1
        path = self.artifacts / ("%02d-%s.png" % (self.shots, name))
        image.save(path)
        return path

    def window_image(self, w=None, name=None):
        """The outer window as on screen (the parts within the screen)."""
        w = w or self.main_window()
        image = self.screen().crop(w.rect)
        if name:
            self.save(image, name)
        return image

    def client_image(self, w=None, name=None):
        """The playfield: the client area as on screen."""
        w = w or self.main_window()
        image = self.screen().crop(w.client)
        if name:
            self.save(image, name)
        return image

    # status line ---------------------------------------------------------

    def wait_status(self, cells, expected=None, timeout=STATE_WAIT, name=None, **fields):
        """Waits until the status line shows exactly the cells `expected`, or,
        without them, the values given as fields (level, size, score, lives,
        shields, bombs); the others may be anything. Returns the image."""
        last = []

        def matches():
            image = self.window_image()
            codes = cells.read(image)
            last[:] = [image, codes]
            if expected is not None:
                return codes[:len(expected)] == expected
            shown = parse_status(codes)
            return shown is not None and all(shown[k] == v for k, v in fields.items())
        try:
            wait_until(matches, timeout, "the status line", interval=0.15)
        except E2EError:
            if not last:
                raise
            self.save(last[0], "status-mismatch")
            want = describe(expected) if expected is not None else fields
            raise E2EError("status line shows %s (%s), expected %s" % (
                describe(last[1]), parse_status(last[1]), want))
        if name:
            self.save(last[0], name)
        return last[0]

    def status(self, cells):
        """The status line's values now (see parse_status), or None."""
        return parse_status(cells.read(self.window_image()))


# ---------------------------------------------------------------- cells

def expected_cells(level=1, size=0, score=0, lives=3, shields=3, bombs=3):
    """The status line's cells, left to right, for the values given."""
    def digits(n, width):
        return [CELL_DIGIT_0 + int(c) for c in "%0*d" % (width, n)]

    def group(code, n):
        if n <= 5:
            return [code] * n + [CELL_BLANK] * (5 - n)
        return [code] * 4 + [CELL_MORE]
    sign = CELL_MINUS if size < 0 else CELL_PLUS if size > 0 else CELL_BLANK
    return ([CELL_LEVEL] + digits(level, 2) + [CELL_BLANK, CELL_SIZE, sign,
                                                CELL_DIGIT_0 + abs(size), CELL_BLANK,
                                                CELL_SCORE]
            + digits(score, 7) + [CELL_BLANK] + group(CELL_LIFE, lives)
            + group(CELL_SHIELD, shields) + group(CELL_BOMB, bombs))


def parse_status(codes):
    """The values a status line shows: level, size, score, lives, shields and
    bombs (6 standing for "more than five"); None when the cells do not form
    a status line."""
    digit = lambda c: CELL_DIGIT_0 <= c <= CELL_DIGIT_0 + 9
    i = 0

    def take(code):
        nonlocal i
        if i >= len(codes) or codes[i] != code:
            raise ValueError
        i += 1

    def number(least):
        nonlocal i
        start = i
        while i < len(codes) and digit(codes[i]):
            i += 1
        if i - start < least:
            raise ValueError
        return int("".join(str(c - CELL_DIGIT_0) for c in codes[start:i]))

    def group(code):
        nonlocal i
        cells = codes[i:i + 5]
        i += 5
        if len(cells) != 5:
            raise ValueError
        if cells == [code] * 4 + [CELL_MORE]:
            return 6
        n = 0
        while n < 5 and cells[n] == code:
            n += 1
        if cells[n:] != [CELL_BLANK] * (5 - n):
            raise ValueError
        return n
    try:
        take(CELL_LEVEL)
        level = number(2)
        take(CELL_BLANK)
        take(CELL_SIZE)
        if i >= len(codes):
            raise ValueError
        sign = {CELL_MINUS: -1, CELL_PLUS: 1, CELL_BLANK: 0}.get(codes[i])
        if sign is None:
            raise ValueError
        i += 1
        if i >= len(codes) or not digit(codes[i]):
            raise ValueError
        size = sign * (codes[i] - CELL_DIGIT_0)
        i += 1
        if sign != 0 and size == 0 or sign == 0 and size != 0:
            raise ValueError
        take(CELL_BLANK)
        take(CELL_SCORE)
        score = number(7)
        take(CELL_BLANK)
        lives = group(CELL_LIFE)
        shields = group(CELL_SHIELD)
        bombs = group(CELL_BOMB)
    except ValueError:
        return None
    return {"level": level, "size": size, "score": score, "lives": lives,
            "shields": shields, "bombs": bombs}


def describe(codes):
    return "[" + ", ".join(CELL_NAMES.get(c, str(c)) for c in codes) + "]"


def _resource_bitmaps(resources, kind="BITMAP"):
    """Bitmap (or icon) id -> file, from the resource scripts; names resolved
    through #defines or the cell names."""
    defines = {name: code for code, name in CELL_NAMES.items()}
    for header in list(resources.glob("*.h")) + list(resources.glob("*.rc")):
        for m in re.finditer(r"^\s*#\s*define\s+(\w+)\s+\(?\s*(\d+)\s*\)?", header.read_text(
                errors="replace"), re.M):
            defines[m.group(1)] = int(m.group(2))
    found = {}
    for script in resources.glob("*.rc"):
        for m in re.finditer(r'^\s*(\w+)\s+' + kind + r'\b[^"\n]*"([^"]+)"', script.read_text(
                errors="replace"), re.M):
            ident, file = m.group(1), m.group(2).replace("\\\\", "/").replace("\\", "/")
            code = int(ident) if ident.isdigit() else defines.get(ident)
            if code is not None:
                found[code] = script.parent / file
    return found


class CellSet:
    """The committed status-cell bitmaps, for exact matching on screen."""

    def __init__(self, resources=REPO_ROOT / "resources"):
        self.files = _resource_bitmaps(resources)
        missing = [c for c in range(50, 70) if c not in self.files]
        if missing:
            raise E2EError("no bitmap in the resource script for cell ids %s" % missing)
        self.images = {}
        self.by_pixels = {}
        for code in range(50, 70):
            image = Image.open(self.files[code]).convert("RGB")
            if image.size != (16, 16):
                raise E2EError("cell %d is %dx%d, not 16x16" % (code, *image.size))
            self.images[code] = image
            twin = self.by_pixels.setdefault(image.tobytes(), code)
            if twin != code:
                raise E2EError("cells %d and %d look the same: the screen cannot tell them "
                               "apart" % (twin, code))

    def icon(self, resource_id, size=(32, 32)):
        """Icon group `resource_id` of the program at `size`, its most
        colourful image, as RGBA."""
        files = _resource_bitmaps(REPO_ROOT / "resources", "ICON")
        if resource_id not in files:
            raise E2EError("no icon %d in the resource script" % resource_id)
        image = Image.open(files[resource_id])
        image.size = size
        return image.convert("RGBA")

    def picture(self, resource_id):
        """Any bitmap resource of the program, as RGB (the caption pictures)."""
        if resource_id not in self.files:
            raise E2EError("no bitmap %d in the resource script" % resource_id)
        return Image.open(self.files[resource_id]).convert("RGB")

    def find(self, image, code, rows=STATUS_BAND_ROWS):
        """Every (x, y) where bitmap `code` appears exactly within the top rows."""
        return find_picture(image, self.images[code], rows)

    def read(self, image):
        """The status cells on a window image: from the LEVEL cell rightwards,
        as long as 16x16 blocks match a cell bitmap exactly."""
        places = self.find(image, CELL_LEVEL)
        if len(places) != 1:
            return []
        x, y = places[0]
        codes = []
        while x + 16 <= image.width:
            code = self.by_pixels.get(image.crop((x, y, x + 16, y + 16)).tobytes())
            if code is None:
                break
            codes.append(code)
            x += 16
        return codes


def find_picture(image, picture, rows=None):
    """Every (x, y) where picture appears pixel for pixel in image, its top
    edge within the first `rows` rows when given."""
    pw, ph = picture.size
    data = picture.tobytes()
    prow = [data[r * pw * 3:(r + 1) * pw * 3] for r in range(ph)]
    # anchor on the most varied row, so that plain rows do not match everywhere
    anchor = max(range(ph), key=lambda r: len(set(prow[r][i:i + 3]
                                                  for i in range(0, pw * 3, 3))))
    last_top = (image.height if rows is None else min(rows, image.height)) - 1
    last_top = min(last_top, image.height - ph)
    stride = image.width * 3
    raw = image.tobytes()
    hits = []
    for y in range(0, last_top + 1):
        base = (y + anchor) * stride
        line = raw[base:base + stride]
        start = 0
        while True:
            i = line.find(prow[anchor], start)
            if i < 0:
                break
            start = i + 1
            if i % 3 or i + pw * 3 > stride:
                continue
            if all(raw[(y + r) * stride + i:(y + r) * stride + i + pw * 3] == prow[r]
                   for r in range(ph)):
                hits.append((i // 3, y))
    return hits


def picture_at(image, picture, x, y):
    """Whether picture shows pixel for pixel with its top left corner at
    (x, y) of image, judged on the part that lies within the image (a
    maximised window reaches past the screen's edges)."""
    left, top = max(x, 0), max(y, 0)
    right, bottom = min(x + picture.width, image.width), min(y + picture.height, image.height)
    if (right - left) * 2 < picture.width or (bottom - top) * 2 < picture.height:
        return False
    seen = image.crop((left, top, right, bottom)).tobytes()
    wanted = picture.crop((left - x, top - y, right - x, bottom - y)).tobytes()
    return seen == wanted


def x_icons(env, xid):
    """The icons Wine gives the X window for the desktop (its taskbar and
    task switcher): {(width, height): RGBA image} from _NET_WM_ICON."""
    out = run(["xprop", "-id", str(xid), "-notype", "32c", "_NET_WM_ICON"], env=env,
              check=False, timeout=20).stdout.decode(errors="replace")
    if "=" not in out:
        return {}
    try:
        numbers = [int(v) for v in out.split("=", 1)[1].replace("\n", " ").split(",")]
    except ValueError:
        return {}
    icons, i = {}, 0
    while i + 2 <= len(numbers):
        width, height = numbers[i], numbers[i + 1]
        data = numbers[i + 2:i + 2 + width * height]
        i += 2 + width * height
        if len(data) != width * height:
            break
        image = Image.new("RGBA", (width, height))
        image.putdata([((v >> 16) & 255, (v >> 8) & 255, v & 255, (v >> 24) & 255)
                       for v in data])
        icons[(width, height)] = image
    return icons


def icon_differences(shown, expected):
    """Pixels where two RGBA icons differ: in what is transparent, or in the
    colour of what is not."""
    if shown.size != expected.size:
        return shown.width * shown.height
    return sum(1 for a, b in zip(shown.getdata(), expected.getdata())
               if (a[3] > 127) != (b[3] > 127) or (a[3] > 127 and a[:3] != b[:3]))


# ---------------------------------------------------------------- colours

def colours(image):
    return Counter(dict((rgb, n) for n, rgb in image.getcolors(maxcolors=1 << 24)))


def count_colours(image, wanted):
    c = colours(image)
    return sum(c[rgb] for rgb in wanted)



def title_visible(image):
    """The title rises in Yellow at a new game; nothing else of the opening
    seconds is drawn in that colour."""
    return count_colours(image, (YELLOW,)) >= 20


SHOT_PIXELS = 8  # a shot is a stroke of two or three pixels
SHOT_COLUMN = 16  # pixels either side of the playfield's middle


def shots_visible(image):
    """Pixels of the shots of the ship at the centre of the playfield,
    facing up as every round starts: they start Cyan and fade through
    DkCyan, and fly up its middle column (within 2 of 256 steps of the
    heading; they die before they reach the edge). A gunship is drawn in
    the same colours, as an outline, and so is the debris it leaves when it
    explodes: only small patches in that column count."""
    width, height = image.size
    middle = width // 2
    data = image.tobytes()
    lit = set()
    for i in range(0, len(data), 3):
        rgb = (data[i], data[i + 1], data[i + 2])
        if rgb == CYAN or rgb == DK_CYAN:
            lit.add((i // 3 % width, i // 3 // width))
    total = 0
    while lit:
        patch, todo, inside = 0, [lit.pop()], True
        while todo:
            x, y = todo.pop()
            patch += 1
            inside = inside and abs(x - middle) <= SHOT_COLUMN
            for nx in (x - 1, x, x + 1):
                for ny in (y - 1, y, y + 1):
                    if (nx, ny) in lit:
                        lit.remove((nx, ny))
                        todo.append((nx, ny))
        if patch <= SHOT_PIXELS and inside:
            total += patch
    return total


def most_shots_while_holding(game, key, seconds=1.0):
    # several looks, so that one taken before the first frame polled the
    # key does not decide
    return max(game.hold(key, seconds, watch=lambda: shots_visible(game.client_image()),
                         samples=4))


def shots_per_key(game, cells, keys, seconds=1.0, tries=8, lives=3):
    """Holds each key in turn and returns {key: most shot pixels seen while
    it was held}, each measured while the ship was in play throughout. An
    asteroid may take the ship at any moment; a key held around a lost life
    proves nothing (a dead ship fires no shot), and is held again once the
    message that follows is over. `lives` is the number of lives last seen
    with the ship in play (a new game's three)."""
    known = lives
    seen = {}
    for _ in range(tries):
        for key in keys:
            if key in seen:
                continue
            before = game.status(cells)
            if before is None or before["lives"] != known:
                break
            most = most_shots_while_holding(game, key, seconds)
            wait_until(lambda: shots_visible(game.client_image()) == 0, STATE_WAIT,
                       "the shots to fade")
            after = game.status(cells)
            if after is None or after["lives"] != known:
                break
            seen[key] = most
        if len(seen) == len(keys):
            return seen
        known = wait_out_message(game, cells)
    raise E2EError("asteroids took the ship around each of %d tries of %s" % (tries, keys))


def title_life(game, timeout=30):
    """Seconds between the first and the last sight of the rising title."""
    main = game.wait_main_window()
    seen = []
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        now = time.monotonic()
        if title_visible(game.screen().crop(main.client)):
            seen.append(now)
        elif seen:
            break
        time.sleep(0.05)
    assert seen, "the title never showed"
    return seen[-1] - seen[0]


# A lost life shows GET READY (or GAME OVER) for 4 s, and a function key is
# refused meanwhile. Waited out before a press is made again, with room for
# a late timer on a busy machine.
MESSAGE_SECONDS = 4.0
MESSAGE_WAIT = 2 * MESSAGE_SECONDS


def wait_out_message(game, cells):
    """Waits until the message of a lost life (GET READY or GAME OVER) must
    be over, however many lives go meanwhile; returns the lives shown."""
    known = None
    end = time.monotonic() + MESSAGE_WAIT
    while time.monotonic() < end:
        shown = game.status(cells)
        if shown is not None and shown["lives"] != known:
            known = shown["lives"]
            end = time.monotonic() + MESSAGE_WAIT
        time.sleep(0.2)
    if known is None:
        raise E2EError("no status line could be read")
    return known


class ShipLost(AssertionError):
    """An asteroid took a life while something was being tried."""


def play(game, cells, scenario, tries=6):
    """Starts a game and runs scenario(main) in it; returns its result. An
    asteroid may take the ship at any moment; a try that lost a life proves
    nothing either way and is made again in a new game."""
    def lives():
        shown = game.status(cells)
        return None if shown is None else shown["lives"]
    for attempt in range(tries):
        main = game.start_playing(cells)
        try:
            result = scenario(main)
            if lives() != 3:
                raise ShipLost()
        except AssertionError:
            game.save(game.window_image(main), "try%d-end" % (attempt + 1))
            if lives() == 3:
                raise
            assert game.close() == 0
            continue
        assert game.close() == 0
        return result
    raise E2EError("an asteroid took the ship in each of %d tries" % tries)


def press_function_key(game, cells, key, level, lives=3, tries=6, timeout=STATE_WAIT):
    """Presses function key `key` (or a list of keys, typed together) until
    the game restarts at `level` and
    returns the status lines seen after the press that did it, oldest
    first. `lives` is the number of lives the status line showed just
    before. An asteroid may take a life at any moment; the message that
    follows rightly refuses the key, so a press around a lost life proves
    nothing and is made again once the message is over. A press with no
    life lost that does not restart the game fails the test."""
    keys = [key] if isinstance(key, str) else list(key)
    name = "-".join(keys)
    known = lives
    for _ in range(tries):
        game.key(*keys)
        seen = []
        lost = False

        def restarted():
            nonlocal lost
            shown = game.status(cells)
            if shown is None:
                return False
            seen.append(shown)
            if shown["level"] == level and shown["lives"] == 3:
                return True
            if shown["lives"] != known and shown["level"] != level - 1:
                lost = True
                return True
            return False
        try:
            wait_until(restarted, timeout, "the restart at level %d" % level, interval=0.1)
        except E2EError:
            game.save(game.window_image(), "%s-refused" % name)
            raise E2EError("%s did not restart the game at level %d though no life was lost "
                           "(lives %d); status lines seen last: %s" % (name, level, known,
                                                                      seen[-6:]))
        if not lost:
            return seen
        known = wait_out_message(game, cells)
    raise E2EError("asteroids took a life around each of %d presses of %s" % (tries, name))


def watch_status(game, cells, until, timeout=STATE_WAIT, what="the status line"):
    """The status lines (parse_status) seen, oldest first, until one
    satisfies until(); so that a passing state is judged from every sample
    and not from one that a slow screenshot may miss."""
    seen = []

    def probe():
        shown = game.status(cells)
        if shown is not None:
            seen.append(shown)
            return until(shown)
        return False
    try:
        wait_until(probe, timeout, what, interval=0.1)
    except E2EError:
        game.save(game.window_image(), "watch-timeout")
        raise E2EError("timed out waiting for %s; seen: %s" % (what, seen[-12:]))
    return seen


def x_geometry(env, xid):
    """(x, y, width, height) of an X window on the screen."""
    info = run(["xwininfo", "-id", str(xid)], env=env, timeout=20).stdout.decode(
        errors="replace")
    return tuple(int(re.search(pattern, info).group(1)) for pattern in (
        r"Absolute upper-left X:\s+(-?\d+)", r"Absolute upper-left Y:\s+(-?\d+)",
        r"Width:\s+(\d+)", r"Height:\s+(\d+)"))
