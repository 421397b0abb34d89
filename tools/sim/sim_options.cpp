// The runner's command line: every option, its range and its default.
#include "tools/sim/sim_options.h"

#include <stdio.h>
#include <string.h>

#include "app/settings_text.h"

// Turns the runner's arguments into a SimOptions in one pass from left to right. Each argument is
// matched against a rule table, whose row says how the following value is read and which range it
// must fit, and the row's index then tells Store which field to set. The number readers accept a
// text only as a whole, so trailing characters make it fail. The first problem stops the pass with
// a one-line reason in the caller's buffer, where quoted user text is shortened and made
// printable.
static const char* const usage =
    "usage: kravolt-sim [--seed N] [--frames N] [--width W] [--height H] [--field V] "
    "[--draw-delay MS] [--hiscore N] [--keys FILE] [--random-keys SEED] [--save-keys FILE] "
    "[--trace] [--check]";

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whole text an optional sign (when allowed) and at least one digit,
// nothing else.
static bool IsInteger(const char* text, bool sign)
{
    const char* p = text;
    if (sign && (*p == '-' || *p == '+'))
        p++;
    if (!IsDigit(*p))
        return false;
    while (IsDigit(*p))
        p++;
    return *p == '\0';
}

// Digits only, value within 0..max; no overflow however long the text.
static bool ReadUnsigned(const char* text, uint64_t max, uint64_t* value)
{
    if (!IsInteger(text, false))
        return false;
    uint64_t v = 0;
    for (const char* p = text; *p; p++) {
        // v is at most max before this step, so for the limits used here the product fits 64 bits.
        // With max 32767, "99999" passes 9, 99, 999 and 9999, then fails at 99999.
        v = v * 10 + (uint64_t)(*p - '0');
        if (v > max)
            return false;
    }
    *value = v;
    return true;
}

// Reads the magnitude through ReadUnsigned, then applies the sign and checks the range.
static bool ReadSigned(const char* text, int64_t min, int64_t max, int64_t* value)
{
    if (!IsInteger(text, true))
        return false;
    bool negative = text[0] == '-';
    const char* digits = (text[0] == '-' || text[0] == '+') ? text + 1 : text;
    // The largest magnitude allowed on the sign's side of zero: with min INT32_MIN, "-2147483648"
    // gets the limit 2147483648, one more than a positive number may have. With min 1 a negative
    // text gets 0.
    uint64_t limit = negative ? (min < 0 ? (uint64_t)(-min) : 0) : (max > 0 ? (uint64_t)max : 0);
    uint64_t v;
    if (!ReadUnsigned(digits, limit, &v))
        return false;
    *value = negative ? -(int64_t)v : (int64_t)v;
    // The limit bounds only the magnitude, so "0" for a range of 1..32767 gets this far and is
    // refused here.
    return *value >= min && *value <= max;
}

// Copies at most shown bytes, each one outside printable ASCII as '?'. out must hold shown + 4
// bytes, for the dots and the terminator.
void QuoteArgument(const char* text, size_t shown, char* out)
{
    size_t n = 0;
    for (; text[n] && n < shown; n++) {
        unsigned char c = (unsigned char)text[n];
        out[n] = (c < 0x20 || c >= 0x7F) ? '?' : (char)c;
    }
    // Still on a character only when the text is longer than shown; one of exactly shown bytes
    // gets no dots.
    if (text[n]) {
        memcpy(out + n, "...", 3);
        n += 3;
    }
    out[n] = '\0';
}

enum OptionKind { OPT_UNSIGNED, OPT_SIGNED, OPT_ANY_INTEGER, OPT_PATH, OPT_FLAG };

struct OptionRule {
    const char* name;
    OptionKind kind;
    // Used by the number kinds with a range; OPT_UNSIGNED reads only max, its lower bound being 0.
    int64_t min, max;
};

