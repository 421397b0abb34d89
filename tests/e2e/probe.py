"""The test-side window probe (winprobe.c), running inside the prefix beside
the game: the windows and controls the system sees, the foreground, a
message box's text as drawn."""

import os
import re
import select
import subprocess
import time
from dataclasses import dataclass, field
from pathlib import Path

from waiting import E2EError, run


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
