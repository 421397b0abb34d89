// Turning settings text into values. Portable: the registry store and the
// headless runner use the same conversions.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The standard decimal conversion of at most length bytes of text (which
// need not be terminated): leading white space, an optional sign, digits up
// to the first non-digit; 0 without leading digits. Saturates at the 32-bit
// limits instead of overflowing.
int32_t DecimalFromText(const char* text, size_t length);

// The FieldSize setting's number v to a field half-height: (12 − v) × 1024,
// held within 4096..20480, whatever v is.
int32_t FieldSizeFromNumber(int32_t v);
