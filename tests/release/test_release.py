"""The release package: exactly kravolt.exe and README.txt, the program a
32-bit Windows GUI program for i386, the guide the player's README.

KRAVOLT_ZIP names a package already built; without it the package is built
here by scripts/release.sh into a temporary directory."""

import os
import struct
import subprocess
import zipfile
from pathlib import Path

import pytest

REPO_ROOT = Path(__file__).resolve().parents[2]
VERSION = "1.95"

IMAGE_FILE_MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
IMAGE_FILE_EXECUTABLE_IMAGE = 0x0002
IMAGE_FILE_DLL = 0x2000


@pytest.fixture(scope="module")
def release_run(tmp_path_factory):
    """scripts/release.sh into a temporary directory: the directory and the
    paths it printed."""
    out = tmp_path_factory.mktemp("dist")
    result = subprocess.run(["bash", str(REPO_ROOT / "scripts" / "release.sh"), str(out)],
                            cwd=REPO_ROOT, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            check=False)
    assert result.returncode == 0, result.stderr.decode(errors="replace")
    return out, result.stdout.decode().splitlines()


@pytest.fixture(scope="module")
def package(request):
    given = os.environ.get("KRAVOLT_ZIP")
    if given:
        return Path(given)
    out, printed = request.getfixturevalue("release_run")
    path = out / ("kravolt-%s-win32.zip" % VERSION)
    assert str(path) in printed
    return path


@pytest.fixture(scope="module")
def web_package(request):
    given = os.environ.get("KRAVOLT_WEB_ZIP")
    if given:
        return Path(given)
    out, printed = request.getfixturevalue("release_run")
    path = out / ("kravolt-%s-web.zip" % VERSION)
    assert str(path) in printed
    return path


def read_member(package, name):
    with zipfile.ZipFile(package) as z:
        return z.read(name)


def pe_header(exe):
    assert exe[:2] == b"MZ", "no DOS header"
    (pe_offset,) = struct.unpack_from("<I", exe, 0x3C)
    assert exe[pe_offset:pe_offset + 4] == b"PE\0\0", "no PE signature"
    machine, _, _, _, _, optional_size, characteristics = struct.unpack_from(
        "<HHIIIHH", exe, pe_offset + 4)
    optional = pe_offset + 24
    (magic,) = struct.unpack_from("<H", exe, optional)
    (subsystem,) = struct.unpack_from("<H", exe, optional + 68)
    return machine, magic, subsystem, characteristics, optional_size


def test_package_is_named_for_the_version(package):
    assert package.name == "kravolt-%s-win32.zip" % VERSION
    assert zipfile.is_zipfile(package)


def test_package_holds_exactly_the_program_and_the_readme(package):
    with zipfile.ZipFile(package) as z:
        assert z.testzip() is None
        assert sorted(z.namelist()) == ["README.txt", "kravolt.exe"]


def test_program_is_a_32_bit_windows_gui_executable_for_i386(package):
    machine, magic, subsystem, characteristics, optional_size = pe_header(
        read_member(package, "kravolt.exe"))
    assert machine == IMAGE_FILE_MACHINE_I386
    assert magic == PE32_MAGIC
    assert optional_size >= 96
    assert subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI
    assert characteristics & IMAGE_FILE_EXECUTABLE_IMAGE
    assert not characteristics & IMAGE_FILE_DLL


def imported_dlls(exe):
    """The DLL names of the import directory."""
    (pe_offset,) = struct.unpack_from("<I", exe, 0x3C)
    (sections, _, _, _, optional_size) = struct.unpack_from("<HIIIH", exe, pe_offset + 6)
    optional = pe_offset + 24
    import_rva, _ = struct.unpack_from("<II", exe, optional + 96 + 8)  # data directory 1
    table = optional + optional_size

    def offset(rva):
        for i in range(sections):
            vsize, vaddr, rawsize, rawptr = struct.unpack_from("<IIII", exe, table + 40 * i + 8)
            if vaddr <= rva < vaddr + max(vsize, rawsize):
                return rawptr + rva - vaddr
        raise AssertionError("RVA %#x in no section" % rva)

    names = []
    at = offset(import_rva)
    while True:
        descriptor = struct.unpack_from("<IIIII", exe, at)
        if not any(descriptor):
            return names
        start = offset(descriptor[3])
        names.append(exe[start:exe.index(b"\0", start)].decode("ascii").lower())
        at += 20


def test_program_needs_no_dll_beyond_windows_own(package):
    dlls = imported_dlls(read_member(package, "kravolt.exe"))
    assert {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll"} <= set(dlls)
    assert set(dlls) <= {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll",
                         "msvcrt.dll"}


def test_readme_is_the_players_guide_with_windows_line_ends(package):
    text = read_member(package, "README.txt")
    source = (REPO_ROOT / "docs" / "player-readme.txt").read_bytes()
    assert b"\n" not in text.replace(b"\r\n", b"")
    assert text.replace(b"\r\n", b"\n") == source


def test_readme_names_the_keys_and_the_settings_key(package):
    text = read_member(package, "README.txt").decode("ascii")
    for line in ("Left arrow", "Right arrow", "Down arrow", "Up arrow", "Space", "Tab", "Esc",
                 "F1 ... F12", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Games\\Kravolt\\", "FieldSize",
                 "DrawDelay", "Palette", "Keys", "wine kravolt.exe"):
        assert line in text


def test_web_package_holds_exactly_the_page(web_package):
    assert web_package.name == "kravolt-%s-web.zip" % VERSION
    with zipfile.ZipFile(web_package) as z:
        assert z.testzip() is None
        assert sorted(z.namelist()) == ["index.html", "kravolt.js", "kravolt.wasm"]


def test_web_page_loads_its_module_by_a_relative_name(web_package):
    page = read_member(web_package, "index.html").decode()
    assert '<script src="kravolt.js"></script>' in page
    assert '<canvas id="canvas"' in page
    assert read_member(web_package, "kravolt.wasm")[:8] == b"\0asm\x01\0\0\0"
    # The module finds its wasm beside itself, wherever the page is served.
    assert b'"kravolt.wasm"' in read_member(web_package, "kravolt.js")
