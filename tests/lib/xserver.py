"""A virtual X display for the end-to-end suites (Xvfb on a display it finds
free, bare or with a window manager), and what X tells of a window."""

import os
import re
import select
import subprocess
import time

from PIL import Image

from waiting import E2EError, run, wait_until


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


def x_geometry(env, xid):
    """(x, y, width, height) of an X window on the screen, its frame left
    out; None when X knows no such window (it may just have gone)."""
    result = run(["xwininfo", "-id", str(xid)], env=env, check=False, timeout=20)
    info = result.stdout.decode(errors="replace")
    found = [re.search(pattern, info) for pattern in (
        r"Absolute upper-left X:\s+(-?\d+)", r"Absolute upper-left Y:\s+(-?\d+)",
        r"Width:\s+(\d+)", r"Height:\s+(\d+)")]
    if result.returncode != 0 or not all(found):
        return None
    return tuple(int(m.group(1)) for m in found)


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
