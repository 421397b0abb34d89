// The settings store over the in-memory registry: conversions of outside
// text, reading order, the exit save's rules and the user-key fallback.
#include <gtest/gtest.h>

#include <ostream>

#include <string.h>

#include <string>
#include <vector>

#include "app/registry_memory.h"
#include "app/settings.h"
#include "app/settings_text.h"
#include "core/motion.h"
#include "game/flow.h"
#include "game/reset.h"
#include "game/ship.h"
#include "game/state.h"
#include "tests/unit/case_name.h"
#include "tests/unit/palette_expect.h"
#include "tests/unit/sim_fixture.h"

// Exercises the load, save and licence calls by planting values in a fake registry under two
// roots, running a call, and comparing the filled structs, the stored bytes or the log of registry
// operations. The fixture clears that shared registry before a test and afterwards checks that no
// key is still open. Parameterized tests feed edge-case bytes through the loaders, while the plain
// ones cover order, saving and the two roots. Reads try the user's root before the machine's,
// value by value; saves go to the machine's root and turn to the user's when it refuses writing.
// Save tests set the game's globals first, because the score and field size are passed from there.
static const char MAIN[] = "SOFTWARE\\Games\\Kravolt\\";
static const char PALETTE[] = "SOFTWARE\\Games\\Kravolt\\Palette\\";
static const char KEYS[] = "SOFTWARE\\Games\\Kravolt\\Keys\\";

const RegistryRoot HKLM = REGISTRY_LOCAL_MACHINE;
const RegistryRoot HKCU = REGISTRY_CURRENT_USER;

// A value's stored bytes, exactly as given (no terminator added).
static void PutBytes(RegistryRoot root, const char* path, const char* name, const std::string& b,
                     RegistryType type = REGISTRY_TEXT)
{
    // The length passed is the string's own size, so embedded zero bytes and missing terminators
    // reach the store as they are. MemoryRegistryPutText takes a C string and could not express
    // those cases.
    MemoryRegistryPut(root, path, name, type, b.data(), (uint32_t)b.size());
}

// Returns the raw bytes, so a text value must be compared with Text(...), terminator included, and
// a number with Dword(...). The type is only of interest where a test passes a pointer for it.
static std::string Stored(RegistryRoot root, const char* path, const char* name,
                          RegistryType* type = nullptr)
{
    std::string data;
    // The marker stands for a missing value, which keeps it distinct from a value that exists with
    // zero bytes and comes back as an empty string.
    if (!MemoryRegistryGet(root, path, name, type, &data))
        return "<absent>";
    return data;
}

// Builds the four bytes of a number lowest first, whatever the byte order of the machine running
// the test. For example 10000 is 0x2710 and gives 10 27 00 00.
static std::string Dword(uint32_t v)
{
    char b[4] = {(char)(v & 0xFF), (char)((v >> 8) & 0xFF), (char)((v >> 16) & 0xFF),
                 (char)((v >> 24) & 0xFF)};
    return std::string(b, 4);
}

// Adds one to strlen so that the terminator is stored as part of the data. Because strlen stops at
// the first zero byte, texts with a zero in the middle are built with std::string and an explicit
// length instead.
static std::string Text(const char* t)
{
    return std::string(t, strlen(t) + 1);
}

// The value names queried, in order, each run of repeats (the user's key,
// then the machine's) counted once.
static std::vector<std::string> QueriedNames()
{
    std::vector<std::string> names;
    for (const std::string& line : MemoryRegistryLog()) {
        // Open and close lines share the log, so only those that begin with "query " count. The
        // value name is what follows the last space, which works because the names queried contain
        // no spaces.
        if (line.compare(0, 6, "query ") != 0)
            continue;
        std::string name = line.substr(line.rfind(' ') + 1);
        // Compares with the previous name only. A name that comes back after a different one is
        // listed again, so a loader that returned to an earlier value would still fail the order
        // tests.
        if (names.empty() || names.back() != name)
            names.push_back(name);
    }
    return names;
}

// Takes edges, not a size: the saved width and height are differences. Edges 10, 20, 650, 500 are
// a window of 640 by 480.
static WindowPlacement Placement(WindowShowState state, int32_t l, int32_t t, int32_t r,
                                 int32_t b)
{
    WindowPlacement p;
    p.state = state;
    p.left = l;
    p.top = t;
    p.right = r;
    p.bottom = b;
    return p;
}

// Every entry holds the default of the colour table.
static void ExpectDefaultColors(const PaletteSettings& p)
{
    // Compares with the tests' own table rather than with the program's defaults, so an accidental
    // change to the program's table shows up here. The name is printed because the index alone
    // says little in a failure.
    for (int i = 0; i < COLOR_COUNT; i++) {
        EXPECT_EQ(p.colors[i].red, kExpectedColors[i].red) << kExpectedColors[i].name;
        EXPECT_EQ(p.colors[i].green, kExpectedColors[i].green) << kExpectedColors[i].name;
        EXPECT_EQ(p.colors[i].blue, kExpectedColors[i].blue) << kExpectedColors[i].name;
    }
}

// Fixture shared by the settings tests. It builds on the simulation fixture because the saves read
// the game's score and field size, and one test resets the game from loaded settings.
class Settings : public SimTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the registry is emptied, so values planted by an
        // earlier test cannot reach this one.
        SimTest::SetUp();
        MemoryRegistryClear();
    }
    // Starts from the program's defaults; tests overwrite a member with an unlikely value when
    // they must prove that the loader itself wrote the default.
    GameSettings loaded = defaultGameSettings;
    // Applies to every test on this fixture, including those where a root refuses to open or to be
    // written, so an early return that skips closing a key fails even if the values are right.
    void TearDown() override { EXPECT_EQ(MemoryRegistryOpenKeys(), 0) << "a key left open"; }
};

// ---- Text values ----------------------------------------------------------

struct TextCase {
    const char* label;
    // Kept as std::string rather than a C string because several cases contain zero bytes or end
    // without a terminator.
    std::string data;  // the stored bytes; "<absent>" for no value
    RegistryType type;
    int32_t expected;
};

// Lets a failure message show the label in place of the raw bytes of the parameter.
static std::ostream& operator<<(std::ostream& o, const TextCase& c)
{
    return o << c.label;
}

// WithParamInterface adds the parameter to a fixture that already has a base of its own; the other
// parameterized classes here follow the same pattern.
class DrawDelayText : public Settings, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DrawDelayText, ConvertsAsTheStandardDecimalConversion)
{
    const TextCase& c = GetParam();
    if (c.data != "<absent>")
        PutBytes(HKLM, MAIN, "DrawDelay", c.data, c.type);
    // A value that no case expects. Were the loader to leave the member alone for an absent value,
    // the result would be -777 and not the default of 50.
    loaded.frameDelay = -777;
    LoadSettings(&loaded);
    EXPECT_EQ(loaded.frameDelay, c.expected);
}

