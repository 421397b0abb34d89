// Settings text conversions.
#include "app/settings_text.h"

#include "core/motion.h"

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
    const int64_t limit = negative ? (int64_t)INT32_MAX + 1 : INT32_MAX;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit;
        i++;
    }
    return (int32_t)(negative ? -value : value);
}

int32_t FieldSizeFromNumber(int32_t v)
{
    int64_t c = (12 - (int64_t)v) * 1024;
    if (c < FIELD_SIZE_MIN)
        return FIELD_SIZE_MIN;
    if (c > FIELD_SIZE_MAX)
        return FIELD_SIZE_MAX;
    return (int32_t)c;
}
