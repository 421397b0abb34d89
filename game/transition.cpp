// Timed messages between rounds, the level-end rule and clearing enemy lists.
#include "game/transition.h"

#include <stdio.h>

#include "core/motion.h"
#include "core/sys.h"
#include "game/debris.h"
#include "game/state.h"
#include "game/text.h"

int32_t transitionPending;

// Letter sizes follow the field size at the moment the message appears.
static void ShowMessage(int kind)
{
    int32_t f = fieldSize / 1024;
    char text[32];
    switch (kind) {
    case TRANSITION_GAME_OVER:
        ShowGameOver(0, 0, 0, 0, f * 50);
        break;
    case TRANSITION_GET_READY:
        ShowText("GET READY", 9, 0, 0, 0, 0, f * 38);
        break;
    case TRANSITION_LEVEL:
    case TRANSITION_RESTART:
        snprintf(text, sizeof text, "LEVEL %u", (unsigned)(level + 1));
        ShowText(text, 9, 0, 0, 0, 0, f * 38);
        break;
    case TRANSITION_RESIZE:
        snprintf(text, sizeof text, "SIZE %i", (int)((12288 - fieldSize) / 1024));
        ShowText(text, 2, 0, 0, 0, 0, f * 50);
        break;
    }
}

void StartTransition(int kind)
{
    // A pending message absorbs every later request, whatever its kind.
    if (transitionPending == 1)
        return;
    if (kind == TRANSITION_RESTART || kind == TRANSITION_RESIZE)
        SysStartTimer(TIMER_SHORT_MESSAGE, 2500);
    else
        SysStartTimer(TIMER_LONG_MESSAGE, 4000);
    transitionPending = 1;
    ShowMessage(kind);
}

void CountOffEnemy()
{
    enemyCount -= 1;
    if (enemyCount <= 0)
        StartTransition(TRANSITION_LEVEL);
}

void DestroyAll(FieldDC dc, EntityList* list)
{
    while (Entity* e = list->head) {
        e->counter = 0;
        DestroyEnemy(dc, list, e);
    }
}

void DestroyEnemy(FieldDC dc, EntityList* list, Entity* e)
{
    CountOffEnemy();
    ExplodeAndFree(dc, list, e);
}