// Blanks are skipped, a sign is accepted, and conversion stops at the first other character: "
// \t42ms" gives 42. Text without digits gives 0, but an empty value gives the default 50. Negative
// results also become 50, while "-0" is zero and stays 0. Number 50 is stored as 32 00 00 00,
// which reads as the text "2". The literal "12\0" "34" is split because "\034" would be a single
// octal character.
INSTANTIATE_TEST_SUITE_P(
    Edges, DrawDelayText,
    ::testing::Values(
        TextCase{"absent", "<absent>", REGISTRY_TEXT, 50},
        TextCase{"empty", Text(""), REGISTRY_TEXT, 50},
        TextCase{"zero bytes", std::string(), REGISTRY_TEXT, 50},
        TextCase{"zero", Text("0"), REGISTRY_TEXT, 0},
        TextCase{"plain", Text("20"), REGISTRY_TEXT, 20},
        TextCase{"letters", Text("abc"), REGISTRY_TEXT, 0},
        TextCase{"blanks and tail", Text("  \t42ms"), REGISTRY_TEXT, 42},
        TextCase{"negative", Text("-1"), REGISTRY_TEXT, 50},
        TextCase{"negative with blanks", Text(" -250"), REGISTRY_TEXT, 50},
        TextCase{"minus zero", Text("-0"), REGISTRY_TEXT, 0},
        TextCase{"plus sign", Text("+35"), REGISTRY_TEXT, 35},
        TextCase{"huge", Text("99999999999999999999"), REGISTRY_TEXT, INT32_MAX},
        TextCase{"hugely negative", Text("-99999999999999999999"), REGISTRY_TEXT, 50},
        TextCase{"int32 limit", Text("2147483647"), REGISTRY_TEXT, INT32_MAX},
        TextCase{"one past the limit", Text("2147483648"), REGISTRY_TEXT, INT32_MAX},
        TextCase{"negative limit", Text("-2147483648"), REGISTRY_TEXT, 50},
        // 32 bytes with no terminator: the whole buffer is text, nothing past it.
        TextCase{"unterminated 32 bytes", std::string(29, ' ') + "125", REGISTRY_TEXT, 125},
        TextCase{"unterminated 32 digits", std::string(31, '0') + "7", REGISTRY_TEXT, 7},
        TextCase{"31 characters and terminator", Text((std::string(29, '0') + "66").c_str()),
                 REGISTRY_TEXT, 66},
        // 33 bytes do not fit the buffer: the value counts as absent.
        TextCase{"too long", Text((std::string(31, '0') + "8").c_str()), REGISTRY_TEXT, 50},
        TextCase{"embedded terminator", std::string("12\0" "34", 5), REGISTRY_TEXT, 12},
        // The type is ignored: a number's bytes are read as text.
        TextCase{"number 50 read as text", Dword(50), REGISTRY_NUMBER, 2},
        TextCase{"number 0 read as text", Dword(0), REGISTRY_NUMBER, 50},
        TextCase{"binary digits", std::string("77"), REGISTRY_BINARY, 77}),
    [](const ::testing::TestParamInfo<TextCase>& i) {
        // Test names may hold only letters, digits and underscores, so "zero bytes" becomes
        // "zero_bytes". The labels must therefore still differ after the replacement. The cast
        // keeps isalnum within its valid range where char is signed.
        std::string n = i.param.label;
        for (char& ch : n)
            if (!isalnum((unsigned char)ch))
                ch = '_';
        return n;
    });

// ---- FieldSize ------------------------------------------------------------

struct FieldCase {
    // The null pointer separates a missing value from an empty one; both end in the default size,
    // but by different paths.
    const char* text;  // nullptr for no value
    int32_t fieldSize;
};

[[maybe_unused]] void PrintTo(const FieldCase& k, std::ostream* os)
{
    *os << (k.text ? "text_" + std::string(k.text) : std::string("absent"));
}

class FieldSizeText : public Settings, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldSizeText, GivesTheHalfHeightWithinItsLimits)
{
    const FieldCase& c = GetParam();
    if (c.text)
        MemoryRegistryPutText(HKLM, MAIN, "FieldSize", c.text);
    // 777 is neither a default nor a limit, so a load that fails to set the member cannot pass by
    // chance.
    loaded.fieldSize = 777;
    LoadSettings(&loaded);
    EXPECT_EQ(loaded.fieldSize, c.fieldSize);
}

// The stored number moves the size down from 12288 in steps of 1024: "1" gives 11264 and "-1"
// gives 13312. The result is held between 4096 and 20480, which is reached at 8 and -8. Text too
// large for 32 bits saturates first and then clamps, so "99999999999" gives 4096 and its negative
// 20480.
INSTANTIATE_TEST_SUITE_P(Edges, FieldSizeText, ::testing::Values(
    FieldCase{nullptr, 12288}, FieldCase{"", 12288}, FieldCase{"abc", 12288},
    FieldCase{"0", 12288}, FieldCase{"1", 11264}, FieldCase{"-1", 13312},
    FieldCase{"8", 4096}, FieldCase{"-8", 20480}, FieldCase{"9", 4096}, FieldCase{"-9", 20480},
    FieldCase{"-20", 20480}, FieldCase{"99999999999", 4096}, FieldCase{"-99999999999", 20480},
    FieldCase{"2147483647", 4096}, FieldCase{"-2147483648", 20480}), CaseName());

// Within -8 to 8 the two conversions undo each other, so saving and loading repeatedly cannot make
// the size drift. For example 3 becomes 9216 and comes back as 3.
TEST(FieldSizeNumber, ConvertsBothWaysOverTheWholeRange)
{
    for (int32_t v = -8; v <= 8; v++)
        EXPECT_EQ(FieldSizeToNumber(FieldSizeFromNumber(v)), v);
    // These inputs times 1024 do not fit in 32 bits, so they show that the limits hold even where
    // plain scaling would overflow. The lowest number gives the largest size, since the scale runs
    // backwards.
    EXPECT_EQ(FieldSizeFromNumber(INT32_MIN), FIELD_SIZE_MAX);
    EXPECT_EQ(FieldSizeFromNumber(INT32_MAX), FIELD_SIZE_MIN);
}

// ---- Colours --------------------------------------------------------------

struct ColorCase {
    const char* label;
    std::string data;
    uint8_t r, g, b;
};

static std::ostream& operator<<(std::ostream& o, const ColorCase& c)
{
    return o << c.label;
}

