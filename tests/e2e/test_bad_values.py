"""Malformed settings: the game still starts and plays with the defaults,
and values that fill the whole 32-byte buffer are read exactly."""

from collections import Counter

import pytest

import pixels
import playing

# case: ([(subkey, name, data, registry type)], what the game shows);
# bytes are stored exactly, without a NUL. What it shows: the playfield
# size, the background colour, whether it is monochrome, the key that fires
# (the other of Space and F must not) and the FieldSize stored at exit; with
# a DrawDelay, that frames run (the title fades) and, for slow frames, that
# the title lives far longer than the 2 s of the default 50 ms.
DEFAULTS = {"size": 0, "background": pixels.BLACK, "mono": False, "fire": "space",
            "slow": False}
CASES = {
    "field size without digits": ([(None, "FieldSize", "abc", "REG_SZ")], {}),
    "empty field size": ([(None, "FieldSize", "", "REG_SZ")], {}),
    "field size longer than 32 bytes": ([(None, "FieldSize", "8" + " " * 40, "REG_SZ")], {}),
    "empty draw delay": ([(None, "DrawDelay", "", "REG_SZ")], {}),
    "colour x,,": ([("Palette", "Black", "x,,", "REG_SZ")], {}),
    "fire binding longer than 32 bytes": ([("Keys", "Fire", "70" + " " * 40, "REG_SZ")], {}),
    "empty fire binding": ([("Keys", "Fire", "", "REG_SZ")], {}),
    # exactly 32 bytes with no terminator: read whole, and nothing beyond
    # them; each differs from its default, so that a value misread or taken
    # as absent shows
    "unterminated 32-byte texts": ([
        (None, "FieldSize", b"0" * 31 + b"3", "REG_BINARY"),
        (None, "DrawDelay", b"0" * 29 + b"200", "REG_BINARY"),
        ("Palette", "Black", b"0,0," + b"0" * 25 + b"128", "REG_BINARY"),
        ("Keys", "Fire", b"0" * 30 + b"70", "REG_BINARY"),
    ], {"size": 3, "background": pixels.DK_BLUE, "fire": "f", "slow": True}),
    # (in black and white the shots cannot be told from the rest)
    "unterminated 32-byte Mono": ([("Palette", "Mono", b"1" + b"0" * 31, "REG_BINARY")],
                                  {"mono": True, "fire": None}),
}


def start_and_check_the_screen(game, cells, expect, draw_delay):
    main = game.start_playing(cells, size=expect["size"])
    game.window_image(main, name="status")
    if draw_delay:
        # 40 frames; first seen only after the status line, so the life
        # measured is shorter than the title's, never longer
        life = playing.title_life(game, timeout=60)
        assert life < 50, "the title did not fade: no frames run"
        if expect["slow"]:
            assert life >= 3.0, "the title lived %.1f s, not about 8 s" % life
    seen = Counter()
    for _ in range(5):
        seen.update(pixels.colours(game.client_image(main)))
    game.save(game.client_image(main), "playfield")
    assert seen.most_common(1)[0][0] == expect["background"], seen.most_common(3)
    if expect["mono"]:
        assert set(seen) <= {pixels.BLACK, pixels.WHITE}, sorted(set(seen))[:8]
    else:
        assert set(seen) - {pixels.BLACK, pixels.WHITE, expect["background"]}, \
            "the game went monochrome"


@pytest.mark.parametrize("case", list(CASES))
def test_bad_values_start_the_game_with_the_defaults(game, prefix, cells, case):
    values, shown = CASES[case]
    expect = dict(DEFAULTS, **shown)
    names = set()
    for subkey, name, data, kind in values:
        prefix.set_setting(name, data, subkey=subkey, kind=kind)
        names.add(name)

    start_and_check_the_screen(game, cells, expect, "DrawDelay" in names)
    if expect["fire"] is not None:
        silent = "f" if expect["fire"] == "space" else "space"
        seen = playing.shots_per_key(game, cells, [silent, expect["fire"]])
        assert seen[expect["fire"]] > 0, "%s does not fire" % expect["fire"]
        assert seen[silent] == 0, "%s fires" % silent
    assert game.close() == 0

    assert prefix.setting("FieldSize") == ("REG_SZ", str(expect["size"]))
    assert prefix.user_values() == []
