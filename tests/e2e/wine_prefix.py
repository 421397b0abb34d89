"""The game's own Wine prefix, as scripts/wine-game.sh makes and uses it, and
its registry."""

import os
import shutil
import subprocess
from dataclasses import dataclass
from pathlib import Path

from waiting import E2EError, run

REPO_ROOT = Path(__file__).resolve().parents[2]

MAIN_KEY = r"Software\Games\Kravolt"
HKLM_MAIN = "HKLM\\" + MAIN_KEY
HKCU_MAIN = "HKCU\\" + MAIN_KEY


@dataclass
class RegValue:
    kind: str
    data: object  # str for REG_SZ, int for REG_DWORD, bytes for REG_BINARY


def _key(root, subkey=None):
    return root + ("\\" + subkey if subkey else "")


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

    def delete_setting(self, name, subkey=None):
        """Removes a setting from under HKLM, as a player's edit does."""
        run(["wine", "reg", "delete", _key(HKLM_MAIN, subkey), "/v", name, "/f"], env=self.env,
            timeout=60)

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
