// The key script reader and writer, and a script's frames played and
// recorded.
#include "shell/formats/key_script.h"

#include <stdarg.h>
#include <string.h>

#include <algorithm>

// Turns key script text into a list of items and back, and converts that list to and from play by
// frame. ParseScriptLines hands each line to ReadLine, which appends one item per name; both
// writers go through ItemLine and so give the same text. StartPlayback sorts the items into two
// queues that FrameCommands and HeldControls consume with separate cursors, so frames must be
// asked for in rising order. Recording needs StartRecording first and FinishRecording last, to
// close the controls still held. The table here is indexed by ScriptName and must keep the enum's
// order.
static const char* const nameTexts[NAME_COUNT] = {
    "Shield", "Clockwise", "CtrClockwise", "Thrust", "RevThrust", "Fire", "Bomb",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "+", "-", "n", "NewGame", "Size",
};

static const char SIZE_PREFIX[] = "Size=";
// The array's size counts its terminator, which is no part of the prefix: 6 - 1 = 5.
const size_t SIZE_PREFIX_LENGTH = sizeof SIZE_PREFIX - 1;

const char* ScriptNameText(uint8_t name)
{
    return name < NAME_COUNT ? nameTexts[name] : "?";
}

// A carriage return counts as blank, so text with CRLF line ends reads the same as text with plain
// newlines.
static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One line being read: s[0..n) with i as the cursor, never past n. ReadLine shortens n to cut a
// comment off.
struct LineReader {
    const char* s;
    size_t n;
    size_t i;
    int lineNumber;
    const char* what;
    char* error;
    size_t errorSize;
};

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
static bool Fail(LineReader* r, const char* format, ...)
{
    // Fail returns false on each path, so callers can return its result directly. A size of 0
    // leaves no byte to write, not even the terminator.
    if (r->errorSize == 0)
        return false;
    int used = snprintf(r->error, r->errorSize, "%s line %d: ", r->what, r->lineNumber);
    // A prefix that fills the buffer is already cut and terminated; going on would make errorSize
    // - used zero or wrap it around.
    if (used < 0 || (size_t)used >= r->errorSize)
        return false;
    va_list args;
    va_start(args, format);
    vsnprintf(r->error + used, r->errorSize - (size_t)used, format, args);
    va_end(args);
    return false;
}

// Full output takes 32 + 3 + 1 = 36 bytes, which the callers' buffers of 40 hold. outSize must be
// at least 1 for the terminator.
void QuoteText(const char* s, size_t n, char* out, size_t outSize)
{
    const size_t shown = 32;
    size_t k = 0;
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
        // value is at most 4294967295 before each step, so times ten plus a digit stays far inside
        // 64 bits. Once too large it is left alone, so more digits cannot wrap it back into range.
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

// The name of a token, NAME_SIZE only for "Size=..."; -1 for none.
static int FindName(const char* s, size_t n)
{
    // Only the prefix is matched here; ReadSize checks the rest. The loop below stops before
    // NAME_SIZE, so a bare "Size" is an unknown name.
    if (n >= SIZE_PREFIX_LENGTH && memcmp(s, SIZE_PREFIX, SIZE_PREFIX_LENGTH) == 0)
        return NAME_SIZE;
    for (int k = 0; k < NAME_SIZE; k++) {
        // Comparing lengths first keeps "F1" from matching "F12", and keeps memcmp inside the
        // token, which has no terminator.
        if (strlen(nameTexts[k]) == n && memcmp(nameTexts[k], s, n) == 0)
            return k;
    }
    return -1;
}

// One side of "WxH": 1..SCRIPT_SIZE_MAX in digits; returns where it ends.
static size_t ReadSide(const char* s, size_t i, size_t n, int32_t* side)
{
    int32_t v = 0;
    size_t start = i;
    // Stops at the first value past the limit: from 32767 one more digit gives at most 327679, so
    // v cannot overflow. No digits, 0 or too large a value all give a side of 0, which ReadSize
    // takes as failure.
    while (i < n && IsDigit(s[i]) && v <= SCRIPT_SIZE_MAX) {
        v = v * 10 + (s[i] - '0');
        i++;
    }
    *side = i > start && v >= 1 && v <= SCRIPT_SIZE_MAX ? v : 0;
    return i;
}

// The token "Size=WxH" into item's width and height.
static bool ReadSize(LineReader* r, const char* s, size_t n, ScriptItem* item)
{
    size_t i = ReadSide(s, SIZE_PREFIX_LENGTH, n, &item->width);
    bool ok = item->width != 0 && i < n && s[i] == 'x';
    if (ok) {
        i = ReadSide(s, i + 1, n, &item->height);
        ok = item->height != 0 && i == n;
    }
    if (ok)
        return true;
    char q[40];
    QuoteText(s, n, q, sizeof q);
    return Fail(r, "'%s' is not Size=WxH with W and H in 1..%d", q, (int)SCRIPT_SIZE_MAX);
}

// Each name is appended as soon as it is read, so "5 Fire,Foo" leaves Fire in script and then
// fails.
static bool ReadLine(LineReader* r, KeyScript* script)
{
    // A comment runs to the end of the line, whatever it holds.
    const void* hash = memchr(r->s, '#', r->n);
    if (hash)
        r->n = (size_t)((const char*)hash - r->s);
    SkipBlanks(r);
    if (r->i == r->n)
        return true;

    uint32_t first, last;
    if (!ReadFrame(r, &first))
        return false;
    last = first;
    // Set by the dash, not by comparing frames: "3-3 F1" is refused as a range although both ends
    // are equal.
    bool range = false;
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
        QuoteText(r->s + r->i, r->n - r->i, q, sizeof q);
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
        // Reached by "5 ,Fire", by "5 Fire,,Bomb" and by a comma at the end of the line.
        if (length == 0)
            return Fail(r, "empty name in the list of names");
        int name = FindName(r->s + start, length);
        if (name < 0) {
            char q[40];
            QuoteText(r->s + start, length, q, sizeof q);
            return Fail(r, "unknown name '%s'", q);
        }
        ScriptItem item{first, last, (uint8_t)name};
        if (name == NAME_SIZE && !ReadSize(r, r->s + start, length, &item))
            return false;
        // Playback delivers a command once, at its first frame, so the end of a range would be
        // lost.
        if (range && !IsControl((uint8_t)name))
            return Fail(r, "command %s takes a single frame, not a range", nameTexts[name]);
        script->items.push_back(item);

        SkipBlanks(r);
        if (r->i == r->n)
            return true;
        if (r->s[r->i] != ',') {
            char q[40];
            QuoteText(r->s + r->i, r->n - r->i, q, sizeof q);
            return Fail(r, "unexpected text after the names: '%s'", q);
        }
        r->i++;
        SkipBlanks(r);
    }
}