class ColorText : public Settings, public ::testing::WithParamInterface<ColorCase> {};

// Plants one value, "Grey", which belongs to entry 2, and then checks the other entries too, so
// that a write to the wrong index is caught.
TEST_P(ColorText, ConvertsRedGreenBlue)
{
    const ColorCase& c = GetParam();
    PutBytes(HKLM, PALETTE, "Grey", c.data);
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_EQ(p.colors[2].red, c.r);
    EXPECT_EQ(p.colors[2].green, c.g);
    EXPECT_EQ(p.colors[2].blue, c.b);
    // Only the value's own entry changes.
    for (int i = 0; i < COLOR_COUNT; i++) {
        if (i == 2)
            continue;
        EXPECT_EQ(p.colors[i].red, kExpectedColors[i].red) << i;
        EXPECT_EQ(p.colors[i].green, kExpectedColors[i].green) << i;
        EXPECT_EQ(p.colors[i].blue, kExpectedColors[i].blue) << i;
    }
}

// A component with no comma before it keeps 255, while one that is present but empty converts to
// 0: "1,2" leaves blue 255, "1,2," makes it 0. Components are cut to their low byte after
// saturating, so 300 gives 44, and 99999999999 becomes 0x7FFFFFFF and gives 255. A comma beyond a
// zero byte does not count. Empty or oversized data leaves the default 192,192,192, not white.
INSTANTIATE_TEST_SUITE_P(
    Edges, ColorText,
    ::testing::Values(
        ColorCase{"red", Text("255,0,0"), 255, 0, 0},
        ColorCase{"red alone", Text("128"), 128, 255, 255},
        ColorCase{"red and green", Text("0,64"), 0, 64, 255},
        ColorCase{"white alone", Text("255"), 255, 255, 255},
        ColorCase{"256 wraps", Text("256"), 0, 255, 255},
        ColorCase{"minus one wraps", Text("-1"), 255, 255, 255},
        ColorCase{"letters", Text("abc"), 0, 255, 255},
        ColorCase{"empty components", Text("x,,"), 0, 0, 0},
        ColorCase{"trailing comma", Text("1,2,"), 1, 2, 0},
        ColorCase{"blanks", Text("  10 , 20 ,\t30"), 10, 20, 30},
        ColorCase{"more components", Text("1,2,3,4"), 1, 2, 3},
        ColorCase{"huge", Text("99999999999,0,300"), 255, 0, 44},
        ColorCase{"hugely negative", Text("-99999999999,0,0"), 0, 0, 0},
        ColorCase{"unterminated 32 bytes", "10,20,30" + std::string(24, ' '), 10, 20, 30},
        ColorCase{"unterminated comma last", std::string(31, ' ') + ",", 0, 0, 255},
        ColorCase{"comma past the terminator", std::string("5\0,7,8", 7), 5, 255, 255},
        ColorCase{"empty keeps the default", Text(""), 192, 192, 192},
        ColorCase{"too long keeps the default", Text((std::string(30, ' ') + "1,2").c_str()),
                  192, 192, 192}),
    [](const ::testing::TestParamInfo<ColorCase>& i) {
        std::string n = i.param.label;
        for (char& ch : n)
            if (!isalnum((unsigned char)ch))
                ch = '_';
        return n;
    });

TEST_F(Settings, EveryColourNameReachesItsEntry)
{
    for (int i = 0; i < COLOR_COUNT; i++) {
        // The three offsets make every component distinct across the entries and keep it below
        // 256, so swapped names or swapped channels cannot pass. Entry 5, for example, gets
        // "5,105,205".
        std::string t = std::to_string(i) + "," + std::to_string(i + 100) + "," +
                        std::to_string(i + 200);
        MemoryRegistryPutText(HKLM, PALETTE, colorNames[i], t.c_str());
    }
    PaletteSettings p;
    LoadPaletteSettings(&p);
    for (int i = 0; i < COLOR_COUNT; i++) {
        EXPECT_EQ(p.colors[i].red, i) << colorNames[i];
        EXPECT_EQ(p.colors[i].green, i + 100) << colorNames[i];
        EXPECT_EQ(p.colors[i].blue, i + 200) << colorNames[i];
    }
}

TEST_F(Settings, NoPaletteValuesGiveTheDefaultsInColour)
{
    PaletteSettings p;
    // Fills the struct with a pattern that is not a default, so an entry the loader did not write
    // would show as 171 instead of passing on leftover memory.
    memset(&p, 0xAB, sizeof p);
    LoadPaletteSettings(&p);
    EXPECT_FALSE(p.mono);
    ExpectDefaultColors(p);
}

struct MonoCase {
    const char* text;
    bool mono;
};

[[maybe_unused]] void PrintTo(const MonoCase& k, std::ostream* os)
{
    *os << "text_" << k.text;
}

// The flag is decided by the first character alone and not by a number conversion. That is why "1
// please" and "10" count, and why " 1" does not, although the decimal values accept leading
// blanks.
class MonoText : public Settings, public ::testing::WithParamInterface<MonoCase> {};

TEST_P(MonoText, OnlyAFirstCharacterOneForcesMonochrome)
{
    MemoryRegistryPutText(HKLM, PALETTE, "Mono", GetParam().text);
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_EQ(p.mono, GetParam().mono);
}

INSTANTIATE_TEST_SUITE_P(Edges, MonoText, ::testing::Values(
    MonoCase{"1", true}, MonoCase{"10", true}, MonoCase{"1 please", true}, MonoCase{"0", false},
    MonoCase{"", false}, MonoCase{" 1", false}, MonoCase{"yes", false}, MonoCase{"2", false}), CaseName());

// ---- Key bindings ---------------------------------------------------------

TEST_F(Settings, EachBindingNameSetsItsControl)
{
    const char* names[7] = {"Shield", "Clockwise", "CtrClockwise", "Thrust",
                            "RevThrust", "Fire", "Bomb"};
    // Consecutive codes from 65 give each control a different value, so two bindings that were
    // exchanged would be noticed.
    for (int i = 0; i < 7; i++)
        MemoryRegistryPutText(HKLM, KEYS, names[i], std::to_string(65 + i).c_str());
    LoadSettings(&loaded);
    EXPECT_EQ(loaded.keys.shield, 65);
    EXPECT_EQ(loaded.keys.clockwise, 66);
    EXPECT_EQ(loaded.keys.ctrClockwise, 67);
    EXPECT_EQ(loaded.keys.thrust, 68);
    EXPECT_EQ(loaded.keys.revThrust, 69);
    EXPECT_EQ(loaded.keys.fire, 70);
    EXPECT_EQ(loaded.keys.bomb, 71);
}

