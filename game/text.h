// Text in the playfield, drawn as drifting stroke-font glyphs.
#pragma once

#include <stdint.h>

#include "core/sys.h"

void ShowText(const char* text, uint8_t color, int32_t x, int32_t y, int32_t vx, int32_t vy,
              int32_t size);
void ShowGameOver(int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t size);
void ShowAward(const char* text);
void UpdateGlyphs(FieldDC dc);