bool ParseKeyScript(const char* text, size_t length, KeyScript* script, char* error,
                    size_t errorSize)
{
    return ParseScriptLines(text, length, 1, "key script", script, error, errorSize);
}

// Appends to script without clearing it first, so items already there stay in front.
bool ParseScriptLines(const char* text, size_t length, int firstLine, const char* what,
                      KeyScript* script, char* error, size_t errorSize)
{
    if (errorSize > 0)
        error[0] = '\0';
    size_t pos = 0;
    int lineNumber = firstLine - 1;
    while (pos < length) {
        lineNumber++;
        const void* newline = memchr(text + pos, '\n', length - pos);
        size_t end = newline ? (size_t)((const char*)newline - text) : length;
        LineReader r = {text + pos, end - pos, 0, lineNumber, what, error, errorSize};
        // Comments count towards the limit, since ReadLine cuts them off only later.
        if (end - pos > KEY_SCRIPT_MAX_LINE)
            return Fail(&r, "line longer than %u characters", (unsigned)KEY_SCRIPT_MAX_LINE);
        if (!ReadLine(&r, script))
            return false;
        // Steps over the newline. Without one, pos becomes length + 1 and the loop ends; a newline
        // at the very end starts no further line.
        pos = end + 1;
    }
    return true;
}

// One item's line, newline included; the longest is two frame numbers and
// "Size=32767x32767".
const size_t ITEM_LINE_SIZE = 64;

// A single frame is written without a dash, as the reader demands for commands. The longest line
// is 22 characters of range and blank plus 17 of size and newline, 39 in all.
static void ItemLine(const ScriptItem& item, char line[ITEM_LINE_SIZE])
{
    int used = item.first == item.last
                   ? snprintf(line, ITEM_LINE_SIZE, "%u ", (unsigned)item.first)
                   : snprintf(line, ITEM_LINE_SIZE, "%u-%u ", (unsigned)item.first,
                              (unsigned)item.last);
    if (used < 0)
        used = 0;
    char* rest = line + used;
    size_t room = ITEM_LINE_SIZE - (size_t)used;
    if (item.name == NAME_SIZE)
        snprintf(rest, room, "%s%dx%d\n", SIZE_PREFIX, (int)item.width, (int)item.height);
    else
        snprintf(rest, room, "%s\n", ScriptNameText(item.name));
}

bool WriteKeyScript(FILE* out, const KeyScript& script, const char* heading)
{
    if (heading)
        fprintf(out, "# %s\n", heading);
    char line[ITEM_LINE_SIZE];
    for (const ScriptItem& item : script.items) {
        ItemLine(item, line);
        fputs(line, out);
    }
    // The stream's error flag stays set after a failed write, so one look covers every line above.
    // Text still buffered can fail later, at fflush or fclose.
    return !ferror(out);
}

// Appends to out[0..size) while room lasts, keeping it terminated, and
// counts the whole length.
struct TextSink {
    char* out;
    size_t size;
    size_t length;
};

// length grows even when nothing is stored: with size 4, "abcdef" leaves "abc" in out and a length
// of 6.
static void Append(TextSink* t, const char* s)
{
    for (; *s; s++, t->length++) {
        if (t->length + 1 < t->size)
            t->out[t->length] = *s;
    }
    if (t->size > 0)
        t->out[std::min(t->length, t->size - 1)] = '\0';
}

