"""What the Debian packages' tests share: running the tools, reading a
package, lintian with the package's overrides, installing one at a time."""

import fcntl
import os
import re
import shutil
import subprocess
import tempfile
import time

import pytest


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            pytest.fail("%s is not installed (scripts/install-deps.sh)" % tool, pytrace=False)


def run(cmd, **kwargs):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          **kwargs)


@pytest.fixture(scope="module")
def tree(deb, tmp_path_factory):
    """The package's files, unpacked to be read (not installed)."""
    root = tmp_path_factory.mktemp("deb-tree")
    subprocess.run(["dpkg-deb", "-x", str(deb), str(root)], check=True)
    return root


def field(deb, name):
    return run(["dpkg-deb", "-f", str(deb), name], check=True).stdout.strip()


def listed_modes(files):
    """Path -> mode as dpkg-deb --contents lists it ("-rwxr-xr-x")."""
    return {path: "-" + "".join("rwxrwxrwx"[i] if mode & (0o400 >> i) else "-" for i in range(9))
            for path, mode in files.items()}


def assert_lintian_clean(deb, package, overrides_path):
    """lintian finds nothing but what the package's overrides explain."""
    need("lintian")
    result = run(["lintian", "--fail-on", "error,warning", "--info", str(deb)])
    assert result.returncode == 0, result.stdout + result.stderr
    assert not re.findall(r"^[EW]: .*", result.stdout, re.M)
    # (Shown, overridden tags count as failures.)
    shown = run(["lintian", "--show-overrides", str(deb)]).stdout
    tags = re.findall(r"^O: %s: (\S+)" % re.escape(package), shown, re.M)
    # Each override is there with its reason, and is still needed.
    lines = overrides_path.read_text().splitlines()
    wanted = []
    for i, line in enumerate(lines):
        if line.startswith(package + ": "):
            assert i > 0 and lines[i - 1].startswith("#"), "no reason given for " + line
            wanted.append(line.split()[1])
    assert sorted(tags) == sorted(wanted)


def dpkg(*args, timeout=600):
    """dpkg, again while another package manager holds its lock."""
    deadline = time.monotonic() + timeout
    while True:
        result = run(["dpkg", *args])
        if result.returncode == 0 or "lock" not in result.stderr or time.monotonic() > deadline:
            return result
        time.sleep(2)


def installed(package):
    result = run(["dpkg-query", "-W", "-f=${db:Status-Status} ${Version}", package])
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
