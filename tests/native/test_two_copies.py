"""Two copies of the native program on one settings file: the one closed
last does not lose the other's better high score."""

from native_harness import LONG, STARTUP, wait_until


def test_the_copy_closed_last_keeps_the_other_copys_higher_score(game, another_copy):
    # A starts with a high score of 100 ...
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:100\n")
    first = game.start()
    first.wait_line(lambda line: line["highScore"] == 100, STARTUP, "A's first frame")
    # ... and by the time B starts, a better score has been saved meanwhile
    # (a game played in yet another copy), which B starts from.
    game.write_ini("[Kravolt]\nLicenseRead=dword:1\nHiScore=dword:5000\n")
    second = another_copy(first).start()
    second.wait_line(lambda line: line["highScore"] == 5000, STARTUP, "B's first frame")
    # A plays on at a larger size: its own values still count at its close.
    first.type("+")
    wait_until(lambda: first.last_line()["fieldSize"] == 11264, LONG, "A's larger objects")

    assert second.close() == 0
    assert first.read_ini()["Kravolt"]["HiScore"] == "dword:5000"
    assert first.last_line()["highScore"] == 100
    # A, closed last, had the lower score: the file keeps B's.
    assert first.close() == 0
    ini = first.read_ini()["Kravolt"]
    assert ini["HiScore"] == "dword:5000"
    assert ini["FieldSize"] == "1"
    assert ini["LicenseRead"] == "dword:1"
