// kravolt-gdi-compare: the rasterizer's half of the comparison, and the
// maker of its single-operation cases.
//
//     kravolt-gdi-compare cases [--sample K] [--screen W H WMM HMM] OUT
//         writes the generated cases (one in K with --sample) for the
//         screen GDI reports (the default screen's otherwise)
//     kravolt-gdi-compare compare CASES GDI [--checks LIST] [--pixels PIXELS] [--show N]
//         draws CASES through the rasterizer's seam on the screen GDI
//         reported in GDI (kravolt-gdi-draw's output), compares every
//         DC's extents and every check's digest with GDI's, and writes
//         the checks that differ to LIST; with PIXELS (kravolt-gdi-draw's
//         lit pixels of those checks) counts and shows the pixels that
//         differ. Exit 0 when nothing differs, 1 when something does, 2
//         on bad input.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>

#include "core/motion.h"
#include "core/sys.h"
#include "shell/picture/sys_raster.h"
#include "tools/gdi_compare/case_file.h"
#include "tools/gdi_compare/picture.h"
#include "tools/gdi_compare/single_cases.h"

// Dispatches on the first argument either to a generator of drawing cases or to a comparison that
// redraws a case file and holds it against GDI's recorded results. The comparison walks two files
// in lock step: a case's begin line and each new field use up one extents line of GDI's output,
// and each check uses up one digest line. Drawing goes through the field DC into the global
// fieldBuffer, and the pixels are read back from there. The field screen has to be set before the
// first case is drawn. Counts gather per case, then per label, then in a total that decides the
// exit code.
static int Fail(const char* reason)
{
    fprintf(stderr, "kravolt-gdi-compare: %s\n", reason);
    return 2;
}

// The same struct serves one case, one label and the grand total. The zero initialisers matter:
// Tally() is the reset at the start of a case, and a label's first lookup in the map starts from
// zeros too.
struct Tally {
    long cases = 0, checks = 0, lit = 0;
    long extentsDiffer = 0;  // cases with a DC whose extents are not GDI's
    long checksDiffer = 0, checksDifferAgreeing = 0;  // the latter where the extents agree
    long checksCounted = 0;  // differing checks whose pixels GDI's pixel file holds
    long pixelsDiffer = 0, pixelsDifferAgreeing = 0;
};

// Sums field by field, so a counter added to Tally has to be added here as well, or it stays 0 in
// the label lines and the total.
static void Add(Tally* t, const Tally& c)
{
    t->cases += c.cases;
    t->checks += c.checks;
    t->lit += c.lit;
    t->extentsDiffer += c.extentsDiffer;
    t->checksDiffer += c.checksDiffer;
    t->checksDifferAgreeing += c.checksDifferAgreeing;
    t->checksCounted += c.checksCounted;
    t->pixelsDiffer += c.pixelsDiffer;
    t->pixelsDifferAgreeing += c.pixelsDifferAgreeing;
}

// pixels says whether a pixel file was given; without one the pixel counters are all 0 and their
// columns are left out. The percentage is taken of the pixels GDI lit, so 5 differing of 2000 lit
// prints 0.25%, and a tally with nothing lit prints 0.00 instead of dividing by zero.
static void PrintTally(const char* name, const Tally& t, bool pixels)
{
    printf("%-10s cases %7ld  checks %7ld  lit %10ld  extents differ %6ld  checks differ %6ld"
           " (%ld where the extents agree)",
           name, t.cases, t.checks, t.lit, t.extentsDiffer, t.checksDiffer,
           t.checksDifferAgreeing);
    if (pixels)
        printf("  pixels differ %8ld (%ld where the extents agree; %.2f%% of lit; in %ld checks)",
               t.pixelsDiffer, t.pixelsDifferAgreeing,
               t.lit ? 100.0 * (double)t.pixelsDiffer / (double)t.lit : 0.0, t.checksCounted);
    printf("\n");
}

