"""The Debian package of the board's server: what it holds, Debian's own
checks on it (lintian, systemd-analyze verify, man), and a real install as
an operator makes it: dpkg -i, the unit verified where it is installed, the
unit's own command serving the packaged page and issuing a ticket, dpkg
--purge. (No systemd runs as this machine's init, so the unit is verified,
not started by systemd.)

KRAVOLT_BOARD_DEB names a package already built; otherwise it is made
with scripts/make-board-deb.sh from build/native's kravolt-board and
build/web's page."""

import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

import pytest

from conftest import DEB_VERSION, REPO_ROOT
from deb_checks import (assert_lintian_clean, dpkg, field, install_lock, listed_modes,  # noqa: F401
                        installed, need, run, tree)  # (install_lock, tree: fixtures)

sys.path.insert(0, str(REPO_ROOT / "tests" / "lib"))
from ports import free_port  # noqa: E402

UNIT = "lib/systemd/system/kravolt-board.service"
DOC = "usr/share/doc/kravolt-board/"
PAGE = "usr/share/kravolt-board/page/"
FILES = {
    "usr/bin/kravolt-board": 0o755,
    UNIT: 0o644,
    "usr/share/man/man8/kravolt-board.8.gz": 0o644,
    DOC + "copyright": 0o644,
    DOC + "changelog.Debian.gz": 0o644,
    DOC + "board.md.gz": 0o644,
    "usr/share/lintian/overrides/kravolt-board": 0o644,
}
FILES.update({PAGE + f: 0o644 for f in (
    "index.html", "kravolt.js", "offline.js", "kravolt.webmanifest", "service-worker.js",
    "icon_game_192.png", "icon_game_512.png")})
PORTS = range(19060, 19070)


@pytest.fixture(scope="module")
def deb(tmp_path_factory):
    need("dpkg-deb", "strip")
    given = os.environ.get("KRAVOLT_BOARD_DEB")
    if given:
        return Path(given)
    program = REPO_ROOT / "build" / "native" / "kravolt-board"
    page = REPO_ROOT / "build" / "web"
    if not program.is_file() or not (page / "kravolt.js").is_file():
        pytest.fail("build the board and the page first (scripts/build.sh native web)",
                    pytrace=False)
    out = tmp_path_factory.mktemp("board-deb")
    stripped = out / "kravolt-board"
    subprocess.run(["strip", "-o", str(stripped), str(program)], check=True)
    made = run(["bash", str(REPO_ROOT / "scripts" / "make-board-deb.sh"), str(stripped),
                str(page), str(out)], cwd=REPO_ROOT)
    assert made.returncode == 0, made.stderr
    return Path(made.stdout.split()[-1])


def test_is_named_described_and_depends_on_what_it_links(deb):
    arch = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
    assert deb.name == "kravolt-board_%s_%s.deb" % (DEB_VERSION, arch)
    assert field(deb, "Package") == "kravolt-board"
    assert field(deb, "Version") == DEB_VERSION
    assert field(deb, "Section") == "net"
    synopsis, _, long = field(deb, "Description").partition("\n")
    assert 0 < len(synopsis) < 80 and long.strip()
    depends = {d.strip().split(" ")[0] for d in field(deb, "Depends").split(",")}
    assert {"libpq5", "libsqlite3-0", "libcpp-httplib0.11", "libc6",
            "init-system-helpers"} <= depends


def test_holds_exactly_the_server_its_unit_page_manual_and_docs(deb):
    listing = run(["dpkg-deb", "--contents", str(deb)], check=True).stdout.splitlines()
    files = {}
    for line in listing:
        mode, owner, _, _, _, path = line.split(None, 5)
        assert owner == "root/root", line
        if not mode.startswith("d"):
            files[path[2:]] = mode
    assert files == listed_modes(FILES)


def test_lintian_finds_nothing_but_what_its_overrides_explain(deb):
    assert_lintian_clean(deb, "kravolt-board",
                         REPO_ROOT / "packaging" / "board" / "lintian-overrides")


def test_unit_runs_as_a_user_of_its_own_in_its_state_folder(tree):
    unit = (tree / UNIT).read_text()
    service = dict(line.split("=", 1) for line in unit.splitlines() if "=" in line)
    assert service["DynamicUser"] == "yes"
    assert service["StateDirectory"] == "kravolt-board"
    command = shlex.split(service["ExecStart"])
    assert command[:2] == ["/usr/bin/kravolt-board", "serve"]
    assert command[command.index("--data") + 1] == "/var/lib/kravolt-board"
    assert command[command.index("--page") + 1] == "/" + PAGE.rstrip("/")
    assert service["WantedBy"] == "multi-user.target"


