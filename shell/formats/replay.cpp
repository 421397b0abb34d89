// Replay files: the heading's reader and writer around the key script.
#include "shell/formats/replay.h"

#include <stdarg.h>
#include <string.h>

#include "app/settings_text.h"

static const char HEADING_START[] = "kravolt replay:";
static const char HEADING_FORM[] =
    "# kravolt replay: --seed N --frames N --width W --height H --field V --draw-delay MS "
    "--hiscore N";

// A row's index is also its slot in seen and values in ReadHeading, which copies values to the
// fields by number. A change of order here must be made there too.
const OptionValueRule replayOptionRules[REPLAY_OPTION_COUNT] = {
    {"--seed", VALUE_UNSIGNED, 0, UINT32_MAX},
    {"--frames", VALUE_UNSIGNED, 0, UINT32_MAX},
    {"--width", VALUE_SIGNED, 1, 32767},
    {"--height", VALUE_SIGNED, 1, 32767},
    {"--field", VALUE_ANY_INTEGER, INT32_MIN, INT32_MAX},
    {"--draw-delay", VALUE_SIGNED, INT32_MIN, INT32_MAX},
    {"--hiscore", VALUE_SIGNED, INT32_MIN, INT32_MAX},
};

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Digits only, within 0..max (max below 2^60); no overflow however long.
static bool ReadDigits(const char* text, size_t length, uint64_t max, uint64_t* value)
{
    // Without this an empty text would read as 0.
    if (length == 0)
        return false;
    uint64_t v = 0;
    for (size_t i = 0; i < length; i++) {
        if (!IsDigit(text[i]))
            return false;
        v = v * 10 + (uint64_t)(text[i] - '0');
        // Checking after each digit keeps v at or below max before the next step, and a number
        // below 2^60 times ten plus nine still fits in 64 bits.
        if (v > max)
            return false;
    }
    *value = v;
    return true;
}

// Writes value only on success. The caller must pass a text cut to the value alone, since a blank
// anywhere in it is refused.
bool ReadOptionValue(const OptionValueRule& rule, const char* text, size_t length,
                     int64_t* value)
{
    bool sign = length > 0 && (text[0] == '-' || text[0] == '+');
    // The whole text goes to ReadDigits, where a sign fails as no digit, so "+5" is refused.
    // rule.min is not looked at; both unsigned rows have 0.
    if (rule.kind == VALUE_UNSIGNED) {
        uint64_t u;
        if (!ReadDigits(text, length, (uint64_t)rule.max, &u))
            return false;
        *value = (int64_t)u;
        return true;
    }
    const char* digits = sign ? text + 1 : text;
    size_t count = sign ? length - 1 : length;
    // Only the form is checked here, with at least one digit after the sign; rule.min and rule.max
    // play no part.
    if (rule.kind == VALUE_ANY_INTEGER) {
        for (size_t i = 0; i < count; i++) {
            if (!IsDigit(digits[i]))
                return false;
        }
        if (count == 0)
            return false;
        *value = DecimalFromText(text, length);
        return true;
    }
    bool negative = sign && text[0] == '-';
    // The bound on the digits depends on the sign: for --hiscore "-2147483648" may reach
    // 2147483648, while without the minus the digits end at 2147483647.
    uint64_t limit = negative ? (rule.min < 0 ? (uint64_t)(-rule.min) : 0)
                              : (rule.max > 0 ? (uint64_t)rule.max : 0);
    uint64_t u;
    if (!ReadDigits(digits, count, limit, &u))
        return false;
    int64_t v = negative ? -(int64_t)u : (int64_t)u;
    // Needed for a range that does not include 0: "0" for --width is within the digit bound of
    // 32767 but below the minimum of 1.
    if (v < rule.min || v > rule.max)
        return false;
    *value = v;
    return true;
}

