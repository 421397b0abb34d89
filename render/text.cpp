// Vector text.
#include "render/text.h"

// Meets the text calls with empty bodies, so they draw nothing.
void ShowText(const char*, uint8_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ShowGameOver(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ShowAward(const char*) {}
void UpdateGlyphs(FieldDC) {}
