"""The committed pictures are what the art makes, and the compiled resource
script holds every string, picture, dialog and manifest the program loads."""

import importlib.util
import io
import os
import re
import shutil
import struct
import subprocess

import pytest
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RESOURCES = os.path.join(ROOT, "resources")
GENERATED = os.path.join(RESOURCES, "generated")
RC_FILE = os.path.join(RESOURCES, "kravolt.rc")
WINDRES = shutil.which("i686-w64-mingw32-windres")


def load_tool():
    spec = importlib.util.spec_from_file_location(
        "make_resources", os.path.join(ROOT, "tools", "make_resources.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


tool = load_tool()


def resource_ids():
    ids = {}
    with open(os.path.join(RESOURCES, "resource.h")) as f:
        for name, value in re.findall(r"^#define (\w+) (\w+)", f.read(), re.M):
            ids[name] = int(value) if value.isdigit() else ids[value]
    return ids


# ---- The committed files are the script's output ---------------------------

def test_committed_pictures_are_exactly_what_the_art_makes(tmp_path):
    written = tool.make_all(str(tmp_path))
    assert sorted(os.listdir(tmp_path)) == sorted(written)
    assert sorted(os.listdir(GENERATED)) == sorted(written), \
        "resources/generated holds stale or missing files: run tools/make_resources.py"
    for name in written:
        with open(os.path.join(tmp_path, name), "rb") as made, \
                open(os.path.join(GENERATED, name), "rb") as committed:
            assert made.read() == committed.read(), \
                "%s differs from its art: run tools/make_resources.py" % name


def test_two_runs_write_the_same_bytes(tmp_path):
    first, second = tmp_path / "a", tmp_path / "b"
    names = tool.make_all(str(first))
    assert tool.make_all(str(second)) == names
    for name in names:
        assert (first / name).read_bytes() == (second / name).read_bytes()


# ---- The art format rejects what it cannot draw faithfully -----------------

LEGEND = {"K": (0, 0, 0), "W": (255, 255, 255), ".": (192, 192, 192)}


@pytest.mark.parametrize("text, complaint", [
    ("bitmap 50\nimage 2x2 16\nK.\nK\n", "row of 1 pixels"),
    ("bitmap 50\nimage 2x2 16\nK.\n", "the file ends first"),
    ("bitmap 50\nimage 2x2 16\nK.\nKX\n", None),  # X is in no legend
    ("bitmap 50\nimage 2x1 mono\nK.\n", None),     # grey in a two-colour image
    ("bitmap 50\nimage 2x1 16\n_K\n", None),       # transparency without alpha
    ("image 2x1 16\nKK\n", "no 'bitmap' or 'icon' line"),
    ("bitmap 50\n", "no image"),
    ("bitmap 50\nimage 1x1 16\nK\nimage 1x1 16\nK\n", "exactly one image"),
    ("bitmap 50\ncolor K 1 2 3\nimage 1x1 16\nK\n", "already in the legend"),
    ("bitmap 50\ncolor Q 1 2 300\nimage 1x1 16\nQ\n", "0..255"),
    ("icon 10 gif\nimage 1x1 16\nK\n", "png or bmp"),
    ("icon 10 bmp\nimage 16x1 16\n" + "K" * 16 + "\n", "multiple of 32"),
    ("icon 10 png\nimage 1x1 rgba\nK\nimage 1x1 rgb\nW\n", "same size"),
    ("bitmap 50\nsparkle\n", "unknown line"),
    ("bitmap 50\npng 32\nimage 1x1 16\nK\n", "only an icon"),
    ("icon 10 png\npng\nimage 1x1 rgba\nK\n", "expected 'png <size> ...'"),
    ("icon 10 png\npng 0\nimage 1x1 rgba\nK\n", "expected 'png <size> ...'"),
    ("icon 10 png\npng 4x4\nimage 1x1 rgba\nK\n", "expected 'png <size> ...'"),
    ("icon 10 png\npng 4 8 4\nimage 1x1 rgba\nK\n", "given twice"),
    ("icon 10 png\npng 6\nimage 4x4 rgba\n" + "KKKK\n" * 4, "divides 6"),
    ("icon 10 png\npng 8\nimage 2x1 rgba\nKK\n", "divides 8"),  # no square picture
])
def test_bad_art_is_refused(text, complaint):
    with pytest.raises(tool.ArtError) as failure:
        pic = tool.parse_picture("bad", text, LEGEND)
        tool.encode_picture(pic, LEGEND)
        tool.encode_pngs(pic, LEGEND)
    if complaint:
        assert complaint in str(failure.value)


def test_art_pixels_come_out_in_their_legend_colours():
    pic = tool.parse_picture(
        "probe", "bitmap 50\ncolor Q 10 20 30\nimage 3x2 rgb\nKWQ\n.QK\n", LEGEND)
    _, data = tool.encode_picture(pic, LEGEND)
    with Image.open(io.BytesIO(data)) as im:
        assert im.format == "BMP"
        rgb = im.convert("RGB")
        assert [rgb.getpixel((x, y)) for y in range(2) for x in range(3)] == [
            (0, 0, 0), (255, 255, 255), (10, 20, 30),
            (192, 192, 192), (10, 20, 30), (0, 0, 0)]


# ---- Every picture is where the program looks for it -----------------------

def rc_picture_lines():
    """(id name, kind, file name) of every ICON and BITMAP line."""
    with open(RC_FILE) as f:
        return re.findall(r'^(\w+)\s+(ICON|BITMAP)\s+"generated/([\w.]+)"', f.read(), re.M)


def test_the_script_names_every_picture_under_the_id_its_art_declares():
    ids = resource_ids()
    _, pictures = tool.load_all()
    declared = {}
    for pic in pictures:
        ext = ".bmp" if pic.kind == "bitmap" else ".ico"
        declared[pic.name + ext] = (pic.resource_id, pic.kind)
    named = {}
    for id_name, kind, file_name in rc_picture_lines():
        named[file_name] = (ids[id_name], kind.lower())
    assert named == declared


def test_cells_and_caption_pictures_have_their_sizes():
    ids = resource_ids()
    by_id = {ids[id_name]: file_name for id_name, _, file_name in rc_picture_lines()}
    expected = {cell: (16, 16) for cell in range(50, 70)}
    expected.update({80: (16, 16), 90: (54, 18), 91: (54, 18)})
    for bitmap_id, size in expected.items():
        with Image.open(os.path.join(GENERATED, by_id[bitmap_id])) as im:
            assert im.size == size, bitmap_id


def icon_directory(path):
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    assert (reserved, kind) == (0, 1)
    entries = []
    for n in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack("<BBBBHHII", data[6 + 16 * n:22 + 16 * n])
        assert offset + size <= len(data)
        entries.append((w or 256, h or 256, bits, data[offset:offset + size]))
    return entries


def test_the_class_icon_has_a_large_and_a_small_picture():
    entries = icon_directory(os.path.join(GENERATED, "icon_game.ico"))
    assert sorted((w, h) for w, h, _, _ in entries) == [(16, 16), (32, 32)]


def rgba_pixels(im):
    rgba = im.convert("RGBA")
    return [[rgba.getpixel((x, y)) for x in range(im.size[0])] for y in range(im.size[1])]


# The desktop's hicolor sizes and the page's two.
@pytest.mark.parametrize("size, source, factor", [
    (16, 16, 1), (32, 32, 1), (48, 16, 3), (64, 32, 2), (128, 32, 4),
    (192, 32, 6), (256, 32, 8), (512, 32, 16)])
def test_the_game_icon_png_is_its_art_in_whole_blocks(size, source, factor):
    with Image.open(os.path.join(GENERATED, "icon_game.ico")) as ico:
        ico.size = (source, source)
        art = rgba_pixels(ico)
    with Image.open(os.path.join(GENERATED, "icon_game_%d.png" % size)) as im:
        assert im.format == "PNG" and im.size == (size, size)
        big = rgba_pixels(im)
    assert big == [[art[y // factor][x // factor] for x in range(size)] for y in range(size)]


def test_png_copies_take_the_largest_picture_that_fits_and_keep_their_order():
    pic = tool.parse_picture("probe", "icon 10 png\npng 6 4 2\nimage 2x2 rgba\nKW\n_K\n"
                             "image 1x1 rgba\nW\n", LEGEND)
    files = tool.encode_pngs(pic, LEGEND)
    assert [name for name, _ in files] == ["probe_6.png", "probe_4.png", "probe_2.png"]
    black, white, clear = (0, 0, 0, 255), (255, 255, 255, 255), (0, 0, 0, 0)
    with Image.open(io.BytesIO(files[1][1])) as im:
        assert rgba_pixels(im) == [[black] * 2 + [white] * 2] * 2 + [[clear] * 2 + [black] * 2] * 2
    with Image.open(io.BytesIO(files[0][1])) as im:
        assert im.size == (6, 6) and rgba_pixels(im)[5][0] == clear


def test_the_hiding_icon_has_two_mono_and_two_colour_pictures():
    entries = icon_directory(os.path.join(GENERATED, "icon_boss.ico"))
    assert sorted((w, h, bits) for w, h, bits, _ in entries) == [
        (32, 16, 1), (32, 32, 1), (32, 32, 8), (32, 32, 24)]
    for w, h, bits, image in entries:
        header = struct.unpack("<IiiHH", image[:16])
        assert header == (40, w, 2 * h, 1, bits)
        colours = struct.unpack("<I", image[32:36])[0] or (1 << bits if bits <= 8 else 0)
        stride = (w * bits + 31) // 32 * 4
        mask_stride = (w + 31) // 32 * 4
        # Colour bits and the AND mask must both be there in full.
        assert len(image) >= 40 + 4 * colours + h * stride + h * mask_stride


# ---- The compiled script -----------------------------------------------------

def parse_res(data):
    """{(type, name): bytes} of a compiled .res file (numeric ids only)."""
    def read_id(pos):
        if struct.unpack("<H", data[pos:pos + 2])[0] == 0xFFFF:
            return struct.unpack("<H", data[pos + 2:pos + 4])[0], pos + 4
        end = pos
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[pos:end].decode("utf-16-le"), end + 2

    out = {}
    pos = 0
    while pos < len(data):
        data_size, header_size = struct.unpack("<II", data[pos:pos + 8])
        kind, p = read_id(pos + 8)
        name, p = read_id(p)
        body = data[pos + header_size:pos + header_size + data_size]
        if data_size:
            out[(kind, name)] = body
        pos += header_size + data_size
        pos = (pos + 3) & ~3
    return out


@pytest.fixture(scope="module")
def compiled(tmp_path_factory):
    if not WINDRES:
        pytest.fail("the mingw resource compiler i686-w64-mingw32-windres is not installed"
                    " (scripts/install-deps.sh)", pytrace=False)
    res = tmp_path_factory.mktemp("res") / "kravolt.res"
    subprocess.run([WINDRES, "-O", "res", RC_FILE, "-o", str(res)], check=True)
    return parse_res(res.read_bytes())


RT_BITMAP, RT_STRING, RT_DIALOG, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 2, 6, 5, 14, 16, 24


def string_resource(compiled, number):
    block = compiled[(RT_STRING, number // 16 + 1)]
    pos = 0
    for _ in range(number % 16):
        pos += 2 + 2 * struct.unpack("<H", block[pos:pos + 2])[0]
    length = struct.unpack("<H", block[pos:pos + 2])[0]
    return block[pos + 2:pos + 2 + 2 * length].decode("utf-16-le")


@pytest.mark.parametrize("number, text", [
    (100, "Kravolt"), (200, "New Game&!"), (201, "&About...")])
def test_strings(compiled, number, text):
    assert string_resource(compiled, number) == text


def test_every_bitmap_the_program_loads_is_compiled_in(compiled):
    for bitmap_id in list(range(50, 70)) + [80, 90, 91]:
        assert (RT_BITMAP, bitmap_id) in compiled, bitmap_id


def test_icon_groups(compiled):
    def group(number):
        body = compiled[(RT_GROUP_ICON, number)]
        count = struct.unpack("<H", body[4:6])[0]
        entries = [struct.unpack("<BBBBHHIH", body[6 + 14 * n:20 + 14 * n]) for n in range(count)]
        return sorted((w, h) for w, h, *_ in entries)
    assert group(10) == [(16, 16), (32, 32)]
    assert group(20) == [(32, 16), (32, 32), (32, 32), (32, 32)]


WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU = 0x80000000, 0x10000000, 0x00C00000, 0x00080000
WS_CHILD, WS_GROUP, WS_TABSTOP = 0x40000000, 0x00020000, 0x00010000
DS_MODALFRAME, DS_SETFONT = 0x80, 0x40
SS_CENTER, SS_ICON, BS_PUSHBUTTON, BS_DEFPUSHBUTTON = 0x1, 0x3, 0x0, 0x1
BUTTON, STATIC = 0x80, 0x82
TEXT = WS_CHILD | WS_VISIBLE | SS_CENTER | WS_GROUP


def parse_dialog(body):
    def sz_or_ord(pos):
        if body[pos:pos + 2] == b"\xff\xff":
            return struct.unpack("<H", body[pos + 2:pos + 4])[0], pos + 4
        end = pos
        while body[end:end + 2] != b"\0\0":
            end += 2
        return body[pos:end].decode("utf-16-le"), end + 2

    style, ex_style, count, x, y, cx, cy = struct.unpack("<IIHhhhh", body[:18])
    menu, pos = sz_or_ord(18)
    cls, pos = sz_or_ord(pos)
    caption, pos = sz_or_ord(pos)
    points = struct.unpack("<H", body[pos:pos + 2])[0]
    font, pos = sz_or_ord(pos + 2)
    controls = []
    for _ in range(count):
        pos = (pos + 3) & ~3
        c_style, _, cx_, cy_, w, h, ident = struct.unpack("<IIhhhhH", body[pos:pos + 18])
        c_cls, pos = sz_or_ord(pos + 18)
        text, pos = sz_or_ord(pos)
        extra = struct.unpack("<H", body[pos:pos + 2])[0]
        pos += 2 + extra
        controls.append((c_cls, text, ident if ident != 0xFFFF else -1,
                         (cx_, cy_, w, h), c_style))
    return {"style": style, "ex_style": ex_style, "rect": (x, y, cx, cy), "menu": menu,
            "class": cls, "caption": caption, "font": (points, font), "controls": controls}


def test_the_about_box_template(compiled):
    dialog = parse_dialog(compiled[(RT_DIALOG, 500)])
    assert dialog["style"] == (WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                               DS_MODALFRAME | DS_SETFONT)
    assert dialog["ex_style"] == 0
    assert dialog["rect"] == (30, 30, 150, 140)
    assert dialog["menu"] == "" and dialog["class"] == ""
    assert dialog["caption"] == "About"
    assert dialog["font"] == (8, "MS Sans Serif")
    controls = dialog["controls"]
    texts = [c[1] for c in controls[:8]]
    assert texts[0] == "Kravolt" and texts[1] == "The classic game"
    assert texts[5] == "Version 1.95" and texts[7] == ""
    assert all(t for t in texts[:7])  # the credit lines are not empty
    layout = [(c[0], c[2], c[3], c[4]) for c in controls]
    assert layout == [
        (STATIC, -1, (0, 10, 150, 8), TEXT),
        (STATIC, -1, (0, 20, 150, 8), TEXT),
        (STATIC, -1, (0, 30, 150, 8), TEXT),
        (STATIC, -1, (0, 50, 150, 8), TEXT),
        (STATIC, -1, (0, 60, 150, 8), TEXT),
        (STATIC, -1, (0, 75, 150, 8), TEXT),
        (STATIC, -1, (0, 85, 150, 8), TEXT),
        (STATIC, 502, (0, 100, 135, 8), TEXT),
        (STATIC, -1, (10, 10, 0, 0), WS_CHILD | WS_VISIBLE | SS_ICON),
        (BUTTON, 1, (18, 117, 50, 15), WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP),
        (BUTTON, 501, (82, 117, 50, 15), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP),
    ]
    assert controls[8][1] == 10  # the icon control shows icon group 10
    assert [c[1] for c in controls[9:]] == ["Ok!", "&Help"]


def test_the_manifest_asks_for_the_invokers_level(compiled):
    manifest = compiled[(RT_MANIFEST, 1)].decode("utf-8")
    assert re.search(r'requestedExecutionLevel\s+level="asInvoker"', manifest)


def test_the_version_resource_says_1_95(compiled):
    body = compiled[(RT_VERSION, 1)]
    fixed = body.index(struct.pack("<I", 0xFEEF04BD))
    file_ms, file_ls, product_ms, product_ls = struct.unpack("<IIII", body[fixed + 8:fixed + 24])
    assert (file_ms, file_ls) == ((1 << 16) | 95, 0)
    assert (product_ms, product_ls) == ((1 << 16) | 95, 0)
    assert "1.95".encode("utf-16-le") in body
