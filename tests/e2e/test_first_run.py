"""The licence notice of the first run and the flag that remembers it."""

import time

from waiting import STATE_WAIT, wait_until


def license_read(prefix):
    found = prefix.setting("LicenseRead")
    if found is None:
        return None
    kind, data = found
    return data if kind == "REG_DWORD" else ("wrong type", kind, data)


def test_notice_on_first_run_only(first_run_game, prefix, cells):
    game = first_run_game
    assert license_read(prefix) is None
    game.start()
    main = game.wait_main_window()

    notice = game.wait_owned(timeout=STATE_WAIT)
    assert notice.cls == "#32770", "the notice is not a message box"
    assert any(c.cls.lower() == "button" for c in notice.controls)
    text = notice.control(0xFFFF)
    assert text is not None and text.text.strip(), "the notice has no text"
    # the game window is up and playing behind it
    main = game.main_window()
    assert main.visible
    game.wait_status(cells, level=1, size=0, name="behind-notice")
    assert license_read(prefix) != 1, "the flag is stored before the notice was read"

    game.key("Return", window=notice)
    wait_until(lambda: not game.owned_windows(), STATE_WAIT, "the notice to close")
    wait_until(lambda: license_read(prefix) == 1, STATE_WAIT, "LicenseRead = 1 as REG_DWORD")
    assert game.close() == 0
    assert license_read(prefix) == 1
    assert prefix.user_values() == []

    game.start_playing(cells)
    end = time.monotonic() + 4
    while time.monotonic() < end:
        assert game.owned_windows() == [], "the notice came back on the second run"
        time.sleep(0.25)
    assert game.close() == 0
