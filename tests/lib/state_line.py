"""The runner's state line, as every program writes it (kravolt-sim --trace,
the native program's --state-lines, the page's ?state-lines): its keys in
their order, and the fields of its arrays by name."""

# The order the state line's keys come in, which readers may rely on.
STATE_KEYS = [
    "frame", "rng", "score", "highScore", "level", "enemyCount", "transitionPending",
    "ship", "shieldsLeft", "shieldFrames", "bombsLeft", "bombFrames", "fireCooldown",
    "fieldSize", "halfWidth", "halfHeight", "shotBox", "lists", "draws",
]
LIST_KEYS = [
    "free", "shot", "asteroid", "chaser", "splitter", "gunship", "enemyShot", "prize",
    "debris", "glyph",
]
SHIP_FIELDS = ["x", "y", "vx", "vy", "heading", "spin", "counter", "color"]


def ship(state, name):
    """A field of the ship's array by its name."""
    return state["ship"][SHIP_FIELDS.index(name)]


def in_play(state):
    """The ship is in the field and no timed message shows."""
    return ship(state, "counter") > 0 and state["transitionPending"] == 0