// A row's position is its case number in Store, so the two must change together.
static const OptionRule optionRules[] = {
    {"--seed", OPT_UNSIGNED, 0, UINT32_MAX},
    {"--frames", OPT_UNSIGNED, 0, UINT32_MAX},
    {"--width", OPT_SIGNED, 1, 32767},
    {"--height", OPT_SIGNED, 1, 32767},
    {"--field", OPT_ANY_INTEGER, 0, 0},
    {"--draw-delay", OPT_SIGNED, INT32_MIN, INT32_MAX},
    {"--hiscore", OPT_SIGNED, INT32_MIN, INT32_MAX},
    {"--keys", OPT_PATH, 0, 0},
    {"--random-keys", OPT_UNSIGNED, 0, UINT32_MAX},
    {"--save-keys", OPT_PATH, 0, 0},
    {"--trace", OPT_FLAG, 0, 0},
    {"--check", OPT_FLAG, 0, 0},
};
const int OPTION_COUNT = (int)(sizeof optionRules / sizeof optionRules[0]);

// Path options keep the pointer itself, so argv's strings must outlive the options.
static void Store(SimOptions* o, int which, int64_t number, const char* text)
{
    switch (which) {
    case 0: o->seed = (uint32_t)number; break;
    case 1: o->frames = (uint32_t)number; break;
    case 2: o->width = (int32_t)number; break;
    case 3: o->height = (int32_t)number; break;
    case 4: o->field = (int32_t)number; break;
    case 5: o->drawDelay = (int32_t)number; break;
    case 6: o->hiscore = number > 0 ? (int32_t)number : 0; break;
    case 7: o->keysPath = text; break;
    // A separate flag, because 0 is a valid seed.
    case 8: o->randomKeys = true; o->randomKeysSeed = (uint32_t)number; break;
    case 9: o->saveKeysPath = text; break;
    case 10: o->trace = true; break;
    case 11: o->check = true; break;
    }
}

// Fields whose options are absent keep the values the caller put there. After a failure, the
// options before the faulty one are already stored.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions* options, char* error,
                     size_t errorSize)
{
    bool seen[OPTION_COUNT] = {};
    for (int a = 1; a < argc; a++) {
        const char* arg = argv[a];
        int which = -1;
        for (int k = 0; k < OPTION_COUNT; k++) {
            if (strcmp(arg, optionRules[k].name) == 0)
                which = k;
        }
        if (which < 0) {
            char quoted[68];
            QuoteArgument(arg, 64, quoted);
            snprintf(error, errorSize, "unknown argument '%s' (%s)", quoted, usage);
            return false;
        }
        const OptionRule& rule = optionRules[which];
        if (seen[which]) {
            snprintf(error, errorSize, "%s given twice", rule.name);
            return false;
        }
        seen[which] = true;
        if (rule.kind == OPT_FLAG) {
            Store(options, which, 0, nullptr);
            continue;
        }
        if (a + 1 >= argc) {
            snprintf(error, errorSize, "%s needs a value", rule.name);
            return false;
        }
        // Taken whatever it looks like, so that "--hiscore -5" works; a word starting with dashes
        // is a value here too.
        const char* value = argv[++a];
        int64_t number = 0;
        bool ok = true;
        switch (rule.kind) {
        case OPT_UNSIGNED: {
            uint64_t u;
            ok = ReadUnsigned(value, (uint64_t)rule.max, &u);
            number = (int64_t)u;
            break;
        }
        case OPT_SIGNED:
            ok = ReadSigned(value, rule.min, rule.max, &number);
            break;
        case OPT_ANY_INTEGER:
            // Any size of number, saturated, as the settings text converts it.
            ok = IsInteger(value, true);
            number = ok ? DecimalFromText(value, strlen(value)) : 0;
            break;
        default:
            ok = value[0] != '\0';
            break;
        }
        if (!ok) {
            char quoted[68];
            QuoteArgument(value, 64, quoted);
            if (rule.kind == OPT_PATH)
                snprintf(error, errorSize, "%s needs a file name", rule.name);
            else if (rule.kind == OPT_ANY_INTEGER)
                snprintf(error, errorSize, "%s: '%s' is not an integer", rule.name, quoted);
            else
                snprintf(error, errorSize, "%s: '%s' is not an integer in %lld..%lld",
                         rule.name, quoted, (long long)rule.min, (long long)rule.max);
            return false;
        }
        Store(options, which, number, value);
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (options->keysPath && options->randomKeys) {
        snprintf(error, errorSize, "--keys and --random-keys cannot be used together");
        return false;
    }
    return true;
}