static int MakeCases(int argc, char** argv)
{
    const char* usage = "usage: kravolt-gdi-compare cases [--sample K] [--screen W H WMM HMM] OUT";
    uint32_t sample = 1;
    FieldScreen screen = DEFAULT_FIELD_SCREEN;
    const char* path = nullptr;
    // Starts at 2 because argv[1] is the command word that main matched.
    for (int i = 2; i < argc; i++) {
        if (strcmp(argv[i], "--sample") == 0 && i + 1 < argc) {
            sample = (uint32_t)strtoul(argv[++i], nullptr, 10);
        } else if (strcmp(argv[i], "--screen") == 0 && i + 4 < argc) {
            screen.widthPixels = atoi(argv[++i]);
            screen.heightPixels = atoi(argv[++i]);
            screen.widthMm = atoi(argv[++i]);
            screen.heightMm = atoi(argv[++i]);
            SetFieldScreen(screen);
            // Reading the current screen back shows whether SetFieldScreen took the values; a
            // screen it did not take unchanged is refused before any case is written for it.
            if (memcmp(&CurrentFieldScreen(), &screen, sizeof screen) != 0)
                return Fail("the screen is not one a display has");
        } else if (!path) {
            path = argv[i];
        } else {
            return Fail(usage);
        }
    }
    // strtoul gives 0 for text that is no number, so "--sample abc" ends here just as "--sample 0"
    // does.
    if (!path || sample == 0)
        return Fail(usage);
    FILE* out = fopen(path, "w");
    if (!out)
        return Fail("cannot write the case file");
    long n = WriteSingleCases(out, sample, screen);
    // Buffered text may reach the disk only at the close, so a write error can first show here;
    // the count is printed only once the close has succeeded.
    if (fclose(out) != 0)
        return Fail("cannot write the case file");
    printf("%ld cases\n", n);
    return 0;
}

// GDI's lines, read in step with the cases.
static bool ReadExtents(FILE* gdi, long caseNumber, long v[6])
{
    // The six values come in the order SameExtents expects: window extent x and y, viewport extent
    // x and y, origin x and y. A line with another case number counts as a failure, since from
    // there on the two files no longer describe the same case.
    long c;
    return fscanf(gdi, " m %ld %ld %ld %ld %ld %ld %ld", &c, &v[0], &v[1], &v[2], &v[3],
                  &v[4], &v[5]) == 7 &&
           c == caseNumber;
}

// Takes one digest line: " k 3 0 25 1f" is case 3, check 0, 25 lit pixels and the hexadecimal hash
// 31. d is written only after both numbers match, so on false it is left untouched.
static bool ReadCheck(FILE* gdi, long caseNumber, long checkNumber, PictureDigest* d)
{
    long c, k;
    unsigned lit;
    unsigned long long hash;
    if (fscanf(gdi, " k %ld %ld %u %llx", &c, &k, &lit, &hash) != 4 || c != caseNumber ||
        k != checkNumber)
        return false;
    d->lit = lit;
    d->hash = hash;
    return true;
}

// An exact match of all six numbers; a difference of one unit in a single extent already counts as
// a disagreement.
static bool SameExtents(const FieldMapping& m, const long v[6])
{
    return m.windowExtX == v[0] && m.windowExtY == v[1] && m.viewportExtX == v[2] &&
           m.viewportExtY == v[3] && m.originX == v[4] && m.originY == v[5];
}

// One byte per pixel, row after row: in a buffer 100 wide, (3,2) is byte 203. There is no bounds
// check here, so the caller has to keep x and y inside the buffer.
static uint8_t PixelAt(int32_t x, int32_t y)
{
    return fieldBuffer.pixels[(size_t)y * (size_t)fieldBuffer.width + (size_t)x];
}

// Grows r by the pixel positions of n world points. n must not exceed MAX_SHAPE_POINTS, the size
// of the local arrays, and m must be the mapping of the DC the points are drawn on, or the
// rectangle covers the wrong pixels.
static PixelRect AddToRect(PixelRect r, const FieldMapping& m, const FieldPoint* p, int n)
{
    int32_t px[MAX_SHAPE_POINTS], py[MAX_SHAPE_POINTS];
    for (int i = 0; i < n; i++)
        MapPoint(m, p[i].x, p[i].y, &px[i], &py[i]);
    return AddPointsToRect(r, px, py, n, fieldBuffer.width, fieldBuffer.height);
}

static void ClearRect(const PixelRect& r)
{
    // Leaves before right - left is used as a memset length. For other rectangles right and bottom
    // are exclusive.
    if (RectEmpty(r))
        return;
    for (int32_t y = r.top; y < r.bottom; y++)
        memset(fieldBuffer.pixels + (size_t)y * (size_t)fieldBuffer.width + r.left, 0,
               (size_t)(r.right - r.left));
}

// Where the comparison stands in the case file. number starts at -1 so that the first case becomes
// 0, and check is the number of the next check within the case. mapping has to be renewed whenever
// fieldSize changes. extentsAgree covers all the DCs of the case so far: once false, it stays
// false until the next case begins.
struct CaseState {
    long number = -1;
    long check = 0;
    char label[CASE_LABEL_SIZE] = "";
    int32_t width = 0, height = 0, fieldSize = 0;
    bool extentsAgree = true;
    long extents[6] = {0, 0, 0, 0, 0, 0};
    FieldMapping mapping;
};

