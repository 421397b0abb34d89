// Settings text conversions.
#include "app/settings_text.h"

#include <stdio.h>

#include "core/motion.h"

// Converts settings text to numbers, field sizes and colours, and numbers back to text.
// ColorFromText cuts its text at the terminator, finds the commas and hands each component to
// DecimalFromText, which stops at the next comma as a non-digit. The functions share no state.
static bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int32_t DecimalFromText(const char* text, size_t length)
{
    size_t i = 0;
    while (i < length && IsSpace(text[i]))
        i++;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        i++;
    }
    int64_t value = 0;
    // The negative side reaches one further, so "-2147483648" converts exactly.
    const int64_t limit = negative ? (int64_t)INT32_MAX + 1 : INT32_MAX;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // Clamping after every digit keeps value at or below 2^31, so the next multiplication by
        // 10 fits 64 bits however many digits follow.
        if (value > limit)
            value = limit;
        i++;
    }
    return (int32_t)(negative ? -value : value);
}

int32_t FieldSizeFromNumber(int32_t v)
{
    // Computed in 64 bits, since 12 minus a large negative v overflows 32; a v of 9 gives 3072,
    // which is raised to 4096.
    int64_t c = (12 - (int64_t)v) * 1024;
    if (c < FIELD_SIZE_MIN)
        return FIELD_SIZE_MIN;
    if (c > FIELD_SIZE_MAX)
        return FIELD_SIZE_MAX;
    return (int32_t)c;
}

int32_t FieldSizeToNumber(int32_t size)
{
    return (FIELD_SIZE_NORMAL - size) / FIELD_SIZE_STEP;
}

size_t BoundedTextLength(const char* text, size_t limit)
{
    size_t n = 0;
    while (n < limit && text[n] != '\0')
        n++;
    return n;
}

// Only the low byte of each number is kept, so "256" is 0 and "-1" is 255.
static uint8_t LowByte(int32_t v)
{
    return (uint8_t)((uint32_t)v & 0xFF);
}

// The first comma at or after from: true, with *next just past it.
static bool FindComma(const char* text, size_t from, size_t length, size_t* next)
{
    for (size_t i = from; i < length; i++) {
        if (text[i] == ',') {
            *next = i + 1;
            return true;
        }
    }
    return false;
}

Rgb ColorFromText(const char* text, size_t length)
{
    length = BoundedTextLength(text, length);
    int32_t red = DecimalFromText(text, length);
    int32_t green = 255;
    int32_t blue = 255;
    size_t g, b;
    if (FindComma(text, 0, length, &g)) {
        green = DecimalFromText(text + g, length - g);
        // "10,20" has no second comma, so blue stays 255; "10,,5" gives green 0 and blue 5.
        if (FindComma(text, g, length, &b))
            blue = DecimalFromText(text + b, length - b);
    }
    return Rgb{LowByte(red), LowByte(green), LowByte(blue)};
}

size_t FormatDecimal(int32_t value, char* buffer, size_t size)
{
    int n = snprintf(buffer, size, "%d", (int)value);
    if (n < 0)
        n = 0;
    // snprintf returns the length the full text needs, so a cut result is counted as written:
    // 12345 into 4 bytes gives 3.
    if ((size_t)n >= size)
        n = size > 0 ? (int)(size - 1) : 0;
    return (size_t)n;
}