size_t FormatKeyScript(char* out, size_t size, const KeyScript& script, const char* heading)
{
    TextSink t = {out, size, 0};
    // With no heading and no items Append is not called, so the empty text is terminated here.
    if (size > 0)
        out[0] = '\0';
    if (heading) {
        Append(&t, "# ");
        Append(&t, heading);
        Append(&t, "\n");
    }
    char line[ITEM_LINE_SIZE];
    for (const ScriptItem& item : script.items) {
        ItemLine(item, line);
        Append(&t, line);
    }
    return t.length;
}

// Turns each held range into a press and a release. Fire over 3-5 and 5-8 gives +1 at 3, +1 at 5,
// -1 at 6 and -1 at 9; the count runs 1, 2, 1, 0, so Fire stays held from 3 through 8.
void StartPlayback(const KeyScript& script, ScriptPlayer* p)
{
    p->holds.clear();
    p->commands.clear();
    for (const ScriptItem& item : script.items) {
        if (IsControl(item.name)) {
            p->holds.push_back(HoldChange{item.first, item.name, 1});
            // The release falls on the frame after the last. It is computed in 64 bits because
            // 4294967295 + 1 would wrap to 0 in 32 and sort before the press.
            p->holds.push_back(HoldChange{(uint64_t)item.last + 1, item.name, -1});
        } else {
            p->commands.push_back(item);
        }
    }
    // Items need not come by frame: a recording lists a control when it is released, not when it
    // is pressed.
    std::stable_sort(p->holds.begin(), p->holds.end(),
                     [](const HoldChange& a, const HoldChange& b) { return a.frame < b.frame; });
    // The sort must be stable, or commands of one frame could lose their written order.
    std::stable_sort(p->commands.begin(), p->commands.end(),
                     [](const ScriptItem& a, const ScriptItem& b) { return a.first < b.first; });
    p->nextHold = 0;
    p->nextCommand = 0;
    for (int32_t& h : p->holding)
        h = 0;
}

// Also returns commands of frames that were skipped over. *first points into the player's
// commands, so it lasts until the next StartPlayback; with a count of 0 it may point at a later
// command, so go by the count.
size_t FrameCommands(ScriptPlayer* p, uint64_t frame, const ScriptItem** first)
{
    size_t begin = p->nextCommand;
    while (p->nextCommand < p->commands.size() && p->commands[p->nextCommand].first <= frame)
        p->nextCommand++;
    *first = begin < p->commands.size() ? &p->commands[begin] : nullptr;
    return p->nextCommand - begin;
}

FrameControls HeldControls(ScriptPlayer* p, uint64_t frame)
{
    // All changes due are applied before any count is looked at, so their order within a frame
    // does not matter.
    while (p->nextHold < p->holds.size() && p->holds[p->nextHold].frame <= frame) {
        const HoldChange& c = p->holds[p->nextHold++];
        p->holding[c.control] += c.delta;
    }
    FrameControls controls = {0};
    for (int c = 0; c < CONTROL_COUNT; c++)
        HoldControl(&controls, c, p->holding[c] > 0);
    return controls;
}

void StartRecording(ScriptRecorder* r)
{
    r->script.items.clear();
    for (uint32_t& since : r->heldSince)
        since = 0;
    r->lastFrame = 0;
}

// Control names and values outside the enum are dropped silently. Sizes go through RecordSize,
// which carries their sides.
void RecordCommand(ScriptRecorder* r, uint32_t frame, uint8_t name)
{
    if (name < NAME_COUNT && !IsControl(name))
        r->script.items.push_back(ScriptItem{frame, frame, name});
}

// The sides are stored as given; the reader takes only 1..SCRIPT_SIZE_MAX back.
void RecordSize(ScriptRecorder* r, uint32_t frame, int32_t width, int32_t height)
{
    ScriptItem item{frame, frame, NAME_SIZE};
    item.width = width;
    item.height = height;
    r->script.items.push_back(item);
}

// Writes a range only when a control is let go: held since 5 and up at 9 gives 5-8. Frame 0 must
// not be passed, since 0 in heldSince means not held.
void RecordControls(ScriptRecorder* r, uint32_t frame, FrameControls controls)
{
    for (int c = 0; c < CONTROL_COUNT; c++) {
        bool held = ControlHeld(controls, c);
        if (held && r->heldSince[c] == 0) {
            r->heldSince[c] = frame;
        } else if (!held && r->heldSince[c] != 0) {
            r->script.items.push_back(ScriptItem{r->heldSince[c], frame - 1, (uint8_t)c});
            r->heldSince[c] = 0;
        }
    }
    r->lastFrame = frame;
}

// A control held since 5 with 9 as the last frame gives 5-9. Clearing heldSince makes a second
// call add nothing.
void FinishRecording(ScriptRecorder* r)
{
    for (int c = 0; c < CONTROL_COUNT; c++) {
        if (r->heldSince[c] != 0)
            r->script.items.push_back(ScriptItem{r->heldSince[c], r->lastFrame, (uint8_t)c});
        r->heldSince[c] = 0;
    }
}
