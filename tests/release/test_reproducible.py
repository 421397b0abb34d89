"""Every package is the same bytes from another clean build: the sources
copied to another folder, built in new build directories, in another time
zone and under another umask, at the time the first build took from the
last commit. So are the programs as CMake links them, before release.sh
strips them."""

import os
import shutil
import struct
import subprocess

from conftest import PACKAGES, REPO_ROOT, build_dirs, members, release

# What each build directory's CMake build makes for the packages.
PROGRAMS = {"win32": "kravolt.exe", "native": "kravolt", "web": "kravolt.js"}


def copy_sources(to):
    """The checkout's files as they are now, committed or not, without
    what the builds and the tests leave (.gitignore)."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            cwd=REPO_ROOT, stdout=subprocess.PIPE, check=True).stdout
    for name in listed.decode().split("\0"):
        if name and (REPO_ROOT / name).is_file():
            (to / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(REPO_ROOT / name, to / name)


def differences(a, b):
    """What differs between two builds of a package, member by member."""
    ours, theirs = members(a), members(b)
    names = sorted(set(ours) | set(theirs))
    return [name for name in names if ours.get(name) != theirs.get(name)] or ["the archive itself"]


def test_every_package_is_the_same_bytes_from_a_clean_build_elsewhere(built, epoch, tmp_path):
    source = tmp_path / "elsewhere" / "kravolt-src"
    copy_sources(source)
    builds = tmp_path / "builds"
    # The copy has no history to take the time from.
    env = dict(os.environ, SOURCE_DATE_EPOCH=epoch, TZ="Pacific/Chatham",
               RELEASE_BUILD_DIR=str(builds / "win32"),
               RELEASE_NATIVE_BUILD_DIR=str(builds / "native"),
               RELEASE_WEB_BUILD_DIR=str(builds / "web"))
    old = os.umask(0o002)
    try:
        again = release(source, tmp_path / "dist", env)
    finally:
        os.umask(old)
    assert sorted(again) == sorted(PACKAGES)
    for kind in PACKAGES:
        assert built[kind].name == again[kind].name
        assert built[kind].read_bytes() == again[kind].read_bytes(), \
            "%s differs between two builds: %s" % (built[kind].name,
                                                    ", ".join(differences(built[kind], again[kind])))
    first, second = build_dirs(os.environ), build_dirs(env)
    for kind, program in PROGRAMS.items():
        assert (first[kind] / program).read_bytes() == (second[kind] / program).read_bytes(), \
            "the %s build's %s differs between two builds" % (kind, program)


def pe_time_stamp(exe):
    (pe_offset,) = struct.unpack_from("<I", exe, 0x3C)
    return struct.unpack_from("<I", exe, pe_offset + 8)[0]


def test_windows_program_carries_no_build_time(built, epoch):
    # As CMake links it, whatever the environment (the linker would take
    # SOURCE_DATE_EPOCH, or the clock): none.
    linked = (build_dirs(os.environ)["win32"] / "kravolt.exe").read_bytes()
    assert pe_time_stamp(linked) == 0
    # strip writes the header anew, with SOURCE_DATE_EPOCH: the commit's time.
    assert pe_time_stamp(members(built["zip"])["kravolt.exe"]) == int(epoch)