// An absent or empty value takes the default, but text that converts to 0 is kept as 0. "Fire" as
// "0" and "Bomb" as "none" therefore both end unbound, where "Shield" as an empty text gets 9.
TEST_F(Settings, MissingOrEmptyBindingsTakeTheirDefaultsAndZeroBindsNothing)
{
    // Presets the bindings to 1, which is no default, so the expected defaults must have been
    // written by the load.
    loaded.keys = KeyBindings{1, 1, 1, 1, 1, 1, 1};
    MemoryRegistryPutText(HKLM, KEYS, "Shield", "");
    MemoryRegistryPutText(HKLM, KEYS, "Fire", "0");
    MemoryRegistryPutText(HKLM, KEYS, "Bomb", "none");
    LoadSettings(&loaded);
    EXPECT_EQ(loaded.keys.shield, 9);
    EXPECT_EQ(loaded.keys.clockwise, 37);
    EXPECT_EQ(loaded.keys.ctrClockwise, 39);
    EXPECT_EQ(loaded.keys.thrust, 40);
    EXPECT_EQ(loaded.keys.revThrust, 38);
    EXPECT_EQ(loaded.keys.fire, 0);
    EXPECT_EQ(loaded.keys.bomb, 0);
}

// ---- Reading order ----------------------------------------------------------

TEST_F(Settings, LoadSettingsReadsTheMainKeyThenTheKeysKeyInOrder)
{
    LoadSettings(&loaded);
    std::vector<std::string> expected = {"DrawDelay", "FieldSize", "Shield",    "Clockwise",
                                         "CtrClockwise", "Thrust", "RevThrust", "Fire", "Bomb"};
    EXPECT_EQ(QueriedNames(), expected);
    // The main key is closed before the keys key is opened, and every read
    // is a query-only open.
    const std::vector<std::string>& log = MemoryRegistryLog();
    // The log's size means "not found yet" for the first index, which also lets the loop keep the
    // first Keys open and ignore later ones. The close index is overwritten instead, so it ends at
    // the last one.
    size_t firstKeysOpen = log.size(), lastMainClose = 0;
    for (size_t i = 0; i < log.size(); i++) {
        // The access right is the last word of an open line, so the text after the final space is
        // compared.
        if (log[i].compare(0, 5, "open ") == 0) {
            EXPECT_EQ(log[i].substr(log[i].rfind(' ') + 1), "query") << log[i];
        }
        if (log[i].find("open ") == 0 && log[i].find("\\Keys\\") != std::string::npos &&
            firstKeysOpen == log.size())
            firstKeysOpen = i;
        if (log[i].find("close ") == 0 && log[i].find("\\Keys\\") == std::string::npos)
            lastMainClose = i;
    }
    EXPECT_LT(lastMainClose, firstKeysOpen);
}

// Loading walks the colour names by index, and the expected list is built the same way after
// "Mono". Both roots are queried for a value before the next name, which QueriedNames folds into
// one.
TEST_F(Settings, PaletteReadsMonoThenTheSixteenColoursInIndexOrder)
{
    PaletteSettings p;
    LoadPaletteSettings(&p);
    std::vector<std::string> expected = {"Mono"};
    for (int i = 0; i < COLOR_COUNT; i++)
        expected.push_back(colorNames[i]);
    EXPECT_EQ(QueriedNames(), expected);
}

TEST_F(Settings, WindowReadsComeInTheirOrder)
{
    WindowSettings w;
    LoadWindowSettings(&w);
    std::vector<std::string> expected = {"HiScore", "WindowX", "WindowY",    "WindowW",
                                         "WindowH", "Maximized", "LicenseRead"};
    EXPECT_EQ(QueriedNames(), expected);
}

// Asking for more than query access would fail for a user who may read the machine's key but not
// write it, and the settings there would be lost. The check covers the three loaders together.
TEST_F(Settings, ReadsNeverAskForTheRightToWrite)
{
    PaletteSettings p;
    WindowSettings w;
    LoadPaletteSettings(&p);
    LoadSettings(&loaded);
    LoadWindowSettings(&w);
    for (const std::string& line : MemoryRegistryLog()) {
        if (line.compare(0, 5, "open ") == 0) {
            EXPECT_EQ(line.substr(line.rfind(' ') + 1), "query") << line;
        }
    }
}

// ---- Window settings --------------------------------------------------------

struct NumberCase {
    const char* label;
    std::string data;
    RegistryType type;
    int32_t highScore;
};

static std::ostream& operator<<(std::ostream& o, const NumberCase& c)
{
    return o << c.label;
}

// The high score is binary, not text: up to four bytes are taken as a number, and the value's type
// is not consulted.
class HiScoreValue : public Settings, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(HiScoreValue, ReadsFourBytesAsANumber)
{
    const NumberCase& c = GetParam();
    if (c.data != "<absent>")
        PutBytes(HKLM, MAIN, "HiScore", c.data, c.type);
    WindowSettings w;
    // A score that no case expects, so a missing or rejected value has to be replaced by 0 and not
    // just left alone.
    w.highScore = 555;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.highScore, c.highScore);
}

// Missing high bytes count as zero: 10 27 gives 0x2710, which is 10000, and the text "99" is the
// bytes 39 39 00 and gives 0x3939. Data longer than four bytes is treated as absent, even where
// the first four would be a valid number. Negative numbers give 0.
INSTANTIATE_TEST_SUITE_P(
    Edges, HiScoreValue,
    ::testing::Values(
        NumberCase{"absent", "<absent>", REGISTRY_NUMBER, 0},
        NumberCase{"number", Dword(123456), REGISTRY_NUMBER, 123456},
        NumberCase{"zero", Dword(0), REGISTRY_NUMBER, 0},
        NumberCase{"negative", Dword(0xFFFFFFFF), REGISTRY_NUMBER, 0},
        NumberCase{"most negative", Dword(0x80000000), REGISTRY_NUMBER, 0},
        NumberCase{"largest", Dword(0x7FFFFFFF), REGISTRY_NUMBER, INT32_MAX},
        // Shorter data fills the low bytes; longer data does not fit at all.
        NumberCase{"two bytes", std::string("\x10\x27", 2), REGISTRY_BINARY, 10000},
        NumberCase{"short text misread", Text("99"), REGISTRY_TEXT, 0x003939},
        NumberCase{"long text does not fit", Text("12345"), REGISTRY_TEXT, 0},
        NumberCase{"eight bytes", Dword(7) + Dword(0), REGISTRY_BINARY, 0}),
    [](const ::testing::TestParamInfo<NumberCase>& i) {
        std::string n = i.param.label;
        for (char& ch : n)
            if (!isalnum((unsigned char)ch))
                ch = '_';
        return n;
    });

