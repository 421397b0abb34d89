// The player's shots, their bounding box and the smartbomb.
#include "game/shots.h"

#include "core/hit_test.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/debris.h"
#include "game/ship.h"
#include "game/state.h"
#include "game/transition.h"

// Fires the ship's shots, ages and moves them each frame, and runs the smartbomb's countdown. New
// shots join shotList, and UpdateShots then gathers the positions into shotBox for the targets'
// hit checks. UpdateShip drives both FireShot and UpdateSmartbomb, so they rest while there is no
// live ship.
int32_t bombsLeft;
int32_t bombFrames;

void FireShot()
{
    Entity* s = AllocEntity();
    if (!s)
        return;
    s->x = ship->x;
    s->y = ship->y;
    s->vx = ship->vx;
    s->vy = ship->vy;
    s->mass = 8;
    s->spin = 0;
    s->color = 13;
    s->pointCount = 2;
    s->shape[0] = ShapePoint{128, 50};
    s->shape[1] = ShapePoint{0, 50};
    s->heading = AddHeading(ship->heading, -2 + Random(5));
    int32_t d = Random(8);
    // With d = 3 the shot gets counter 19 and speed 219: 18 updates draw it, and the one that
    // reaches 0 only erases it.
    s->counter = 16 + d;
    int32_t speed = 216 + d;  // a longer-lived shot is also faster
    AddVelocity(s, s->heading, speed);
    PushEntity(&shotList, s);
}

void UpdateShots(FieldDC dc)
{
    if (!shotList.head) {
        // Replaces the last frame's extents, which would otherwise outlive the shots, with a
        // single far-off point.
        shotBox = ShotBox{32767, 32767, 32767, 32767};
        return;
    }
    // Seeded with the first shot's position before it moves.
    shotBox.minX = shotBox.maxX = shotList.head->x;
    shotBox.minY = shotBox.maxY = shotList.head->y;

    Entity* next;
    for (Entity* s = shotList.head; s; s = next) {
        // Read before the shot can be unlinked and freed.
        next = s->next;
        s->counter -= 1;
        if (s->counter <= 0) {
            UnlinkEntity(&shotList, s);
            FreeEntity(s);
        } else if (s->counter == 10) {
            s->color = 12;
        } else if (s->counter == 5) {
            s->color = 8;
        }
        MoveAndDraw(dc, s);

        // An expiring shot still widens the box, at its final position.
        if (s->x < shotBox.minX)
            shotBox.minX = s->x;
        else if (s->x > shotBox.maxX)
            shotBox.maxX = s->x;
        if (s->y < shotBox.minY)
            shotBox.minY = s->y;
        else if (s->y > shotBox.maxY)
            shotBox.maxY = s->y;
    }
}

void SparkAll(EntityList* list)
{
    Entity* next;
    for (Entity* e = list->head; e; e = next) {
        next = e->next;
        if (e->counter != 0)
            Sparks(e);
    }
}

void UpdateSmartbomb(FieldDC dc)
{
    // From 5, four updates spark the enemies (at 4, 3, 2 and 1) and the fifth destroys them; the
    // key is ignored meanwhile. Asteroids are spared throughout.
    if (bombFrames > 0) {
        bombFrames -= 1;
        if (bombFrames > 0) {
            SparkAll(&chaserList);
            SparkAll(&splitterList);
            SparkAll(&gunshipList);
        } else {
            DestroyAll(dc, &chaserList);
            DestroyAll(dc, &splitterList);
            DestroyAll(dc, &gunshipList);
        }
    } else if (bombsLeft != 0 && SysKeyHeld(keyBindings.bomb)) {
        bombsLeft -= 1;
        bombFrames = 5;
    }
}
