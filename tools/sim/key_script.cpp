// The key script reader and writer.
#include "tools/sim/key_script.h"

#include <stdarg.h>
#include <string.h>

// Indexed by ScriptName, so the order must follow the enum. The reader and the writer share this
// table, which keeps written names readable. A missing entry at the end would be a null pointer,
// which FindName would pass to strlen.
static const char* const nameTexts[NAME_COUNT] = {
    "Shield", "Clockwise", "CtrClockwise", "Thrust", "RevThrust", "Fire", "Bomb",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "+", "-", "n", "NewGame",
};

// The fallback matches no entry in the table, so ParseKeyScript rejects a line written with it.
const char* ScriptNameText(uint8_t name)
{
    return name < NAME_COUNT ? nameTexts[name] : "?";
}

static bool IsBlank(char c)
{
    // Counting '\r' as blank lets lines that end in "\r\n" parse like those ending in "\n".
    return c == ' ' || c == '\t' || c == '\r';
}

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A cursor over one line of the caller's text, which is not terminated: every read of s[i] needs i
// < n first.
struct LineReader {
    const char* s;
    size_t n;
    size_t i;
    int lineNumber;
    char* error;
    size_t errorSize;
};

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
static bool Fail(LineReader* r, const char* format, ...)
{
    if (r->errorSize == 0)
        return false;
    int used = snprintf(r->error, r->errorSize, "key script line %d: ", r->lineNumber);
    // snprintf returns the length it wanted, not what fitted. Leaving here keeps the subtraction
    // below from wrapping round; the cut prefix is already terminated.
    if (used < 0 || (size_t)used >= r->errorSize)
        return false;
    va_list args;
    va_start(args, format);
    vsnprintf(r->error + used, r->errorSize - (size_t)used, format, args);
    va_end(args);
    return false;
}

// What the user wrote, fit to quote in a one-line message: printable
// characters only, and not too many of them.
static void Quote(const char* s, size_t n, char* out, size_t outSize)
{
    const size_t shown = 32;
    size_t k = 0;
    // The k + 1 keeps a byte for the terminator, so outSize must be at least 1. The callers' 40
    // bytes hold the longest result: 32 characters, 3 dots and the terminator.
    for (size_t i = 0; i < n && i < shown && k + 1 < outSize; i++) {
        unsigned char c = (unsigned char)s[i];
        out[k++] = (c < 0x20 || c >= 0x7F) ? '?' : (char)c;
    }
    if (n > shown) {
        for (int d = 0; d < 3 && k + 1 < outSize; d++)
            out[k++] = '.';
    }
    out[k] = '\0';
}

static void SkipBlanks(LineReader* r)
{
    while (r->i < r->n && IsBlank(r->s[r->i]))
        r->i++;
}

static bool ReadFrame(LineReader* r, uint32_t* frame)
{
    if (r->i >= r->n || !IsDigit(r->s[r->i]))
        return Fail(r, "expected a frame number");
    uint64_t value = 0;
    bool tooLarge = false;
    while (r->i < r->n && IsDigit(r->s[r->i])) {
        // Once past the limit, value stops growing but the digits are still consumed. The largest
        // value computed is 4294967295 * 10 + 9, which fits in 64 bits however long the number is.
        if (!tooLarge) {
            value = value * 10 + (uint64_t)(r->s[r->i] - '0');
            tooLarge = value > UINT32_MAX;
        }
        r->i++;
    }
    if (tooLarge)
        return Fail(r, "frame number out of range (1..4294967295)");
    if (value == 0)
        return Fail(r, "frame numbers start at 1");
    *frame = (uint32_t)value;
    return true;
}

static int FindName(const char* s, size_t n)
{
    for (int k = 0; k < NAME_COUNT; k++) {
        // The length is compared first because s is not terminated; it also keeps "F1" from
        // matching "F12". Case matters.
        if (strlen(nameTexts[k]) == n && memcmp(nameTexts[k], s, n) == 0)
            return k;
    }
    return -1;
}