TEST_F(Settings, NoPlacementLetsTheSystemChoose)
{
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.x, PLACEMENT_DEFAULT);
    EXPECT_EQ(w.y, PLACEMENT_DEFAULT);
    EXPECT_EQ(w.width, PLACEMENT_DEFAULT);
    EXPECT_EQ(w.height, PLACEMENT_DEFAULT);
    EXPECT_FALSE(w.maximized);
    EXPECT_FALSE(w.licenseRead);
    // Pins the marker to the lowest 32-bit number, so that real negative coordinates such as -8
    // stay usable and are not taken for "no position".
    EXPECT_EQ(PLACEMENT_DEFAULT, (int32_t)0x80000000);
}

// Position and size use the same decimal conversion as the other texts, so "480px" gives 480. A
// negative position is valid, unlike a negative draw delay, because a window can lie partly left
// of the screen.
TEST_F(Settings, StoredPlacementIsReadAsDecimalText)
{
    MemoryRegistryPutText(HKLM, MAIN, "WindowX", "-8");
    MemoryRegistryPutText(HKLM, MAIN, "WindowY", "20");
    MemoryRegistryPutText(HKLM, MAIN, "WindowW", "640");
    MemoryRegistryPutText(HKLM, MAIN, "WindowH", "480px");
    MemoryRegistryPutText(HKLM, MAIN, "Maximized", "1");
    MemoryRegistryPutNumber(HKLM, MAIN, "LicenseRead", 1);
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.x, -8);
    EXPECT_EQ(w.y, 20);
    EXPECT_EQ(w.width, 640);
    EXPECT_EQ(w.height, 480);
    EXPECT_TRUE(w.maximized);
    EXPECT_TRUE(w.licenseRead);
}

// X with Y and W with H are two independent pairs, and a pair missing either half is dropped
// whole. Half of a position or size would otherwise be mixed with a system-chosen one.
TEST_F(Settings, AHalfGivenPairFallsBackWhole)
{
    MemoryRegistryPutText(HKLM, MAIN, "WindowX", "100");
    MemoryRegistryPutText(HKLM, MAIN, "WindowH", "300");
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.x, PLACEMENT_DEFAULT);
    EXPECT_EQ(w.y, PLACEMENT_DEFAULT);
    EXPECT_EQ(w.width, PLACEMENT_DEFAULT);
    EXPECT_EQ(w.height, PLACEMENT_DEFAULT);

    // Completing the first pair makes the position usable, while the size still lacks its width
    // and stays at the default.
    MemoryRegistryPutText(HKLM, MAIN, "WindowY", "50");
    LoadWindowSettings(&w);
    EXPECT_EQ(w.x, 100);
    EXPECT_EQ(w.y, 50);
    EXPECT_EQ(w.width, PLACEMENT_DEFAULT);
    EXPECT_EQ(w.height, PLACEMENT_DEFAULT);
}

struct LicenseCase {
    const char* label;
    std::string data;
    RegistryType type;
    bool read;
};

static std::ostream& operator<<(std::ostream& o, const LicenseCase& c)
{
    return o << c.label;
}

// The value is read as a number and must equal exactly 1. A single byte 01 counts, since the
// missing bytes are zero; the text "1" is 31 00, which is 49, and does not.
class LicenseValue : public Settings, public ::testing::WithParamInterface<LicenseCase> {};

TEST_P(LicenseValue, OnlyTheNumberOneMeansRead)
{
    PutBytes(HKLM, MAIN, "LicenseRead", GetParam().data, GetParam().type);
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.licenseRead, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Edges, LicenseValue, ::testing::Values(
    LicenseCase{"one", Dword(1), REGISTRY_NUMBER, true},
    LicenseCase{"zero", Dword(0), REGISTRY_NUMBER, false},
    LicenseCase{"two", Dword(2), REGISTRY_NUMBER, false},
    LicenseCase{"one byte", std::string("\x01", 1), REGISTRY_BINARY, true},
    LicenseCase{"text one", Text("1"), REGISTRY_TEXT, false}), CaseName());

struct MaximizedCase {
    const char* text;
    bool maximized;
};

[[maybe_unused]] void PrintTo(const MaximizedCase& k, std::ostream* os)
{
    *os << "text_" << k.text;
}

// Follows the same first-character rule as the monochrome flag, so "11" is true and the word
// "true" is false.
class MaximizedText : public Settings, public ::testing::WithParamInterface<MaximizedCase> {};

TEST_P(MaximizedText, FirstCharacterOneShowsMaximised)
{
    MemoryRegistryPutText(HKLM, MAIN, "Maximized", GetParam().text);
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.maximized, GetParam().maximized);
}

INSTANTIATE_TEST_SUITE_P(Edges, MaximizedText, ::testing::Values(
    MaximizedCase{"1", true}, MaximizedCase{"0", false}, MaximizedCase{"", false},
    MaximizedCase{"11", true}, MaximizedCase{"true", false}), CaseName());

// ---- Saving -------------------------------------------------------------------

TEST_F(Settings, SaveInNormalStateWritesEverything)
{
    highScore = 4321;
    fieldSize = 4096;
    WindowPlacement p = Placement(WINDOW_NORMAL, 10, 20, 650, 500);
    SaveSettings(highScore, fieldSize, &p);
    RegistryType type;
    EXPECT_EQ(Stored(HKLM, MAIN, "HiScore", &type), Dword(4321));
    EXPECT_EQ(type, REGISTRY_NUMBER);
    EXPECT_EQ(Stored(HKLM, MAIN, "LicenseRead", &type), Dword(1));
    EXPECT_EQ(type, REGISTRY_NUMBER);
    EXPECT_EQ(Stored(HKLM, MAIN, "FieldSize", &type), Text("8"));
    EXPECT_EQ(type, REGISTRY_TEXT);
    EXPECT_EQ(Stored(HKLM, MAIN, "Maximized", &type), Text("0"));
    EXPECT_EQ(type, REGISTRY_TEXT);
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowX"), Text("10"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowY"), Text("20"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowW"), Text("640"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowH"), Text("480"));
    // The exit save asks for KEY_WRITE on the main key.
    EXPECT_EQ(MemoryRegistryLog().front(), std::string("open HKLM ") + MAIN + " write");
}

// The size is still right when edges are negative: -1000 - (-1920) = 920 and 700 - (-4) = 704.
TEST_F(Settings, NegativePlacementIsWrittenSigned)
{
    WindowPlacement p = Placement(WINDOW_NORMAL, -1920, -4, -1000, 700);
    SaveSettings(highScore, fieldSize, &p);
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowX"), Text("-1920"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowY"), Text("-4"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowW"), Text("920"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowH"), Text("704"));
}