// GDI's lit pixels of some of the differing checks, in order.
struct PixelReader {
    FILE* in;
    bool pending;  // a record's heading is read and its pixels are not
    long caseNumber, checkNumber;
};

// The pixels GDI lit at one check against the field buffer there: how many
// differ, -1 when the file does not hold that check, -2 when it is bad.
static long DifferingPixels(PixelReader* r, const CaseState& c, uint32_t rasterLit, int* shown,
                            int show)
{
    // The file may hold only some of the checks, so a heading read too early is kept for later
    // calls. With " d 5 2" pending, a call for case 4 gives -1 and keeps it, the call for case 5
    // check 2 uses it, and a call for case 6 gives -2, because the record was passed over.
    if (!r->pending) {
        if (fscanf(r->in, " d %ld %ld", &r->caseNumber, &r->checkNumber) != 2)
            return -1;
        r->pending = true;
    }
    if (r->caseNumber != c.number || r->checkNumber != c.check)
        return r->caseNumber < c.number || (r->caseNumber == c.number && r->checkNumber < c.check)
                   ? -2
                   : -1;
    r->pending = false;
    long differ = 0, atRasterLit = 0;
    char text[64];
    for (;;) {
        // x is read as text because a lone "." ends the record where the next x would stand. The
        // width 63 leaves room for the terminator in text.
        if (fscanf(r->in, " %63s", text) != 1)
            return -2;
        if (strcmp(text, ".") == 0)
            break;
        int x = atoi(text);
        int y, index;
        // Refusing positions outside the case's picture keeps the PixelAt call below inside the
        // buffer.
        if (fscanf(r->in, " %d %d", &y, &index) != 2 || x < 0 || y < 0 || x >= c.width ||
            y >= c.height)
            return -2;
        uint8_t mine = PixelAt(x, y);
        if (mine != 0)
            atRasterLit++;
        // Counts both a pixel the rasterizer left at 0 and one it lit in another colour. Past the
        // show limit the printing stops but the counting goes on.
        if (mine != index) {
            differ++;
            if (*shown < show) {
                printf("  case %ld (%s, %dx%d, field %d) check %ld: (%d,%d) GDI %d, rasterizer %d\n",
                       c.number, c.label, (int)c.width, (int)c.height, (int)c.fieldSize,
                       c.check, x, y, index, mine);
                ++*shown;
            }
        }
    }
    // Lit by the rasterizer where GDI left the background.
    long onlyMine = (long)rasterLit - atRasterLit;
    if (onlyMine > 0 && *shown < show) {
        printf("  case %ld (%s) check %ld: %ld pixels lit by the rasterizer alone\n", c.number,
               c.label, c.check, onlyMine);
        ++*shown;
    }
    // The record lists GDI's lit pixels only, so the rasterizer's extra ones come from a
    // subtraction. If it lit 50 pixels and 46 of them are at listed positions, 4 are its own; with
    // 3 listed pixels that differ, the result is 7.
    return differ + onlyMine;
}