// With every number at its longest, the seven options take 161 characters, --rules 19 and --ticket
// 74: 254 plus the terminator, within the 256 of REPLAY_HEADING_SIZE. A new option needs that size
// raised.
void FormatReplayHeading(const ReplayOptions& o, char out[REPLAY_HEADING_SIZE])
{
    int used = snprintf(out, REPLAY_HEADING_SIZE,
                        "%s --seed %u --frames %u --width %d --height %d --field %d "
                        "--draw-delay %d --hiscore %d",
                        HEADING_START, (unsigned)o.seed, (unsigned)o.frames, (int)o.width,
                        (int)o.height, (int)o.field, (int)o.drawDelay, (int)o.hiscore);
    size_t at = used > 0 ? (size_t)used : 0;
    // at is where the terminator stands, so each addition overwrites it and carries on the same
    // line.
    if (o.ticket[0] || o.rules != RULES_VERSION)
        at += (size_t)snprintf(out + at, REPLAY_HEADING_SIZE - at, " --rules %u", (unsigned)o.rules);
    if (o.ticket[0])
        snprintf(out + at, REPLAY_HEADING_SIZE - at, " --ticket %.*s", (int)REPLAY_TICKET_MAX,
                 o.ticket);
}

bool WriteReplay(FILE* out, const ReplayOptions& options, const KeyScript& script)
{
    char heading[REPLAY_HEADING_SIZE];
    FormatReplayHeading(options, heading);
    return WriteKeyScript(out, script, heading);
}

size_t FormatReplay(char* out, size_t size, const ReplayOptions& options,
                    const KeyScript& script)
{
    char heading[REPLAY_HEADING_SIZE];
    FormatReplayHeading(options, heading);
    return FormatKeyScript(out, size, script, heading);
}

#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
static bool Refuse(char* error, size_t errorSize, const char* format, ...)
{
    if (errorSize == 0)
        return false;
    int used = snprintf(error, errorSize, "replay line 1: ");
    if (used < 0 || (size_t)used >= errorSize)
        return false;
    va_list args;
    va_start(args, format);
    vsnprintf(error + used, errorSize - (size_t)used, format, args);
    va_end(args);
    return false;
}

