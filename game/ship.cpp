// The player's ship: controls, shield, thrust, exhaust and collisions.
#include "game/ship.h"

#include "core/motion.h"
#include "core/muldiv.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/debris.h"
#include "game/shots.h"
#include "game/state.h"
#include "game/transition.h"

int32_t shieldsLeft;
// While this is not 0, HitShip returns before it changes either body.
int32_t shieldFrames;
int32_t fireCooldown;

KeyBindings keyBindings = defaultKeyBindings;

// The life count doubles as the colour index, capped at 3.
static int32_t LivesColor(int32_t lives)
{
    return lives < 3 ? lives : 3;
}

void UpdateShip(FieldDC dc)
{
    // No live ship: every countdown below waits for it.
    if (ship->counter <= 0)
        return;

    if (shieldFrames > 0) {
        shieldFrames -= 1;
        // The key is not polled on the frame the shield runs out, so a held key raises the next
        // one a frame later at the earliest.
        if (shieldFrames == 0)
            ship->color = (uint8_t)LivesColor(ship->counter);
    } else if (SysKeyHeld(keyBindings.shield) && shieldsLeft > 0) {
        shieldsLeft -= 1;
        shieldFrames = 15;
        // Tested after the decrement, so the last shield shows 6.
        ship->color = shieldsLeft > 0 ? 7 : 6;
    }

    UpdateSmartbomb(dc);

    // Angles grow counter-clockwise, so "Clockwise" turns the ship left.
    if (SysKeyHeld(keyBindings.clockwise))
        ship->spin += 8;
    if (SysKeyHeld(keyBindings.ctrClockwise))
        ship->spin -= 8;

    if (SysKeyHeld(keyBindings.thrust))
        ApplyThrust(0);
    if (SysKeyHeld(keyBindings.revThrust))
        ApplyThrust(128);

    // With Fire held, a shot on frame 0 sets 2, frames 1 and 2 count it down, and frame 3 fires
    // again.
    if (fireCooldown != 0) {
        fireCooldown -= 1;
    } else if (SysKeyHeld(keyBindings.fire)) {
        FireShot();
        fireCooldown = 2;  // even when the pool gave no shot
    }

    MoveAndDraw(dc, ship);
    // Halving after the move makes a held turn level off: 8, 12, 14, then 15 each frame. Division
    // truncates, so a released spin reaches 0.
    ship->spin = ship->spin / 2;
}

void ApplyThrust(int32_t offset)
{
    int32_t h = AddHeading(ship->heading, offset);
    AddVelocity(ship, h, 12);

    Entity* s = AllocEntity();
    // An empty pool costs only the exhaust; the ship has already been pushed.
    if (!s)
        return;
    s->x = ship->x;
    s->y = ship->y;
    s->vx = ship->vx;
    s->vy = ship->vy;
    s->spin = 0;
    s->color = 11;
    s->pointCount = 1;
    s->shape[0] = ShapePoint{0, 0};
    s->heading = AddHeading(h, 100 + Random(57));  // roughly out of the back
    s->counter = 12 + Random(7);
    int32_t speedX = 50 + Random(10);
    int32_t speedY = 50 + Random(10);  // each axis has its own speed
    int j = (int)((uint32_t)s->heading & 255);
    s->vx += TrigScale(speedX, cosTable[j]);
    s->vy += TrigScale(speedY, sinTable[j]);
    PushEntity(&debrisList, s);
}

int HitShip(FieldDC dc, Entity* other)
{
    if (shieldFrames != 0)
        return 0;
    if (ship->counter <= 0)
        return 0;

    int32_t m = ship->mass + other->mass;
    int32_t s = ship->spin + other->spin;
    // Both updates need the sum taken before either spin changes.
    other->spin -= MulDivRound(s, ship->mass, m);
    ship->spin -= MulDivRound(s, other->mass, m);

    // Both bodies end near their common velocity, each axis rounded alone.
    int32_t dvx = ship->vx - other->vx;
    int32_t dvy = ship->vy - other->vy;
    // With equal masses, a ship at 40 and a body at 0 both end at 20.
    other->vx += MulDivRound(dvx, ship->mass, m);
    other->vy += MulDivRound(dvy, ship->mass, m);
    ship->vx -= MulDivRound(dvx, other->mass, m);
    ship->vy -= MulDivRound(dvy, other->mass, m);

    ship->counter -= 1;
    if (ship->counter > 0) {
        ship->color = (uint8_t)LivesColor(ship->counter);
        Sparks(ship);
        return 1;
    }
    ship->color = 3;
    Explode(dc, ship);
    // The ship's record is kept with counter 0, which stops UpdateShip and further hits. If a
    // message is already pending, GAME OVER is not shown.
    StartTransition(TRANSITION_GAME_OVER);
    return 0;
}