def test_manual_page_is_clean_and_names_every_option_of_the_program(tree):
    need("man")
    page = tree / "usr/share/man/man8/kravolt-board.8.gz"
    shown = run(["man", "--warnings", "-l", str(page)],
                env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_STDERR="1"))
    assert shown.returncode == 0 and shown.stderr == "", shown.stderr
    usage = run([str(tree / "usr/bin/kravolt-board")]).stderr
    options = set(re.findall(r"--[a-z-]+", usage))
    assert len(options) >= 8, usage
    text = shown.stdout.replace("\u2010", "-").replace("\u2212", "-")
    for option in options | {"serve", "work", "audit"}:
        assert option in text, option


def unit_command(port, data):
    """The installed unit's ExecStart, on a port and a data folder of the test."""
    unit = Path("/", UNIT).read_text()
    command = shlex.split(re.search(r"^ExecStart=(.*)$", unit, re.M).group(1))
    command[command.index("--listen") + 1] = "127.0.0.1:%d" % port
    command[command.index("--data") + 1] = str(data)
    return command


def test_installs_verifies_serves_its_page_and_purges_cleanly(deb, tmp_path, install_lock):
    if os.geteuid() != 0:
        pytest.fail("installing the package needs root; run the release tests as root",
                    pytrace=False)
    need("dpkg", "man", "systemd-analyze")
    status = installed("kravolt-board")
    if status.startswith("installed") or status.startswith("config-files"):
        pytest.fail("a kravolt-board package is already installed here (%s): remove it with "
                    "dpkg --purge kravolt-board first" % status, pytrace=False)
    result = dpkg("-i", str(deb))
    proc = data = None
    try:
        assert result.returncode == 0, result.stdout + result.stderr
        assert installed("kravolt-board") == "installed " + DEB_VERSION
        assert run(["man", "-w", "kravolt-board"]).stdout.strip() == \
            "/usr/share/man/man8/kravolt-board.8.gz"
        verify = run(["systemd-analyze", "verify", "/" + UNIT])
        assert verify.returncode == 0 and verify.stdout + verify.stderr == "", \
            verify.stdout + verify.stderr
        # The postinst enabled it, as dh_installsystemd's does.
        assert Path("/etc/systemd/system/multi-user.target.wants/kravolt-board.service") \
            .is_symlink()

        port = free_port(PORTS)
        nobody = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        # A state folder as systemd makes it: the service's user's alone
        # (pytest's own folders are root's alone).
        data = Path(tempfile.mkdtemp(prefix="kravolt-board-state-"))
        shutil.chown(data, "nobody", "nogroup")
        log = open(tmp_path / "board.log", "w")
        proc = subprocess.Popen(nobody + unit_command(port, data), stdout=log, stderr=log)
        url = "http://127.0.0.1:%d" % port
        deadline = time.monotonic() + 120
        while "serving on" not in (tmp_path / "board.log").read_text():
            assert proc.poll() is None, (tmp_path / "board.log").read_text()
            assert time.monotonic() < deadline, "the board did not start"
            time.sleep(0.1)
        with urllib.request.urlopen(url + "/play/", timeout=60) as r:
            assert r.read() == Path("/", PAGE, "index.html").read_bytes()
        request = urllib.request.Request(url + "/api/tickets", data=b"", method="POST")
        with urllib.request.urlopen(request, timeout=60) as r:
            assert r.status == 201
            assert re.fullmatch(r"[0-9a-f]{32}", json.load(r)["ticket"])
        assert (data / "board.sqlite").is_file()
    finally:
        if proc:
            proc.terminate()
            proc.wait(timeout=60)
        if data:
            shutil.rmtree(data, ignore_errors=True)
        purged = dpkg("--purge", "kravolt-board")
    assert purged.returncode == 0, purged.stdout + purged.stderr
    assert installed("kravolt-board") in ("", "not-installed")
    for path in FILES:
        assert not Path("/", path).exists(), "/%s is left behind" % path
    assert not Path("/etc/systemd/system/multi-user.target.wants/kravolt-board.service") \
        .exists()
