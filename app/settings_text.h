// Turning settings text into values and values into text. Portable: the
// registry store and the headless runner use the same conversions.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "render/colors.h"

// The standard decimal conversion of at most length bytes of text (which
// need not be terminated): leading white space, an optional sign, digits up
// to the first non-digit; 0 without leading digits. Saturates at the 32-bit
// limits instead of overflowing.
int32_t DecimalFromText(const char* text, size_t length);

// The FieldSize setting's number v to a field half-height: (12 − v) × 1024,
// held within 4096..20480, whatever v is.
int32_t FieldSizeFromNumber(int32_t v);

// The other way, for saving: (12288 − fieldSize) / 1024, −8..8.
int32_t FieldSizeToNumber(int32_t fieldSize);

// "r,g,b" to a colour. Green and blue are 255 unless their comma is there;
// each component keeps the low 8 bits of its number (256 gives 0, −1 gives
// 255). The text ends at its terminator or after length bytes.
Rgb ColorFromText(const char* text, size_t length);

// The length of text up to its terminator, never more than limit.
size_t BoundedTextLength(const char* text, size_t limit);

// value as "%d" text with its terminator; returns the length without it.
// buffer needs 12 bytes for every value.
size_t FormatDecimal(int32_t value, char* buffer, size_t size);