// A score of zero means there is nothing to record, so a run without a finished game must not wipe
// a stored 9000.
TEST_F(Settings, AZeroHighScoreLeavesTheStoredOne)
{
    MemoryRegistryPutNumber(HKLM, MAIN, "HiScore", 9000);
    highScore = 0;
    WindowPlacement p = Placement(WINDOW_NORMAL, 0, 0, 100, 100);
    SaveSettings(highScore, fieldSize, &p);
    EXPECT_EQ(Stored(HKLM, MAIN, "HiScore"), Dword(9000));
}

// Two copies of the game: the one closed last had the lower score.
struct TwoCopiesCase {
    const char* name;
    int32_t stored;  // what the other copy saved meanwhile; 0: nothing
    int32_t own;
    int32_t kept;
};

void PrintTo(const TwoCopiesCase& c, std::ostream* os)
{
    *os << c.name;
}

class TwoCopies : public Settings, public ::testing::WithParamInterface<TwoCopiesCase> {};

TEST_P(TwoCopies, TheSaveKeepsTheHigherScore)
{
    const TwoCopiesCase& c = GetParam();
    // Zero leaves the registry without a score, which is a different case from storing the number
    // 0.
    if (c.stored != 0)
        MemoryRegistryPutNumber(HKLM, MAIN, "HiScore", c.stored);
    highScore = c.own;
    WindowPlacement p = Placement(WINDOW_NORMAL, 0, 0, 100, 100);
    SaveSettings(highScore, fieldSize, &p);
    // An expected 0 means that no value is written at all, so the result is the absent marker and
    // not four zero bytes.
    EXPECT_EQ(Stored(HKLM, MAIN, "HiScore"), c.kept ? Dword(c.kept) : std::string("<absent>"));
    // The rest of the save is the same whichever score wins.
    EXPECT_EQ(Stored(HKLM, MAIN, "LicenseRead"), Dword(1));
}

// A negative stored score counts as none, as it does when loading, so 42 replaces -5. Without the
// comparison the copy closed last would turn 5900 into 1500.
INSTANTIATE_TEST_SUITE_P(Scores, TwoCopies, ::testing::Values(
    TwoCopiesCase{"OtherCopyHigher", 5900, 1500, 5900},
    TwoCopiesCase{"OwnHigher", 1500, 5900, 5900},
    TwoCopiesCase{"Equal", 7675, 7675, 7675},
    TwoCopiesCase{"NothingStored", 0, 42, 42},
    TwoCopiesCase{"StoredNegativeCountsAsNone", -5, 42, 42},
    TwoCopiesCase{"NoGameFinishedAnywhere", 0, 0, 0}), CaseName());

// The comparison has to use the score in the root that takes the save. With the machine's key
// refused, that is the user's 10025, which must survive the lower 7675.
TEST_F(Settings, TheOtherCopysScoreUnderTheUsersKeyIsKeptToo)
{
    // A standard user: both copies save under HKEY_CURRENT_USER.
    MemoryRegistryRefuseWriting(HKLM, true);
    MemoryRegistryPutNumber(HKCU, MAIN, "HiScore", 10025);
    highScore = 7675;
    WindowPlacement p = Placement(WINDOW_NORMAL, 0, 0, 100, 100);
    SaveSettings(highScore, fieldSize, &p);
    EXPECT_EQ(Stored(HKCU, MAIN, "HiScore"), Dword(10025));
}

