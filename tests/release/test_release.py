"""The release packages: for Windows exactly kravolt.exe and README.txt, the
program a 32-bit Windows GUI program for i386, the guide the player's
README; for Linux a folder with the native program, a 64-bit x86 ELF
executable, the headless runner that checks replays, and its README; for the browser exactly the page's files, the
module inside its script. (The Debian package has test_deb.py, the same
bytes from every build test_reproducible.py.)"""

import base64
import json
import re
import struct
import subprocess
import tarfile
import zipfile

import pytest

from conftest import REPO_ROOT, TEST_HOOKS, VERSION

IMAGE_FILE_MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
IMAGE_FILE_EXECUTABLE_IMAGE = 0x0002
IMAGE_FILE_DLL = 0x2000


@pytest.fixture(scope="module")
def package(built):
    return built["zip"]


@pytest.fixture(scope="module")
def linux_package(built):
    return built["tar"]


@pytest.fixture(scope="module")
def web_package(built):
    return built["web"]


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


LINUX_DIR = "kravolt-%s" % VERSION


def test_linux_package_holds_the_program_and_its_readme_in_one_folder(linux_package):
    assert linux_package.name == "kravolt-%s-linux-x86_64.tar.gz" % VERSION
    with tarfile.open(linux_package, "r:gz") as t:
        members = {m.name: m for m in t.getmembers()}
    assert sorted(members) == [LINUX_DIR, LINUX_DIR + "/README.txt", LINUX_DIR + "/kravolt",
                               LINUX_DIR + "/kravolt-sim"]
    for name in ("kravolt", "kravolt-sim"):
        program = members[LINUX_DIR + "/" + name]
        assert program.isfile() and program.mode & 0o111 == 0o111, name
    assert members[LINUX_DIR].isdir() and members[LINUX_DIR].mode == 0o755
    assert members[LINUX_DIR + "/README.txt"].isfile()
    assert all(m.uid == 0 and m.gid == 0 for m in members.values())


def test_linux_program_is_a_64_bit_x86_elf_executable_needing_sdl2(linux_package):
    with tarfile.open(linux_package, "r:gz") as t:
        exe = t.extractfile(LINUX_DIR + "/kravolt").read()
    assert exe[:4] == b"\x7fELF"
    assert exe[4] == 2  # 64-bit
    assert exe[5] == 1  # little-endian
    (machine,) = struct.unpack_from("<H", exe, 18)
    assert machine == 0x3E  # x86-64
    (kind,) = struct.unpack_from("<H", exe, 16)
    assert kind in (2, 3)  # executable, or position-independent
    assert b"libSDL2-2.0.so.0" in exe
    assert b".debug_info" not in exe  # stripped


def test_linux_runner_plays_a_game_to_its_golden_state_lines(linux_package, tmp_path):
    """The runner the folder holds, as a player runs it from there: stripped
    and built for release, its every state line of a recorded game is the
    one the project's own build gives."""
    with tarfile.open(linux_package, "r:gz") as t:
        exe = t.extractfile(LINUX_DIR + "/kravolt-sim").read()
    assert exe[:4] == b"\x7fELF" and b".debug_info" not in exe
    assert b"libSDL2" not in exe  # no window library: it runs where no display is
    sim = tmp_path / "kravolt-sim"
    sim.write_bytes(exe)
    sim.chmod(0o755)
    golden = REPO_ROOT / "tools" / "bench" / "trace_golden.py"
    result = subprocess.run(["/usr/bin/python3", str(golden), "--sim", str(sim), "default",
                             "narrow-small"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, timeout=600)
    assert result.returncode == 0, result.stdout


def shipped_program(package, kind, name):
    if kind == "windows":
        return read_member(package["zip"], name)
    with tarfile.open(package["tar"], "r:gz") as t:
        return t.extractfile(LINUX_DIR + "/" + name).read()


@pytest.mark.parametrize("kind, name", [("windows", "kravolt.exe"), ("linux", "kravolt"),
                                        ("linux", "kravolt-sim")])
def test_shipped_program_holds_no_test_hook(built, kind, name):
    program = shipped_program(built, kind, name)
    assert [hook for hook in TEST_HOOKS if hook in program] == []


def test_linux_readme_is_the_native_guide(linux_package):
    with tarfile.open(linux_package, "r:gz") as t:
        text = t.extractfile(LINUX_DIR + "/README.txt").read()
    assert text == (REPO_ROOT / "docs" / "player-readme-linux.txt").read_bytes()
    for line in (b"Left arrow", b"Space", b"Tab", b"Esc", b"Ctrl+N", b"Ctrl+H", b"F1 ... F12",
                 b"$XDG_CONFIG_HOME/kravolt/kravolt.ini", b"~/.config/kravolt/kravolt.ini",
                 b"[Palette]", b"[Keys]", b"FieldSize", b"DrawDelay", b"HiScore",
                 b"kravolt-sim --replay"):
        assert line in text


WEB_FILES = ["icon_game_192.png", "icon_game_512.png", "index.html", "kravolt.js",
             "kravolt.webmanifest", "offline.js", "service-worker.js"]


def test_web_package_holds_exactly_the_page(web_package):
    assert web_package.name == "kravolt-%s-web.zip" % VERSION
    with zipfile.ZipFile(web_package) as z:
        assert z.testzip() is None
        assert sorted(z.namelist()) == WEB_FILES


def test_web_page_loads_its_scripts_by_relative_names_and_needs_no_wasm_beside_it(web_package):
    page = read_member(web_package, "index.html").decode()
    assert '<script src="offline.js"></script>' in page
    assert '<script src="kravolt.js"></script>' in page
    assert '<canvas id="canvas"' in page
    script = read_member(web_package, "kravolt.js").decode("latin1")
    assert "kravolt.wasm" not in script
    module = re.search(r"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)", script)
    assert module, "no WebAssembly module inside kravolt.js"
    assert base64.b64decode(module.group(1))[:8] == b"\0asm\x01\0\0\0"


def test_web_manifest_names_the_page_and_its_icons_at_their_sizes(web_package):
    manifest = json.loads(read_member(web_package, "kravolt.webmanifest"))
    assert manifest["name"] == "Kravolt" and manifest["start_url"] == "./"
    for icon in manifest["icons"]:
        png = read_member(web_package, icon["src"])
        assert png == (REPO_ROOT / "resources" / "generated" / icon["src"]).read_bytes()
        width, height = struct.unpack(">II", png[16:24])
        assert icon["sizes"] == "%dx%d" % (width, height)
    assert sorted(icon["sizes"] for icon in manifest["icons"]) == ["192x192", "512x512"]


def test_web_worker_keeps_the_release_under_its_version(web_package):
    worker = read_member(web_package, "service-worker.js").decode()
    assert "const CACHE = 'kravolt-%s';" % VERSION in worker