static bool IsTicketChar(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// The value of --rules or --ticket at s[0..n) into o.
static bool ReadProof(bool ticket, const char* s, size_t n, ReplayOptions* o, char* error,
                      size_t errorSize)
{
    // The value has no terminator, so messages print this copy, which shows at most 32 of its
    // characters.
    char q[80];
    QuoteText(s, n, q, sizeof q);
    if (ticket) {
        // The length is settled before the copy: 64 characters and the terminator just fill
        // ticket's 65 bytes.
        bool ok = n <= REPLAY_TICKET_MAX;
        for (size_t i = 0; ok && i < n; i++)
            ok = IsTicketChar(s[i]);
        if (!ok)
            return Refuse(error, errorSize,
                          "--ticket: '%s' is not letters, digits and '-', at most %u", q,
                          (unsigned)REPLAY_TICKET_MAX);
        memcpy(o->ticket, s, n);
        o->ticket[n] = '\0';
        return true;
    }
    uint64_t rules;
    if (!ReadDigits(s, n, UINT32_MAX, &rules))
        return Refuse(error, errorSize, "--rules: '%s' is not an integer in 0..%u", q,
                      (unsigned)UINT32_MAX);
    // A well-formed number of another version gets its own reason, apart from text that is no
    // number.
    if (rules != RULES_VERSION)
        return Refuse(error, errorSize, "rules version %u is not played here", (unsigned)rules);
    o->rules = (uint32_t)rules;
    return true;
}

// The heading line s[0..n): "#", blanks, "kravolt replay:", then the seven
// options with their values, and --rules and --ticket when there, each
// once, in any order.
static bool ReadHeading(const char* s, size_t n, ReplayOptions* o, char* error,
                        size_t errorSize)
{
    size_t i = 0;
    const size_t startLength = sizeof HEADING_START - 1;
    // n > 0 is tested first so that s[0] exists. It also keeps n - i below from wrapping, as i
    // starts at 1 and stops at n.
    bool ok = n > 0 && s[0] == '#';
    for (i = 1; ok && i < n && IsBlank(s[i]); i++) {
    }
    ok = ok && n - i >= startLength && memcmp(s + i, HEADING_START, startLength) == 0;
    if (!ok)
        return Refuse(error, errorSize, "a replay starts with its heading '%s'", HEADING_FORM);
    i += startLength;

    static const char* const proofNames[2] = {"--rules", "--ticket"};
    // The two slots past the table belong to proofNames: 7 is --rules and 8 is --ticket.
    bool seen[REPLAY_OPTION_COUNT + 2] = {};
    int64_t values[REPLAY_OPTION_COUNT] = {};
    // Stands for a heading that leaves these two out, and clears what the caller's options held
    // before.
    o->rules = RULES_VERSION;
    o->ticket[0] = '\0';
    for (;;) {
        while (i < n && IsBlank(s[i]))
            i++;
        if (i == n)
            break;
        size_t nameStart = i;
        while (i < n && !IsBlank(s[i]))
            i++;
        size_t nameLength = i - nameStart;
        int which = -1;
        for (int k = 0; k < REPLAY_OPTION_COUNT + 2; k++) {
            const char* name = k < REPLAY_OPTION_COUNT ? replayOptionRules[k].name
                                                       : proofNames[k - REPLAY_OPTION_COUNT];
            // Lengths are compared first because the name in the line has no terminator.
            if (strlen(name) == nameLength && memcmp(name, s + nameStart, nameLength) == 0)
                which = k;
        }
        char q[40];
        if (which < 0) {
            QuoteText(s + nameStart, nameLength, q, sizeof q);
            return Refuse(error, errorSize, "'%s' is no option of the heading", q);
        }
        const char* name = which < REPLAY_OPTION_COUNT ? replayOptionRules[which].name
                                                       : proofNames[which - REPLAY_OPTION_COUNT];
        if (seen[which])
            return Refuse(error, errorSize, "%s given twice", name);
        seen[which] = true;
        while (i < n && IsBlank(s[i]))
            i++;
        size_t valueStart = i;
        while (i < n && !IsBlank(s[i]))
            i++;
        // Happens only at the end of the line. In "--seed --frames 9" the word "--frames" is taken
        // as the value of --seed and refused as no integer.
        if (i == valueStart)
            return Refuse(error, errorSize, "%s needs a value", name);
        if (which >= REPLAY_OPTION_COUNT) {
            // Past the table only slot 8 is greater than REPLAY_OPTION_COUNT, so the comparison is
            // true for --ticket and false for --rules.
            if (!ReadProof(which > REPLAY_OPTION_COUNT, s + valueStart, i - valueStart, o, error,
                           errorSize))
                return false;
            continue;
        }
        const OptionValueRule& rule = replayOptionRules[which];
        if (!ReadOptionValue(rule, s + valueStart, i - valueStart, &values[which])) {
            QuoteText(s + valueStart, i - valueStart, q, sizeof q);
            if (rule.kind == VALUE_ANY_INTEGER)
                return Refuse(error, errorSize, "%s: '%s' is not an integer", rule.name, q);
            return Refuse(error, errorSize, "%s: '%s' is not an integer in %lld..%lld",
                          rule.name, q, (long long)rule.min, (long long)rule.max);
        }
    }
    // The first missing option in table order is the one named. --rules and --ticket may be
    // missing, so their slots are not looked at.
    for (int k = 0; k < REPLAY_OPTION_COUNT; k++) {
        if (!seen[k])
            return Refuse(error, errorSize, "the heading has no %s", replayOptionRules[k].name);
    }
    // In the rules' order; each value is within its field's range.
    o->seed = (uint32_t)values[0];
    // The numeric fields are set only once the whole heading has passed; rules and ticket are
    // written earlier, even if a later option fails.
    o->frames = (uint32_t)values[1];
    o->width = (int32_t)values[2];
    o->height = (int32_t)values[3];
    o->field = (int32_t)values[4];
    o->drawDelay = (int32_t)values[5];
    o->hiscore = (int32_t)values[6];
    return true;
}

bool ParseReplay(const char* text, size_t length, ReplayOptions* options, KeyScript* script,
                 char* error, size_t errorSize)
{
    if (errorSize > 0)
        error[0] = '\0';
    // memchr is not called for an empty text, whose pointer may be null; ReadHeading then refuses
    // it for want of a '#'.
    const void* newline = length ? memchr(text, '\n', length) : nullptr;
    size_t end = newline ? (size_t)((const char*)newline - text) : length;
    if (end > KEY_SCRIPT_MAX_LINE)
        return Refuse(error, errorSize, "line longer than %u characters",
                      (unsigned)KEY_SCRIPT_MAX_LINE);
    if (!ReadHeading(text, end, options, error, errorSize))
        return false;
    // A heading alone is a full replay, and script is left as it was.
    if (!newline)
        return true;
    // Starts after the newline. If a line fails here, options are already filled and script keeps
    // the items read before it.
    return ParseScriptLines(text + end + 1, length - end - 1, 2, "replay", script, error,
                            errorSize);
}
