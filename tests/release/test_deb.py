"""The Debian package of the native program: what it holds, Debian's own
checks on it (lintian, desktop-file-validate, appstreamcli, man), and a real
install as a player makes it: dpkg -i, the game started by its menu entry's
command on a virtual X display, dpkg --purge."""

import fcntl
import gzip
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
from datetime import datetime, timezone
from pathlib import Path

import pytest

from conftest import DEB_VERSION, REPO_ROOT, TEST_HOOKS, VERSION, members

sys.path.insert(0, str(REPO_ROOT / "tests" / "native"))
import native_harness as nh  # noqa: E402  (the X server, the program's window)

APP_ID = "org.kravolt.Kravolt"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
DOC = "usr/share/doc/kravolt/"
# A player's PATH on Debian, where a menu entry's command is looked up.
PLAYER_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"

FILES = {
    "usr/games/kravolt": 0o755,
    "usr/games/kravolt-sim": 0o755,
    "usr/share/applications/kravolt.desktop": 0o644,
    "usr/share/metainfo/%s.metainfo.xml" % APP_ID: 0o644,
    "usr/share/man/man6/kravolt.6.gz": 0o644,
    "usr/share/man/man6/kravolt-sim.6.gz": 0o644,
    DOC + "copyright": 0o644,
    DOC + "changelog.Debian.gz": 0o644,
    DOC + "README.txt.gz": 0o644,
    "usr/share/lintian/overrides/kravolt": 0o644,
}
FILES.update({"usr/share/icons/hicolor/%dx%d/apps/kravolt.png" % (n, n): 0o644
              for n in ICON_SIZES})


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            pytest.fail("%s is not installed (scripts/install-deps.sh)" % tool, pytrace=False)


def run(cmd, **kwargs):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          **kwargs)


@pytest.fixture(scope="module")
def deb(built):
    need("dpkg-deb")
    return built["deb"]


@pytest.fixture(scope="module")
def tree(deb, tmp_path_factory):
    """The package's files, unpacked to be read (not installed)."""
    root = tmp_path_factory.mktemp("deb-tree")
    subprocess.run(["dpkg-deb", "-x", str(deb), str(root)], check=True)
    return root


def field(deb, name):
    return run(["dpkg-deb", "-f", str(deb), name], check=True).stdout.strip()


def desktop_entry(path):
    entry = {}
    for line in Path(path).read_text().splitlines():
        if "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            entry[key] = value
    return entry


def test_is_named_and_described_as_debian_wants(deb):
    arch = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
    assert deb.name == "kravolt_%s_%s.deb" % (DEB_VERSION, arch)
    assert field(deb, "Package") == "kravolt"
    assert field(deb, "Version") == DEB_VERSION
    assert field(deb, "Architecture") == arch
    assert field(deb, "Section") == "games"
    assert re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", field(deb, "Maintainer"))
    synopsis, _, long = field(deb, "Description").partition("\n")
    assert 0 < len(synopsis) < 80 and long.strip()
    # Every library the program links, each at a version its symbols need,
    # and the font its boxes read at run time (cpp-httplib's client: a
    # board's tickets and submissions).
    listed = [d.strip() for d in field(deb, "Depends").split(",")]
    assert "fonts-dejavu-core" in listed
    depends = dict(re.fullmatch(r"([a-z0-9.+-]+) \(>= ([^)]+)\)", d).groups()
                   for d in listed if d != "fonts-dejavu-core")
    assert sorted(depends) == ["libc6", "libcpp-httplib0.11", "libgcc-s1", "libsdl2-2.0-0",
                               "libsdl2-ttf-2.0-0",
                               "libstdc++6"]


def test_holds_exactly_the_game_its_entry_icons_manual_and_docs(deb, built, epoch):
    listing = run(["dpkg-deb", "--contents", str(deb)], check=True).stdout.splitlines()
    stamp = datetime.fromtimestamp(int(epoch), timezone.utc).strftime("%Y-%m-%d %H:%M")
    files, folders = {}, []
    for line in listing:
        mode, owner, _, day, minute, path = line.split(None, 5)
        assert owner == "root/root", line
        assert "%s %s" % (day, minute) == stamp, line
        path = path[2:]
        if mode.startswith("d"):
            assert mode == "drwxr-xr-x", line
            folders.append(path)
        else:
            assert mode[0] == "-", line
            files[path] = mode
    want = {path: "-" + "".join("rwxrwxrwx"[i] if mode & (0o400 >> i) else "-" for i in range(9))
            for path, mode in FILES.items()}
    assert files == want
    # The programs are those of the Linux package.
    tar = members(built["tar"])
    for name in ("kravolt", "kravolt-sim"):
        program = members(deb)["data/./usr/games/" + name]
        assert program == tar["kravolt-%s/%s" % (VERSION, name)]
        assert [hook for hook in TEST_HOOKS if hook in program] == [], name
    assert int(field(deb, "Installed-Size")) >= sum(len(tar[n]) for n in tar) // 1024