// A maximized window's rectangle is the screen's, not the size to return to, so the four placement
// values stay as they were. Those that did not exist are not created either.
TEST_F(Settings, MaximisedSavesOneAndKeepsThePlacement)
{
    MemoryRegistryPutText(HKLM, MAIN, "WindowX", "33");
    MemoryRegistryPutText(HKLM, MAIN, "WindowW", "333");
    WindowPlacement p = Placement(WINDOW_MAXIMIZED, -4, -4, 1028, 772);
    SaveSettings(highScore, fieldSize, &p);
    EXPECT_EQ(Stored(HKLM, MAIN, "Maximized"), Text("1"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowX"), Text("33"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowW"), Text("333"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowY"), "<absent>");
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowH"), "<absent>");
}

// A minimized window reports a rectangle far off the screen, and its state says nothing about
// whether it was maximized before. Both are therefore left at their earlier values, so the next
// start does not open out of sight.
TEST_F(Settings, MinimisedSavesNeitherMaximizedNorPlacement)
{
    MemoryRegistryPutText(HKLM, MAIN, "Maximized", "1");
    MemoryRegistryPutText(HKLM, MAIN, "WindowX", "33");
    highScore = 12;
    fieldSize = 20480;
    WindowPlacement p = Placement(WINDOW_MINIMIZED, -32000, -32000, -31840, -31970);
    SaveSettings(highScore, fieldSize, &p);
    EXPECT_EQ(Stored(HKLM, MAIN, "Maximized"), Text("1"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowX"), Text("33"));
    EXPECT_EQ(Stored(HKLM, MAIN, "WindowY"), "<absent>");
    // The rest of the save still happens.
    EXPECT_EQ(Stored(HKLM, MAIN, "HiScore"), Dword(12));
    EXPECT_EQ(Stored(HKLM, MAIN, "LicenseRead"), Dword(1));
    EXPECT_EQ(Stored(HKLM, MAIN, "FieldSize"), Text("-8"));
}

// Follows a value through load, reset and save: "9" clamps to 4096 and is written back as "8", and
// "-20" becomes 20480 and then "-8". The reset is what carries the loaded size into the global
// that is saved.
TEST_F(Settings, OutOfRangeFieldSizeComesBackClamped)
{
    // The program starts from what was read and saves its field size.
    MemoryRegistryPutText(HKLM, MAIN, "FieldSize", "9");
    LoadSettings(&loaded);
    ResetToStartup(1, loaded);
    // The minimized state keeps placement values out of this save, so the empty rectangle has no
    // effect.
    WindowPlacement p = Placement(WINDOW_MINIMIZED, 0, 0, 0, 0);
    SaveSettings(highScore, fieldSize, &p);
    EXPECT_EQ(Stored(HKLM, MAIN, "FieldSize"), Text("8"));

    MemoryRegistryPutText(HKLM, MAIN, "FieldSize", "-20");
    LoadSettings(&loaded);
    ResetToStartup(1, loaded);
    SaveSettings(highScore, fieldSize, &p);
    EXPECT_EQ(Stored(HKLM, MAIN, "FieldSize"), Text("-8"));
}

// With both roots refusing, the save and the licence call must give up quietly, and must not leave
// an empty key behind.
TEST_F(Settings, NothingIsSavedWhenNoKeyOpensForWriting)
{
    MemoryRegistryRefuseWriting(HKLM, true);
    MemoryRegistryRefuseWriting(HKCU, true);
    highScore = 100;
    WindowPlacement p = Placement(WINDOW_NORMAL, 0, 0, 100, 100);
    SaveSettings(highScore, fieldSize, &p);
    StoreLicenseRead();
    EXPECT_FALSE(MemoryRegistryKeyExists(HKLM, MAIN));
    EXPECT_FALSE(MemoryRegistryKeyExists(HKCU, MAIN));
}

// ---- The user-key fallback ------------------------------------------------

TEST_F(Settings, ReadsPreferTheUsersValueThenTheMachines)
{
    MemoryRegistryPutText(HKLM, MAIN, "DrawDelay", "30");
    MemoryRegistryPutText(HKCU, MAIN, "DrawDelay", "40");
    MemoryRegistryPutText(HKLM, MAIN, "FieldSize", "2");
    MemoryRegistryPutText(HKCU, KEYS, "Fire", "13");
    MemoryRegistryPutText(HKLM, KEYS, "Bomb", "66");
    LoadSettings(&loaded);
    EXPECT_EQ(loaded.frameDelay, 40);
    EXPECT_EQ(loaded.fieldSize, 10240);
    EXPECT_EQ(loaded.keys.fire, 13);
    EXPECT_EQ(loaded.keys.bomb, 66);
    EXPECT_EQ(loaded.keys.shield, 9);

    MemoryRegistryPutNumber(HKLM, MAIN, "HiScore", 5000);
    MemoryRegistryPutNumber(HKCU, MAIN, "HiScore", 7000);
    MemoryRegistryPutText(HKLM, PALETTE, "Red", "1,2,3");
    MemoryRegistryPutText(HKCU, PALETTE, "Red", "4,5,6");
    MemoryRegistryPutText(HKLM, PALETTE, "Mono", "1");
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.highScore, 7000);
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_EQ(p.colors[5].red, 4);
    EXPECT_EQ(p.colors[5].blue, 6);
    EXPECT_TRUE(p.mono);
}

// Existing under the user's key is not enough; the value must also be usable. The empty delay, the
// 41 bytes of field size and the 10 bytes offered as a score are each passed over, and the
// machine's 70, "-3" and 800 are taken.
TEST_F(Settings, AnUnusableUserValueFallsThroughToTheMachines)
{
    MemoryRegistryPutText(HKCU, MAIN, "DrawDelay", "");
    MemoryRegistryPutText(HKLM, MAIN, "DrawDelay", "70");
    MemoryRegistryPutText(HKCU, MAIN, "FieldSize", (std::string(40, '1')).c_str());
    MemoryRegistryPutText(HKLM, MAIN, "FieldSize", "-3");
    MemoryRegistryPutText(HKCU, MAIN, "HiScore", "long text");
    MemoryRegistryPutNumber(HKLM, MAIN, "HiScore", 800);
    LoadSettings(&loaded);
    EXPECT_EQ(loaded.frameDelay, 70);
    EXPECT_EQ(loaded.fieldSize, 15360);
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.highScore, 800);
}

TEST_F(Settings, ReadsWorkWhenTheMachinesKeyCannotBeCreated)
{
    MemoryRegistryRefuseWriting(HKLM, true);
    MemoryRegistryPutText(HKCU, MAIN, "DrawDelay", "25");
    LoadSettings(&loaded);
    EXPECT_EQ(loaded.frameDelay, 25);
    EXPECT_EQ(loaded.fieldSize, FIELD_SIZE_NORMAL);
    // Loading must not create the key as a side effect, which a create-or-open call would do.
    EXPECT_FALSE(MemoryRegistryKeyExists(HKLM, MAIN));
}

// Refusing writes must not hide what can still be read. One value is planted under each of the
// three paths, so that no loader can ask for too much access unnoticed.
TEST_F(Settings, HandEditsUnderTheMachinesKeyStillWorkForAStandardUser)
{
    MemoryRegistryPutText(HKLM, MAIN, "DrawDelay", "35");
    MemoryRegistryPutText(HKLM, KEYS, "Thrust", "87");
    MemoryRegistryPutText(HKLM, PALETTE, "Black", "0,0,64");
    MemoryRegistryRefuseWriting(HKLM, true);
    LoadSettings(&loaded);
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_EQ(loaded.frameDelay, 35);
    EXPECT_EQ(loaded.keys.thrust, 87);
    EXPECT_EQ(p.colors[0].blue, 64);
}

// The whole save moves to the user's root, not just the values that failed. The machine's older
// score of 1000 stays as it was, and no licence value appears beside it.
TEST_F(Settings, AStandardUsersSaveGoesToTheUsersKey)
{
    MemoryRegistryPutNumber(HKLM, MAIN, "HiScore", 1000);
    MemoryRegistryRefuseWriting(HKLM, true);
    highScore = 2500;
    fieldSize = 11264;
    WindowPlacement p = Placement(WINDOW_NORMAL, 5, 6, 105, 206);
    SaveSettings(highScore, fieldSize, &p);
    EXPECT_EQ(Stored(HKCU, MAIN, "HiScore"), Dword(2500));
    EXPECT_EQ(Stored(HKCU, MAIN, "LicenseRead"), Dword(1));
    EXPECT_EQ(Stored(HKCU, MAIN, "FieldSize"), Text("1"));
    EXPECT_EQ(Stored(HKCU, MAIN, "Maximized"), Text("0"));
    EXPECT_EQ(Stored(HKCU, MAIN, "WindowH"), Text("200"));
    EXPECT_EQ(Stored(HKLM, MAIN, "HiScore"), Dword(1000));
    EXPECT_FALSE(MemoryRegistryHas(HKLM, MAIN, "LicenseRead"));
}

// Runs the full cycle of a user without write access: an empty first load, a save that lands under
// the user's key, and a load that finds it there.
TEST_F(Settings, TheHighScoreSurvivesAStandardUsersRuns)
{
    MemoryRegistryRefuseWriting(HKLM, true);
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.highScore, 0);
    EXPECT_FALSE(w.licenseRead);
    highScore = 31337;
    WindowPlacement p = Placement(WINDOW_NORMAL, 40, 50, 680, 530);
    SaveSettings(highScore, fieldSize, &p);

    // Stands for a new run, in which the program no longer holds the score; the value checked next
    // has to come from the registry.
    highScore = 0;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.highScore, 31337);
    EXPECT_TRUE(w.licenseRead);
    EXPECT_EQ(w.x, 40);
    EXPECT_EQ(w.height, 480);
}

