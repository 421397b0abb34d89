"""Malformed settings: the game still starts and plays with the defaults."""

import time

import pytest

import kravolt_e2e as e2e
from kravolt_e2e import expected_cells

# (subkey, name, data, registry type); bytes are stored exactly, without a NUL
CASES = {
    "field size without digits": [(None, "FieldSize", "abc", "REG_SZ")],
    "empty field size": [(None, "FieldSize", "", "REG_SZ")],
    "field size longer than 32 bytes": [(None, "FieldSize", "8" + " " * 40, "REG_SZ")],
    "empty draw delay": [(None, "DrawDelay", "", "REG_SZ")],
    "colour x,,": [("Palette", "Black", "x,,", "REG_SZ")],
    "fire binding longer than 32 bytes": [("Keys", "Fire", "70" + " " * 40, "REG_SZ")],
    "empty fire binding": [("Keys", "Fire", "", "REG_SZ")],
    # exactly 32 bytes with no terminator: nothing may be read beyond them
    "unterminated 32-byte texts": [
        (None, "FieldSize", b"0" * 32, "REG_BINARY"),
        (None, "DrawDelay", b"0" * 30 + b"50", "REG_BINARY"),
        ("Palette", "Black", b"0,0," + b"0" * 28, "REG_BINARY"),
        ("Palette", "Mono", b"0" * 32, "REG_BINARY"),
        ("Keys", "Fire", b"0" * 30 + b"32", "REG_BINARY"),
    ],
}


@pytest.mark.parametrize("case", list(CASES))
def test_bad_values_start_the_game_with_the_defaults(game, prefix, cells, case):
    names = set()
    for subkey, name, data, kind in CASES[case]:
        prefix.set_setting(name, data, subkey=subkey, kind=kind)
        names.add(name)
    game.start()
    main = game.wait_main_window()
    game.wait_status(cells, expected_cells(), name="status")
    if "DrawDelay" in names:
        life = e2e.title_life(game)
        assert 1.0 <= life <= 5.0, "the title lived %.1f s, not about 2 s" % life

    time.sleep(0.3)
    image = game.client_image(main, name="playfield")
    counts = e2e.colours(image)
    assert counts.most_common(1)[0][0] == e2e.BLACK, counts.most_common(3)
    if "Mono" in names:
        assert set(counts) - {e2e.BLACK, e2e.WHITE}, "the game went monochrome"
    if "Fire" in names:
        seen = e2e.shots_per_key(game, cells, ["space"])
        if seen is not None:  # else an asteroid took the ship: nothing to judge
            assert seen["space"] > 0, "Space does not fire"

    assert game.close() == 0
    found = prefix.setting("FieldSize")
    assert found is not None and (found[1].kind, found[1].data) == ("REG_SZ", "0")