def test_lintian_finds_nothing_but_what_its_overrides_explain(deb):
    need("lintian")
    result = run(["lintian", "--fail-on", "error,warning", "--info", str(deb)])
    assert result.returncode == 0, result.stdout + result.stderr
    assert not re.findall(r"^[EW]: .*", result.stdout, re.M)
    # (Shown, overridden tags count as failures.)
    shown = run(["lintian", "--show-overrides", str(deb)]).stdout
    tags = re.findall(r"^O: kravolt: (\S+)", shown, re.M)
    # Each override is there with its reason, and is still needed.
    overrides = (REPO_ROOT / "packaging" / "debian" / "lintian-overrides").read_text()
    lines = overrides.splitlines()
    wanted = []
    for i, line in enumerate(lines):
        if line.startswith("kravolt: "):
            assert i > 0 and lines[i - 1].startswith("#"), "no reason given for " + line
            wanted.append(line.split()[1])
    assert sorted(tags) == sorted(wanted)


def test_lintian_refuses_the_package_without_its_copyright(deb, tmp_path):
    need("lintian")
    root = tmp_path / "root"
    subprocess.run(["dpkg-deb", "-R", str(deb), str(root)], check=True)
    (root / DOC / "copyright").unlink()
    md5sums = root / "DEBIAN" / "md5sums"
    md5sums.write_text("".join(line for line in md5sums.read_text().splitlines(True)
                               if not line.rstrip().endswith("/copyright")))
    bad = tmp_path / deb.name
    subprocess.run(["dpkg-deb", "--root-owner-group", "-b", str(root), str(bad)], check=True,
                   stdout=subprocess.DEVNULL)
    result = run(["lintian", "--fail-on", "error,warning", str(bad)])
    assert result.returncode != 0
    assert "E: kravolt: no-copyright-file" in result.stdout


def test_menu_entry_is_valid_and_names_the_packaged_game_and_icon(tree):
    need("desktop-file-validate")
    entry = tree / "usr/share/applications/kravolt.desktop"
    result = run(["desktop-file-validate", str(entry)])
    assert result.returncode == 0 and not (result.stdout + result.stderr).strip(), \
        result.stdout + result.stderr
    keys = desktop_entry(entry)
    command = shlex.split(keys["Exec"])[0]
    found = [d for d in PLAYER_PATH.split(":") if (tree / d.lstrip("/") / command).is_file()]
    assert found == ["/usr/games"]
    assert keys["Icon"] == "kravolt" and "Game" in keys["Categories"].split(";")


def test_software_centre_entry_is_valid_and_names_the_game(tree):
    need("appstreamcli")
    path = tree / ("usr/share/metainfo/%s.metainfo.xml" % APP_ID)
    result = run(["appstreamcli", "validate", "--no-net", str(path)])
    assert result.returncode == 0, result.stdout + result.stderr
    component = ET.parse(path).getroot()
    assert component.get("type") == "desktop-application"
    assert component.findtext("id") == APP_ID
    assert component.findtext("name") == "Kravolt"
    launchable = component.findtext("launchable")
    assert (tree / "usr/share/applications" / launchable).is_file()
    assert component.findtext("provides/binary") == "kravolt"
    assert [r.get("version") for r in component.findall("releases/release")] == [VERSION]


@pytest.mark.parametrize("size", ICON_SIZES)
def test_icon_is_the_games_art_at_its_size(tree, size):
    icon = (tree / ("usr/share/icons/hicolor/%dx%d/apps/kravolt.png" % (size, size))).read_bytes()
    assert struct.unpack(">II", icon[16:24]) == (size, size)
    assert icon == (REPO_ROOT / ("resources/generated/icon_game_%d.png" % size)).read_bytes()


def manual_text(tree, name):
    """A manual page of the package as man shows it, with no warning."""
    need("man")
    page = tree / ("usr/share/man/man6/%s.6.gz" % name)
    env = dict(os.environ, MANWIDTH="120", MANPAGER="cat", PAGER="cat", LC_ALL="C.UTF-8")
    result = run(["man", "--warnings", "-E", "UTF-8", "-l", str(page)], env=env)
    assert result.returncode == 0 and not result.stderr.strip(), result.stderr
    assert result.stdout.startswith(name.upper() + "(6)")
    return result.stdout


def see_also(text, tree):
    """The SEE ALSO section's files are in the package, its pages too."""
    section = text.split("SEE ALSO", 1)[1]
    files = re.findall(r"/usr/\S+", section)
    pages = re.findall(r"([a-z-]+)\(6\)", section)
    assert files and all((tree / f.lstrip("/").rstrip(",.")).is_file() for f in files), files
    assert all((tree / ("usr/share/man/man6/%s.6.gz" % p)).is_file() for p in pages), pages
    return pages


