// Timed messages between rounds, and clearing whole enemy lists.
#pragma once

#include "core/entity.h"
#include "core/sys.h"

enum TransitionKind {
    TRANSITION_GAME_OVER = 0,
    TRANSITION_GET_READY = 1,
    TRANSITION_LEVEL = 2,
    TRANSITION_RESTART = 3,
    TRANSITION_RESIZE = 4,
};

// Refused while another message is pending.
void StartTransition(int kind);

// Every destroyer of an enemy calls this: counts it off and announces the
// level end when it was the last.
void CountOffEnemy();

// The end of every enemy destroyed: counted off, exploded, unlinked and
// freed. e's counter must already be 0 or less.
void DestroyEnemy(FieldDC dc, EntityList* list, Entity* e);

// Explodes, unlinks and frees every member, counting each off; no points.
void DestroyAll(FieldDC dc, EntityList* list);