// Items are added as each name is read, so "5 Fire, Bmob" fails but leaves the item for Fire in
// script.
static bool ReadLine(LineReader* r, KeyScript* script)
{
    // A comment runs to the end of the line, whatever it holds.
    const void* hash = memchr(r->s, '#', r->n);
    // Shortening n makes the '#' the end of the line for every later step.
    if (hash)
        r->n = (size_t)((const char*)hash - r->s);
    SkipBlanks(r);
    if (r->i == r->n)
        return true;

    uint32_t first, last;
    if (!ReadFrame(r, &first))
        return false;
    last = first;
    bool range = false;
    // Only a '-' touching the number makes a range: "5-8 Fire" holds Fire over frames 5 to 8,
    // while "5 -" gives the command "-" at frame 5.
    if (r->i < r->n && r->s[r->i] == '-') {
        r->i++;
        if (!ReadFrame(r, &last))
            return false;
        if (last < first)
            return Fail(r, "range %u-%u ends before it starts", first, last);
        range = true;
    }
    if (r->i < r->n && !IsBlank(r->s[r->i])) {
        char q[40];
        Quote(r->s + r->i, r->n - r->i, q, sizeof q);
        return Fail(r, "expected a space after the frame number, found '%s'", q);
    }
    SkipBlanks(r);
    if (r->i == r->n)
        return Fail(r, "no names after the frame number");

    for (;;) {
        size_t start = r->i;
        while (r->i < r->n && !IsBlank(r->s[r->i]) && r->s[r->i] != ',')
            r->i++;
        size_t length = r->i - start;
        // Catches a doubled comma and also a trailing one: after "5 Fire," the loop comes round
        // with nothing left to read.
        if (length == 0)
            return Fail(r, "empty name in the list of names");
        int name = FindName(r->s + start, length);
        if (name < 0) {
            char q[40];
            Quote(r->s + start, length, q, sizeof q);
            return Fail(r, "unknown name '%s'", q);
        }
        // The test is on how the line was written, so "5-5 F1" is refused although both ends are
        // equal.
        if (range && !IsControl((uint8_t)name))
            return Fail(r, "command %s takes a single frame, not a range", nameTexts[name]);
        script->items.push_back(ScriptItem{first, last, (uint8_t)name});

        SkipBlanks(r);
        if (r->i == r->n)
            return true;
        if (r->s[r->i] != ',') {
            char q[40];
            Quote(r->s + r->i, r->n - r->i, q, sizeof q);
            return Fail(r, "unexpected text after the names: '%s'", q);
        }
        r->i++;
        SkipBlanks(r);
    }
}

// Items are appended to script without clearing it first, so a caller wanting only this text's
// items must pass an empty one.
bool ParseKeyScript(const char* text, size_t length, KeyScript* script, char* error,
                    size_t errorSize)
{
    if (errorSize > 0)
        error[0] = '\0';
    size_t pos = 0;
    int lineNumber = 0;
    while (pos < length) {
        lineNumber++;
        const void* newline = memchr(text + pos, '\n', length - pos);
        size_t end = newline ? (size_t)((const char*)newline - text) : length;
        LineReader r = {text + pos, end - pos, 0, lineNumber, error, errorSize};
        // The limit applies to the raw line, comment and '\r' included.
        if (end - pos > KEY_SCRIPT_MAX_LINE)
            return Fail(&r, "line longer than %u characters", (unsigned)KEY_SCRIPT_MAX_LINE);
        if (!ReadLine(&r, script))
            return false;
        // Steps over the newline. Without one, end is length and pos becomes length + 1, which
        // ends the loop; a final newline does not start another line.
        pos = end + 1;
    }
    return true;
}

// heading must be a single line, since text after a newline in it would be read back as script.
bool WriteKeyScript(FILE* out, const KeyScript& script, const char* heading)
{
    if (heading)
        fprintf(out, "# %s\n", heading);
    for (const ScriptItem& item : script.items) {
        // Commands depend on the single-number form, as the reader refuses them with a range.
        if (item.first == item.last)
            fprintf(out, "%u %s\n", (unsigned)item.first, ScriptNameText(item.name));
        else
            fprintf(out, "%u-%u %s\n", (unsigned)item.first, (unsigned)item.last,
                    ScriptNameText(item.name));
    }
    // The stream's error flag stays set, so one test covers all the writes above. Output still
    // buffered may yet fail when the caller flushes or closes the file.
    return !ferror(out);
}