def test_manual_page_is_clean_and_names_every_option_of_the_program(tree):
    text = manual_text(tree, "kravolt")
    assert see_also(text, tree) == ["kravolt-sim"]
    # The options the program itself lists, and --help, which lists them.
    usage = run([str(tree / "usr/games/kravolt"), "--help"], check=True).stdout
    options = set(re.findall(r"--[a-z-]+", usage))
    assert {"--replay", "--save-replay", "--state-lines"} <= options
    documented = set(re.findall(r"^ {7}(?:-h, )?(--[a-z-]+)", text, re.M))
    assert documented == options | {"--help"}
    for name in ("kravolt.ini", "XDG_CONFIG_HOME", "Ctrl+N", "Ctrl+H", "F1"):
        assert name in text


def test_runner_manual_page_is_clean_and_names_every_option_of_the_runner(tree):
    text = manual_text(tree, "kravolt-sim")
    assert see_also(text, tree) == ["kravolt"]
    # The runner's usage, in its message for an option it does not know.
    refused = run([str(tree / "usr/games/kravolt-sim"), "--no-such-option"])
    assert refused.returncode == 2 and "usage: kravolt-sim" in refused.stderr
    options = set(re.findall(r"--[a-z-]+", refused.stderr)) - {"--no-such-option"}
    assert {"--replay", "--trace", "--check", "--keys"} <= options
    documented = set(re.findall(r"^ {7}(--[a-z-]+)", text, re.M))
    assert documented == options


def test_changelog_dates_this_version_at_the_packages_time(tree, deb, epoch):
    with gzip.open(tree / DOC / "changelog.Debian.gz", "rt") as f:
        text = f.read()
    assert text.startswith("kravolt (%s) unstable; urgency=medium\n" % field(deb, "Version"))
    trailer = re.search(r"^ -- (.+ <.+>)  (.+)$", text, re.M)
    assert trailer and trailer.group(1) == field(deb, "Maintainer")
    assert int(datetime.strptime(trailer.group(2), "%a, %d %b %Y %H:%M:%S %z").timestamp()) \
        == int(epoch)
    assert (tree / DOC / "copyright").read_text().startswith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")


# ---- Installed into this machine, as a player installs it ------------------

def dpkg(*args, timeout=600):
    """dpkg, again while another package manager holds its lock."""
    deadline = time.monotonic() + timeout
    while True:
        result = run(["dpkg", *args])
        if result.returncode == 0 or "lock" not in result.stderr or time.monotonic() > deadline:
            return result
        time.sleep(2)


def installed():
    result = run(["dpkg-query", "-W", "-f=${db:Status-Status} ${Version}", "kravolt"])
    return result.stdout.strip() if result.returncode == 0 else ""


@pytest.fixture
def install_lock():
    """One install at a time on this machine, whichever checkout runs it."""
    with open(os.path.join(tempfile.gettempdir(), "kravolt-deb-install.lock"), "w") as lock:
        deadline = time.monotonic() + 1800
        while True:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if time.monotonic() > deadline:
                    pytest.fail("another install test held the lock for 30 minutes")
                time.sleep(1)
        yield


def test_installs_starts_from_its_menu_entry_and_purges_cleanly(deb, tmp_path, install_lock):
    if os.geteuid() != 0:
        pytest.fail("installing the package needs root (CI runs as root); run the release "
                    "tests as root", pytrace=False)
    need("dpkg", "man", "Xvfb", "xdotool", "xdpyinfo", "cc")
    status = installed()
    if status.startswith("installed") or status.startswith("config-files"):
        pytest.fail("a kravolt package is already installed here (%s): this test will not "
                    "replace it; remove it with dpkg --purge kravolt first" % status,
                    pytrace=False)
    result = dpkg("-i", str(deb))
    server = None
    try:
        assert result.returncode == 0, result.stdout + result.stderr
        assert installed() == "installed " + DEB_VERSION
        for name in ("kravolt", "kravolt-sim"):
            assert run(["man", "-w", name]).stdout.strip() == "/usr/share/man/man6/%s.6.gz" % name
        runner = shutil.which("kravolt-sim", path=PLAYER_PATH)
        assert runner == "/usr/games/kravolt-sim"
        entry = desktop_entry("/usr/share/applications/kravolt.desktop")
        program = shutil.which(shlex.split(entry["Exec"])[0], path=PLAYER_PATH)
        assert program == "/usr/games/kravolt"

        server = nh.XServer(tmp_path / "xvfb.log")
        server.start()
        game = nh.NativeGame(Path(program), server.display, tmp_path,
                             nh.build_xclose(tmp_path))
        game.write_ini("[Kravolt]\nLicenseRead=dword:1\n")
        try:
            game.start()
            game.wait_line(lambda line: line["frame"] >= 20, 120, "twenty frames")
            assert game.close() == 0
        finally:
            game.cleanup()
        assert "[Kravolt]" in game.ini.read_text()
        # The replay the game saved checks out with the runner installed beside it.
        played = game.state_lines.read_text().splitlines()
        nh.assert_same_lines(played, nh.sim_trace(runner, game.replay))
    finally:
        if server:
            server.stop()
        purged = dpkg("--purge", "kravolt")
    assert purged.returncode == 0, purged.stdout + purged.stderr
    assert installed() in ("", "not-installed")
    for path in FILES:
        assert not Path("/", path).exists(), "/%s is left behind" % path