// The user's key is a fallback and not a second copy. Creating values there on each save would
// make them take precedence over later changes to the machine's key.
TEST_F(Settings, AWritableMachineKeyTakesTheSaveAndLeavesTheUsersKeyEmpty)
{
    highScore = 600;
    WindowPlacement p = Placement(WINDOW_NORMAL, 0, 0, 10, 10);
    SaveSettings(highScore, fieldSize, &p);
    StoreLicenseRead();
    EXPECT_EQ(Stored(HKLM, MAIN, "HiScore"), Dword(600));
    const char* names[] = {"HiScore", "LicenseRead", "FieldSize", "Maximized",
                           "WindowX", "WindowY",     "WindowW",   "WindowH"};
    for (const char* n : names)
        EXPECT_FALSE(MemoryRegistryHas(HKCU, MAIN, n)) << n;
}

// Because reads prefer the user's value, an old 100 there would hide a new 900 saved under the
// machine's key. The save therefore updates user values that already exist, but adds none:
// "WindowX" becomes "70" while "WindowY" remains absent.
TEST_F(Settings, AMachineSaveRefreshesTheUsersCopiesSoTheyCannotShadowIt)
{
    // An earlier run without the right to write the machine's key left
    // these under the user's key.
    MemoryRegistryPutNumber(HKCU, MAIN, "HiScore", 100);
    MemoryRegistryPutText(HKCU, MAIN, "WindowX", "1");
    highScore = 900;
    WindowPlacement p = Placement(WINDOW_NORMAL, 70, 80, 170, 180);
    SaveSettings(highScore, fieldSize, &p);
    EXPECT_EQ(Stored(HKLM, MAIN, "HiScore"), Dword(900));
    EXPECT_EQ(Stored(HKCU, MAIN, "HiScore"), Dword(900));
    EXPECT_EQ(Stored(HKCU, MAIN, "WindowX"), Text("70"));
    EXPECT_FALSE(MemoryRegistryHas(HKCU, MAIN, "WindowY"));

    // Loads again to prove the effect and not just the stored bytes: whichever root answers, the
    // result is the newly saved one.
    highScore = 0;
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_EQ(w.highScore, 900);
    EXPECT_EQ(w.x, 70);
}

TEST_F(Settings, LicenseReadIsStoredAsANumberWithTheSetValueRight)
{
    StoreLicenseRead();
    RegistryType type;
    EXPECT_EQ(Stored(HKLM, MAIN, "LicenseRead", &type), Dword(1));
    EXPECT_EQ(type, REGISTRY_NUMBER);
    // The licence call stores a single value and so asks for the narrower right, where the exit
    // save asks for "write".
    EXPECT_EQ(MemoryRegistryLog().front(), std::string("open HKLM ") + MAIN + " set-value");
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_TRUE(w.licenseRead);
}

// The fallback also applies to the licence call on its own, and the later load finds the value
// through the user's key, so the licence counts as read on the next start.
TEST_F(Settings, LicenseReadFallsBackToTheUsersKey)
{
    MemoryRegistryRefuseWriting(HKLM, true);
    StoreLicenseRead();
    EXPECT_EQ(Stored(HKCU, MAIN, "LicenseRead"), Dword(1));
    EXPECT_FALSE(MemoryRegistryKeyExists(HKLM, MAIN));
    WindowSettings w;
    LoadWindowSettings(&w);
    EXPECT_TRUE(w.licenseRead);
}

TEST_F(Settings, NoKeyOpeningAtAllGivesEveryDefault)
{
    MemoryRegistryRefuseOpening(HKLM, true);
    MemoryRegistryRefuseOpening(HKCU, true);
    // Gives the members values other than their defaults, so the checks below show that the loader
    // resets them even when neither root can be opened.
    loaded.frameDelay = 1;
    loaded.fieldSize = 4096;
    loaded.keys = KeyBindings{1, 2, 3, 4, 5, 6, 7};
    LoadSettings(&loaded);
    WindowSettings w;
    w.highScore = 3;
    LoadWindowSettings(&w);
    PaletteSettings p;
    LoadPaletteSettings(&p);
    EXPECT_EQ(loaded.frameDelay, 50);
    EXPECT_EQ(loaded.fieldSize, FIELD_SIZE_NORMAL);
    // Compares the bindings as one block, so a binding added to the struct later is covered
    // without another line here.
    EXPECT_EQ(memcmp(&loaded.keys, &defaultKeyBindings, sizeof loaded.keys), 0);
    EXPECT_EQ(w.highScore, 0);
    EXPECT_EQ(w.x, PLACEMENT_DEFAULT);
    EXPECT_FALSE(w.licenseRead);
    EXPECT_FALSE(p.mono);
    ExpectDefaultColors(p);
}

// ---- Text helpers -----------------------------------------------------------

TEST(SettingsText, FormatDecimalCoversTheWholeRangeAndNeverOverruns)
{
    // Twelve bytes are exactly enough for the longest number: "-2147483648" has 11 characters,
    // plus the terminator. This number is the critical one, as its positive counterpart does not
    // fit in 32 bits.
    char b[12];
    EXPECT_EQ(FormatDecimal(INT32_MIN, b, sizeof b), 11u);
    EXPECT_STREQ(b, "-2147483648");
    EXPECT_EQ(FormatDecimal(0, b, sizeof b), 1u);
    EXPECT_STREQ(b, "0");
    char small[4];
    // Fills the buffer with a non-zero character, so a missing terminator cannot go unnoticed.
    memset(small, 'x', sizeof small);
    // Text that does not fit is cut at the end: four bytes hold "123" and the terminator. The
    // result is the number of characters written, not the six that would have been needed.
    EXPECT_EQ(FormatDecimal(123456, small, sizeof small), 3u);
    EXPECT_STREQ(small, "123");
}

// Registry data may come without a terminator, so the length is the smaller of the limit and the
// first zero byte's position. The array of four letters has no zero at all and must give 4 without
// a read beyond it.
TEST(SettingsText, BoundedTextLengthStopsAtTheLimit)
{
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(BoundedTextLength(unterminated, 4), 4u);
    EXPECT_EQ(BoundedTextLength("ab\0cd", 5), 2u);
    EXPECT_EQ(BoundedTextLength("", 32), 0u);
}

TEST(SettingsText, ConversionsReadOnlyTheGivenBytes)
{
    // Digits beyond length are not part of the number.
    EXPECT_EQ(DecimalFromText("12345", 3), 123);
    // Three bytes hold just "1,2", so blue has no comma before it and keeps 255, although a 3
    // follows in memory.
    Rgb c = ColorFromText("1,2,3", 3);
    EXPECT_EQ(c.red, 1);
    EXPECT_EQ(c.green, 2);
    EXPECT_EQ(c.blue, 255);
}
