// Fuzz target: the settings text conversions on arbitrary bytes of any
// length, none of them terminated.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "app/settings_text.h"
#include "core/motion.h"
#include "tools/fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = (const char*)data;

    int32_t v = DecimalFromText(text, size);
    // Only the bytes up to a terminator count, whatever follows it.
    size_t length = BoundedTextLength(text, size);
    REQUIRE(length <= size);
    REQUIRE(length == size || text[length] == '\0');
    REQUIRE(DecimalFromText(text, length) == v);

    int32_t field = FieldSizeFromNumber(v);
    REQUIRE(field >= FIELD_SIZE_MIN && field <= FIELD_SIZE_MAX);
    REQUIRE(field % FIELD_SIZE_STEP == 0);
    int32_t stored = FieldSizeToNumber(field);
    REQUIRE(stored >= -8 && stored <= 8);
    REQUIRE(FieldSizeFromNumber(stored) == field);

    // The number printed and read back is the number.
    char printed[12];
    size_t n = FormatDecimal(v, printed, sizeof printed);
    REQUIRE(n < sizeof printed && printed[n] == '\0');
    REQUIRE(DecimalFromText(printed, n) == v);

    // Red is the low byte of the leading number; green and blue come after
    // their commas, else stay 255.
    Rgb c = ColorFromText(text, size);
    REQUIRE(c.red == (uint8_t)((uint32_t)v & 0xFF));
    const char* comma = (const char*)memchr(text, ',', length);
    if (!comma) {
        REQUIRE(c.green == 255 && c.blue == 255);
    } else {
        size_t g = (size_t)(comma - text) + 1;
        REQUIRE(c.green == (uint8_t)((uint32_t)DecimalFromText(text + g, length - g) & 0xFF));
        if (!memchr(text + g, ',', length - g))
            REQUIRE(c.blue == 255);
    }
    return 0;
}
