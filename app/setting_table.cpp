// The table of settings, and reading and writing one row's value.
#include "app/setting_table.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "app/settings_text.h"
#include "core/motion.h"

// Finds, reads, checks and writes single settings through their rows: the row's kind decides the
// type of the value and its offset finds it inside SettingValues. Stored data enters through the
// two SettingFromStored functions, which mend a value but never refuse it. A player's text enters
// through SettingFromText, which refuses bad input before anything is written. Both paths and the
// defaults end in the same Put helpers, and SettingToText turns a value back into text.
static const char* const SECTION_NAMES[SECTION_COUNT] = {"Kravolt", "Palette", "Keys"};
const char MAIN_KEY[] = "SOFTWARE\\Games\\Kravolt\\";
const char PALETTE_KEY[] = "SOFTWARE\\Games\\Kravolt\\Palette\\";
const char KEYS_KEY[] = "SOFTWARE\\Games\\Kravolt\\Keys\\";
// Indexed by SettingSection, as SECTION_NAMES is, so both arrays must keep the enum's order.
static const char* const KEY_PATHS[SECTION_COUNT] = {MAIN_KEY, PALETTE_KEY, KEYS_KEY};

const char* SettingSectionName(SettingSection section)
{
    return SECTION_NAMES[section];
}

const char* SettingKeyPath(SettingSection section)
{
    return KEY_PATHS[section];
}

