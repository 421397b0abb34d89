"""The release packages, built once for all the release tests by
scripts/release.sh into a temporary directory, as a player runs it (the
script dates them by the last commit, or SOURCE_DATE_EPOCH when given);
their members read back.

KRAVOLT_ZIP, KRAVOLT_TAR, KRAVOLT_DEB, KRAVOLT_WEB_ZIP and KRAVOLT_BOARD_DEB name packages
already built instead."""

import io
import lzma
import os
import subprocess
import tarfile
import zipfile
from pathlib import Path

import pytest

REPO_ROOT = Path(__file__).resolve().parents[2]
VERSION = "1.95"
DEB_VERSION = VERSION + "-1"

# What only the tests' builds hold: the virtual game controller's variable
# and the SDL calls that work it. No shipped program may.
TEST_HOOKS = (b"KRAVOLT_TEST_PAD", b"SDL_JoystickAttachVirtual", b"SDL_JoystickSetVirtual")

# kind -> (file name, variable naming one already built)
PACKAGES = {
    "zip": ("kravolt-%s-win32.zip" % VERSION, "KRAVOLT_ZIP"),
    "tar": ("kravolt-%s-linux-x86_64.tar.gz" % VERSION, "KRAVOLT_TAR"),
    "deb": ("kravolt_%s_amd64.deb" % DEB_VERSION, "KRAVOLT_DEB"),
    "web": ("kravolt-%s-web.zip" % VERSION, "KRAVOLT_WEB_ZIP"),
    "board": ("kravolt-board_%s_amd64.deb" % DEB_VERSION, "KRAVOLT_BOARD_DEB"),
}


def build_dirs(env):
    """The build directories release.sh uses under env, by kind."""
    win32 = Path(env.get("RELEASE_BUILD_DIR") or REPO_ROOT / "build" / "release-win32")
    return {"win32": win32,
            "native": Path(env.get("RELEASE_NATIVE_BUILD_DIR")
                           or REPO_ROOT / "build" / "release-native"),
            "web": Path(env.get("RELEASE_WEB_BUILD_DIR") or win32.parent / "release-web")}


def source_date_epoch():
    given = os.environ.get("SOURCE_DATE_EPOCH")
    if given:
        return given
    result = subprocess.run(["git", "log", "-1", "--format=%ct"], cwd=REPO_ROOT,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert result.returncode == 0 and result.stdout.strip(), \
        "no commit to date the packages by: " + result.stderr
    return result.stdout.strip()


def release(source, out, env=None):
    """Runs source's scripts/release.sh into out; the packages it names, by kind."""
    result = subprocess.run(["bash", str(Path(source) / "scripts" / "release.sh"), str(out)],
                            cwd=source, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            check=False)
    assert result.returncode == 0, result.stderr.decode(errors="replace")
    named = [Path(line) for line in result.stdout.decode().split()]
    built = {kind: Path(out) / name for kind, (name, _) in PACKAGES.items()}
    assert sorted(named) == sorted(built.values()), "release.sh named %s" % named
    return built


@pytest.fixture(scope="session")
def epoch():
    return source_date_epoch()


@pytest.fixture(scope="session")
def built(tmp_path_factory):
    """The packages by kind: zip, tar, deb, web, board."""
    given = {kind: os.environ.get(variable) for kind, (_, variable) in PACKAGES.items()}
    if all(given.values()):
        return {kind: Path(path) for kind, path in given.items()}
    out = tmp_path_factory.mktemp("dist")
    return release(REPO_ROOT, out)


def members(package):
    """name -> bytes of every file in a zip, a .tar.gz or a .deb (its control
    and data archives' files under control/ and data/)."""
    path = str(package)
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            return {name: z.read(name) for name in z.namelist()}
    if path.endswith(".tar.gz"):
        with tarfile.open(path, "r:gz") as t:
            return tar_files(t, "")
    if path.endswith(".deb"):
        files = {}
        for name, data in ar_members(Path(path).read_bytes()):
            files[name] = data
            if name.endswith(".tar.xz"):
                with tarfile.open(fileobj=io.BytesIO(lzma.decompress(data))) as t:
                    files.update(tar_files(t, name.split(".")[0] + "/"))
        return files
    raise AssertionError("no reader for %s" % path)


def tar_files(t, prefix):
    return {prefix + m.name: t.extractfile(m).read() for m in t.getmembers() if m.isfile()}


def ar_members(data):
    """(name, bytes) of each member of an ar archive, as a .deb is."""
    assert data[:8] == b"!<arch>\n", "not an ar archive"
    at, out = 8, []
    while at < len(data):
        header = data[at:at + 60]
        name = header[:16].decode().strip().rstrip("/")
        size = int(header[48:58].decode())
        out.append((name, data[at + 60:at + 60 + size]))
        at += 60 + size + (size & 1)
    return out