static int Compare(int argc, char** argv)
{
    const char* casesPath = nullptr;
    const char* gdiPath = nullptr;
    const char* listPath = nullptr;
    const char* pixelsPath = nullptr;
    int show = 10;
    const char* usage =
        "usage: kravolt-gdi-compare compare CASES GDI [--checks LIST] [--pixels PIXELS] [--show N]";
    // The first bare argument is CASES and the second GDI; a third one ends in the usage message.
    for (int i = 2; i < argc; i++) {
        if (strcmp(argv[i], "--checks") == 0 && i + 1 < argc)
            listPath = argv[++i];
        else if (strcmp(argv[i], "--pixels") == 0 && i + 1 < argc)
            pixelsPath = argv[++i];
        else if (strcmp(argv[i], "--show") == 0 && i + 1 < argc)
            show = atoi(argv[++i]);
        else if (!casesPath)
            casesPath = argv[i];
        else if (!gdiPath)
            gdiPath = argv[i];
        else
            return Fail(usage);
    }
    if (!casesPath || !gdiPath)
        return Fail(usage);
    FILE* in = fopen(casesPath, "r");
    FILE* gdi = fopen(gdiPath, "r");
    if (!in || !gdi)
        return Fail("cannot read the case file or GDI's output");
    FILE* list = listPath ? fopen(listPath, "w") : nullptr;
    PixelReader pixelReader = {pixelsPath ? fopen(pixelsPath, "r") : nullptr, false, 0, 0};
    FILE* pixels = pixelReader.in;
    // Either file may be absent, but one that was asked for and does not open is an error.
    if ((listPath && !list) || (pixelsPath && !pixels))
        return Fail("cannot open the check list or the pixel file");

    FieldScreen screen;
    // The screen line has to come before everything else in GDI's output, since the extents and
    // check lines are read on from this position.
    if (fscanf(gdi, " screen %d %d %d %d", &screen.widthPixels, &screen.heightPixels,
               &screen.widthMm, &screen.heightMm) != 4)
        return Fail("GDI's output names no screen");
    SetFieldScreen(screen);
    if (memcmp(&CurrentFieldScreen(), &screen, sizeof screen) != 0)
        return Fail("GDI reports a screen the rasterizer does not take");
    printf("screen as GDI reports it: %d x %d pixels, %d x %d mm\n", (int)screen.widthPixels,
           (int)screen.heightPixels, (int)screen.widthMm, (int)screen.heightMm);

    // The map sorts its keys, so the labels are printed in alphabetical order, whatever their
    // order in the case file.
    std::map<std::string, Tally> tallies;
    Tally current;
    CaseState c;
    CaseLine line;
    long lineNumber = 0;
    char error[160];
    FieldDC dc = nullptr;
    // Bounds of what was drawn since the last clear. Checks and clears look only inside it, which
    // relies on the buffer being 0 everywhere else. A new drawing operation must therefore extend
    // it too, or its pixels would be missed by the digest and left over for the next case.
    PixelRect drawn = EMPTY_RECT;
    int shown = 0;
    while (ReadCaseLine(in, &line, &lineNumber, error, sizeof error)) {
        // dc is set by a case's begin line and null again after its end line, so it also tells
        // whether c.mapping and current belong to an open case.
        if (line.kind != CASE_BEGIN && !dc)
            return Fail("a drawing line outside a case");
        switch (line.kind) {
        case CASE_BEGIN:
            c.number++;
            c.check = 0;
            memcpy(c.label, line.label, sizeof c.label);
            // A case of the same size goes on with the buffer as it is, which the previous case's
            // end line has cleared.
            if (line.width != fieldBuffer.width || line.height != fieldBuffer.height) {
                if (!ResizeFieldBuffer(line.width, line.height))
                    return Fail("no memory for the field buffer");
            }
            c.width = line.width;
            c.height = line.height;
            // The global is set before the DC is taken, and the same value goes into the mapping,
            // so that drawn is worked out for the field being drawn.
            c.fieldSize = fieldSize = line.fieldSize;
            dc = GetFieldDC();
            c.mapping = MappingFor(c.width, c.height, fieldSize);
            if (!ReadExtents(gdi, c.number, c.extents))
                return Fail("GDI's output is out of step with the cases (extents)");
            c.extentsAgree = SameExtents(c.mapping, c.extents);
            current = Tally();
            current.cases = 1;
            drawn = EMPTY_RECT;
            break;
        case CASE_PEN:
            SysSelectPen(dc, line.index);
            break;
        case CASE_POLYLINE:
            drawn = AddToRect(drawn, c.mapping, line.points, line.count);
            SysPolyline(dc, line.points, line.count);
            break;
        case CASE_PIXEL:
            drawn = AddToRect(drawn, c.mapping, line.points, 1);
            SysSetPixel(dc, line.points[0].x, line.points[0].y, line.index);
            break;
        case CASE_FIELD:
            ReleaseFieldDC(dc);
            // The picture stays as it is across a change of field, so drawn is kept and goes on
            // growing under the new mapping.
            c.fieldSize = fieldSize = line.fieldSize;
            dc = GetFieldDC();
            c.mapping = MappingFor(c.width, c.height, fieldSize);
            if (!ReadExtents(gdi, c.number, c.extents))
                return Fail("GDI's output is out of step with the cases (extents)");
            // Only ever set to false here: an agreeing DC does not make up for an earlier one in
            // the same picture that differed.
            if (!SameExtents(c.mapping, c.extents))
                c.extentsAgree = false;
            break;
        case CASE_CLEAR:
            ClearRect(drawn);
            drawn = EMPTY_RECT;
            break;
        case CASE_CHECK: {
            // Background pixels are left out of the digest, so the size of the rectangle scanned
            // does not affect the result as long as it holds every lit pixel.
            PictureDigest mine = NewDigest(), theirs;
            for (int32_t y = drawn.top; y < drawn.bottom; y++)
                for (int32_t x = drawn.left; x < drawn.right; x++)
                    if (uint8_t v = PixelAt(x, y))
                        DigestPixel(&mine, x, y, v);
            if (!ReadCheck(gdi, c.number, c.check, &theirs))
                return Fail("GDI's output is out of step with the cases (checks)");
            current.checks++;
            // GDI's count, not the rasterizer's, is the base of the percentage in PrintTally.
            current.lit += theirs.lit;
            if (mine.lit != theirs.lit || mine.hash != theirs.hash) {
                current.checksDiffer++;
                if (c.extentsAgree)
                    current.checksDifferAgreeing++;
                // Both numbers count from 0, and check numbers start again in every case.
                if (list)
                    fprintf(list, "%ld %ld\n", c.number, c.check);
                if (pixels) {
                    long d = DifferingPixels(&pixelReader, c, mine.lit, &shown, show);
                    if (d == -2)
                        return Fail("GDI's pixel file is out of step with the checks");
                    // A check the pixel file does not hold gives -1 and adds nothing, so
                    // checksCounted can be lower than checksDiffer.
                    if (d >= 0) {
                        current.checksCounted++;
                        current.pixelsDiffer += d;
                        if (c.extentsAgree)
                            current.pixelsDifferAgreeing += d;
                    }
                }
            }
            // Moves on last, because ReadCheck, the list line and DifferingPixels above all need
            // the number of this check.
            c.check++;
            break;
        }
        case CASE_END:
            // Leaves the buffer all 0 for the next case, which starts with an empty drawn
            // rectangle and would not clear these pixels itself.
            ClearRect(drawn);
            ReleaseFieldDC(dc);
            dc = nullptr;
            if (!c.extentsAgree) {
                // Set to 1, not added to: a case counts once however many of its DCs disagree.
                current.extentsDiffer = 1;
                if (shown < show) {
                    printf("  case %ld (%s, %dx%d, field %d): GDI's extents window %ld x %ld, "
                           "viewport %ld x %ld, origin %ld, %ld; the rasterizer's %d x %d, "
                           "%d x %d, %d, %d\n",
                           c.number, c.label, (int)c.width, (int)c.height, (int)c.fieldSize,
                           c.extents[0], c.extents[1], c.extents[2], c.extents[3],
                           c.extents[4], c.extents[5], (int)c.mapping.windowExtX,
                           (int)c.mapping.windowExtY, (int)c.mapping.viewportExtX,
                           (int)c.mapping.viewportExtY, (int)c.mapping.originX,
                           (int)c.mapping.originY);
                    shown++;
                }
            }
            Add(&tallies[c.label], current);
            break;
        }
    }
    // The reading loop ends the same way at the end of the file and at a bad line; a reason in
    // error marks the bad line.
    if (error[0])
        return Fail(error);
    // A DC still held means that the last case had no end line, so its counts never reached the
    // tallies.
    if (dc)
        return Fail("the case file ends inside a case");
    if (list && fclose(list) != 0)
        return Fail("cannot write the check list");

    Tally total;
    for (const auto& t : tallies) {
        PrintTally(t.first.c_str(), t.second, pixels != nullptr);
        Add(&total, t.second);
    }
    PrintTally("all", total, pixels != nullptr);
    // The totals again as name and value pairs on one line; the pixel pairs follow only when a
    // pixel file was given.
    printf("summary: cases %ld checks %ld lit %ld extents-differ %ld checks-differ %ld "
           "checks-differ-where-extents-agree %ld",
           total.cases, total.checks, total.lit, total.extentsDiffer, total.checksDiffer,
           total.checksDifferAgreeing);
    if (pixels)
        printf(" pixels-differ %ld pixels-differ-where-extents-agree %ld checks-counted %ld",
               total.pixelsDiffer, total.pixelsDifferAgreeing, total.checksCounted);
    printf("\n");
    // Pixel counts have no say in the exit code: a differing check already makes it 1, with or
    // without a pixel file.
    return total.checksDiffer == 0 && total.extentsDiffer == 0 ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc >= 2 && strcmp(argv[1], "cases") == 0)
        return MakeCases(argc, argv);
    if (argc >= 2 && strcmp(argv[1], "compare") == 0)
        return Compare(argc, argv);
    return Fail("usage: kravolt-gdi-compare cases|compare ...");
}