// The casts matter because tolower is undefined for negative char values. The loop ends at the
// shorter string's terminator, so a mere prefix does not match.
static bool Same(const char* a, const char* b)
{
    for (; *a && *b; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
    return *a == *b;
}

const SettingRow* FindSettingIn(SettingSection section, const char* name)
{
    if (!name)
        return nullptr;
    for (const SettingRow& row : settingRows)
        if (row.section == section && Same(row.name, name))
            return &row;
    return nullptr;
}

bool FindSettingSection(const char* name, SettingSection* out)
{
    // A null name fails the loop's condition at once, and *out is left unset whenever no section
    // matches.
    for (int s = 0; name && s < SECTION_COUNT; s++) {
        if (Same(SECTION_NAMES[s], name)) {
            *out = (SettingSection)s;
            return true;
        }
    }
    return false;
}

const SettingRow* FindSetting(const char* section, const char* name)
{
    SettingSection s;
    return FindSettingSection(section, &s) ? FindSettingIn(s, name) : nullptr;
}

// Returns an untyped address, which the caller must cast to the type that the row's kind stands
// for.
static void* Slot(const SettingRow& row, SettingValues* values)
{
    return (char*)values + row.offset;
}

static const void* Slot(const SettingRow& row, const SettingValues& values)
{
    return (const char*)&values + row.offset;
}

// A number as written into its place: FieldSize's v becomes the field's
// half-height; any other number is its own value.
static void PutNumber(const SettingRow& row, int32_t v, SettingValues* values)
{
    int32_t* slot = (int32_t*)Slot(row, values);
    *slot = row.mend == MEND_FIELD_SIZE ? FieldSizeFromNumber(v) : v;
}

static void PutFlag(const SettingRow& row, bool on, SettingValues* values)
{
    *(bool*)Slot(row, values) = on;
}

static void PutColor(const SettingRow& row, Rgb c, SettingValues* values)
{
    *(Rgb*)Slot(row, values) = c;
}

static void PutText(const SettingRow& row, const char* text, size_t length, SettingValues* values)
{
    char* slot = (char*)Slot(row, values);
    // The length is capped at 31 first, so the terminator always has room in the 32-byte slot: a
    // text of 40 bytes keeps at most 31.
    length = BoundedTextLength(text, length < SETTING_TEXT_SIZE ? length : SETTING_TEXT_SIZE - 1);
    memcpy(slot, text, length);
    slot[length] = '\0';
}

void SetSettingDefault(const SettingRow& row, SettingValues* values)
{
    uint32_t d = (uint32_t)row.byDefault;
    switch (row.kind) {
    case SETTING_NUMBER:
    case SETTING_BINDING:
        // FieldSize's default of 0 goes in as a player's number, and PutNumber stores it as the
        // half-height 12288.
        PutNumber(row, row.byDefault, values);
        break;
    case SETTING_FLAG:
        PutFlag(row, row.byDefault != 0, values);
        break;
    case SETTING_COLOR:
        // The reverse of Packed: 0x00FFFF gives red 0, green 255, blue 255.
        PutColor(row, Rgb{(uint8_t)(d >> 16), (uint8_t)(d >> 8), (uint8_t)d}, values);
        break;
    case SETTING_TEXT:
        // A text row's byDefault is not used; its default is the empty text.
        PutText(row, "", 0, values);
        break;
    }
}

void SetSettingDefaults(SettingValues* values)
{
    // The clearing must come before the loop, or it would wipe the defaults just set.
    memset(values, 0, sizeof *values);
    for (const SettingRow& row : settingRows)
        SetSettingDefault(row, values);
}

// A number read as the game always took it, its mend applied.
static void PutStoredNumber(const SettingRow& row, int32_t v, SettingValues* values)
{
    // Only the mend acts here, not the row's low and high: a stored DrawDelay of -5 becomes the
    // default, while 5000 is kept although SettingFromText would refuse it.
    switch (row.mend) {
    case MEND_NOT_NEGATIVE:
        if (v < 0)
            v = row.byDefault;
        break;
    case MEND_POSITIVE:
        if (v <= 0)
            v = 0;
        break;
    // FieldSize is converted in PutNumber, which the defaults and a player's text also pass
    // through. Converting here as well would do it twice.
    case MEND_NONE:
    case MEND_FIELD_SIZE:
    case MEND_EXACTLY_ONE:
    case MEND_PRINTABLE:
        break;
    }
    PutNumber(row, v, values);
}

// What keeps a text from its row (too long, too short, and for
// MEND_PRINTABLE a character beyond printable ASCII or a space at either
// end), or nullptr. An empty text is no value at all, and always fits.
static const char* TextProblem(const SettingRow& row, const char* text, size_t length)
{
    if (length == 0)
        return nullptr;
    if (length > (size_t)row.high)
        return "too long";
    if (length < (size_t)row.low)
        return "too short";
    if (row.mend != MEND_PRINTABLE)
        return nullptr;
    // A byte above 127 is refused whether char is signed or not: it is negative and below the
    // space, or else above '~'.
    for (size_t i = 0; i < length; i++)
        if (text[i] < ' ' || text[i] > '~')
            return "not a name";
    // The empty text has already returned, so length - 1 is a valid index.
    return text[0] == ' ' || text[length - 1] == ' ' ? "not a name" : nullptr;
}

void SettingFromStoredText(const SettingRow& row, const char* text, size_t length,
                           SettingValues* values)
{
    length = BoundedTextLength(text, length);
    switch (row.kind) {
    case SETTING_NUMBER:
    case SETTING_BINDING:
        PutStoredNumber(row, DecimalFromText(text, length), values);
        break;
    case SETTING_FLAG:
        // The length is tested before the first character is read. "10" counts as on, " 1" as off.
        PutFlag(row, length > 0 && text[0] == '1', values);
        break;
    case SETTING_COLOR:
        PutColor(row, ColorFromText(text, length), values);
        break;
    case SETTING_TEXT:
        // Only a MEND_PRINTABLE text is dropped to empty when it does not fit. Any other stored
        // text goes on to PutText, which cuts it to the slot.
        if (row.mend == MEND_PRINTABLE && TextProblem(row, text, length))
            length = 0;
        PutText(row, text, length, values);
        break;
    }
}

void SettingFromStoredNumber(const SettingRow& row, int32_t number, SettingValues* values)
{
    // A stored 2 turns an ordinary flag on but leaves a MEND_EXACTLY_ONE flag off. Every other
    // kind is written as an int32_t, so this function is meant for flag, number and binding rows,
    // not for colours or texts.
    if (row.kind == SETTING_FLAG)
        PutFlag(row, row.mend == MEND_EXACTLY_ONE ? number == 1 : number != 0, values);
    else
        PutStoredNumber(row, number, values);
}

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// True when text (from its start) holds the number the decimal conversion
// reads: blanks, a sign, then a digit.
static bool HasNumber(const char* text)
{
    while (IsBlank(*text))
        text++;
    // One sign at most, with the digit right after it: " -20 ms" passes, "--5" and "- 5" do not.
    if (*text == '+' || *text == '-')
        text++;
    return *text >= '0' && *text <= '9';
}

// Every component of a colour given starts with its number: "255,0,0",
// "128" and "0,64" do; "#808080" and "0,green" do not.
static bool HasColorNumbers(const char* text)
{
    for (int component = 0; component < 3; component++) {
        if (!HasNumber(text))
            return false;
        // Whatever stands between a number and the next comma is skipped, and nothing after the
        // third component's comma is looked at.
        text = strchr(text, ',');
        if (!text)
            return true;
        text++;
    }
    return true;
}

// All refusals share this buffer, so a caller that keeps a reason must copy it before the next
// one, and two threads must not refuse texts at once.
static char reason[160];

// Joins the complaint to the row's own limits, as in "out of range: DrawDelay is a number from 0
// to 1000".
static const char* Refuse(const char* what, const SettingRow& row)
{
    switch (row.kind) {
    case SETTING_COLOR:
        snprintf(reason, sizeof reason, "%s: %s is r,g,b, numbers from 0 to 255", what, row.name);
        break;
    case SETTING_BINDING:
        snprintf(reason, sizeof reason, "%s: %s is a key code from %d to %d", what, row.name,
                 (int)row.low, (int)row.high);
        break;
    case SETTING_TEXT:
        if (row.mend == MEND_PRINTABLE)
            snprintf(reason, sizeof reason,
                     "%s: %s is %d to %d letters, digits, signs or spaces, with no space at "
                     "either end",
                     what, row.name, (int)row.low, (int)row.high);
        else
            snprintf(reason, sizeof reason, "%s: %s is at most %d characters", what, row.name,
                     (int)row.high);
        break;
    case SETTING_NUMBER:
    case SETTING_FLAG:
        snprintf(reason, sizeof reason, "%s: %s is a number from %d to %d", what, row.name,
                 (int)row.low, (int)row.high);
        break;
    }
    return reason;
}

const char* SettingFromText(const SettingRow& row, const char* text, SettingValues* values)
{
    if (!text)
        text = "";
    const size_t length = strlen(text);
    switch (row.kind) {
    case SETTING_NUMBER:
    case SETTING_BINDING: {
        // Checked before converting, because text without digits converts to 0 and would pass for
        // a real value.
        if (!HasNumber(text))
            return Refuse(row.kind == SETTING_BINDING ? "not a key code" : "not a number", row);
        int32_t v = DecimalFromText(text, length);
        // Going to the half-height and back holds the number to its limits instead of refusing it:
        // 20 would give -8192, is held to 4096 and comes back as 8.
        if (row.mend == MEND_FIELD_SIZE)
            v = FieldSizeToNumber(FieldSizeFromNumber(v));
        else if (v < row.low || v > row.high)
            return Refuse("out of range", row);
        PutNumber(row, v, values);
        return nullptr;
    }
    case SETTING_FLAG:
        PutFlag(row, text[0] == '1', values);
        return nullptr;
    case SETTING_COLOR:
        if (!HasColorNumbers(text))
            return Refuse("not a colour", row);
        PutColor(row, ColorFromText(text, length), values);
        return nullptr;
    case SETTING_TEXT:
        if (const char* problem = TextProblem(row, text, length))
            return Refuse(problem, row);
        PutText(row, text, length, values);
        return nullptr;
    }
    return nullptr;
}

size_t SettingToText(const SettingRow& row, const SettingValues& values, char* out, size_t size)
{
    const void* slot = Slot(row, values);
    int n = 0;
    switch (row.kind) {
    case SETTING_NUMBER:
    case SETTING_BINDING: {
        int32_t v = *(const int32_t*)slot;
        // The slot holds the half-height, so it is turned back into the player's number: 12288 is
        // written as 0, 4096 as 8.
        if (row.mend == MEND_FIELD_SIZE)
            v = FieldSizeToNumber(v);
        n = snprintf(out, size, "%d", (int)v);
        break;
    }
    case SETTING_FLAG:
        n = snprintf(out, size, "%d", *(const bool*)slot ? 1 : 0);
        break;
    case SETTING_COLOR: {
        Rgb c = *(const Rgb*)slot;
        n = snprintf(out, size, "%d,%d,%d", c.red, c.green, c.blue);
        break;
    }
    case SETTING_TEXT:
        n = snprintf(out, size, "%s", (const char*)slot);
        break;
    }
    // A failed conversion counts as length 0. When out is too small, the result is the full length
    // the text needed, so a caller detects a cut by comparing it with size.
    return n > 0 ? (size_t)n : 0;
}

int32_t SettingNumber(const SettingRow& row, const SettingValues& values)
{
    const void* slot = Slot(row, values);
    // A flag's slot is a bool and must be read as one, since an int32_t read would take in the
    // bytes beside it. Colour and text rows have no number to give and must not be passed.
    if (row.kind == SETTING_FLAG)
        return *(const bool*)slot ? 1 : 0;
    return *(const int32_t*)slot;
}
