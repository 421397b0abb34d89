// Game flow: rounds, levels, lives and the restart commands.
#include "game/flow.h"

#include "game/state.h"

int32_t score;
int32_t highScore;
int32_t level;
int32_t enemyCount;
int32_t extraLifeMark;

void BeginRound() {}
void MessageTimerExpired(int) {}
void ResetRound(int) {}
void NewGame() {}
void RestartAtLevel(int32_t) {}
void ResizeField() {}
void CheckExtraLife() {}
void AwardExtraLife() {}
