"""The game's process in one prefix: started through the launcher, its
windows seen through the probe, keys through xdotool, screenshots and its
status line."""

import io
import os
import re
import signal
import subprocess
import time
from pathlib import Path

from PIL import Image

from probe import Probe
from status_cells import describe, expected_cells, parse_status
from waiting import STATE_WAIT, E2EError, run, wait_until
from xserver import x_geometry

REPO_ROOT = Path(__file__).resolve().parents[2]
DEFAULT_EXE = Path("build/win32/kravolt.exe")


def game_exe():
    exe = Path(os.environ.get("KRAVOLT_EXE") or DEFAULT_EXE)
    if not exe.is_absolute():
        exe = REPO_ROOT / exe
    return exe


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
            geometry = x_geometry(env, xid.decode())
            if geometry is None:
                continue
            x, y, width, height = geometry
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
