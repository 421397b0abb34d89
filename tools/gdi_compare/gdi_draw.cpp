// kravolt-gdi-draw: the GDI half of the comparison. Draws every case of a
// case file with GDI into a device-independent bitmap, on a DC mapped as
// GetFieldDC maps the field DC, with the game's palette and pens and the
// backend's own pen, polyline and pixel calls; writes the screen GDI
// measures the isotropic mode on, each DC's extents and each check's
// digest. A console program, so that it runs under Wine with no display.
//
//     kravolt-gdi-draw CASES OUT [CHECKS PIXELS]
//
// With CHECKS (lines "CASE CHECK", in order) the lit pixels of those checks
// go to PIXELS as well, for the native side to tell which pixels differ.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "core/sys.h"
#include "render/colors.h"
#include "tools/gdi_compare/case_file.h"
#include "tools/gdi_compare/picture.h"
#include "win32/field_dc.h"
#include "win32/main.h"
#include "win32/palette.h"

// The backend draws on the program's main window; here nothing does.
HINSTANCE appInstance;
HWND mainWindow;

static uint32_t paletteColor[PALETTE_SIZE];  // as the bitmap holds them: 0x00RRGGBB

static HBITMAP bitmap;
static uint32_t* bits;
static int32_t bitmapWidth, bitmapHeight;

static int Fail(const char* reason)
{
    fprintf(stderr, "kravolt-gdi-draw: %s\n", reason);
    return 2;
}

static bool MakeBitmap(int32_t width, int32_t height)
{
    if (bitmap && width == bitmapWidth && height == bitmapHeight)
        return true;
    if (bitmap)
        DeleteObject(bitmap);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first, as the field buffer
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = (uint32_t*)memory;
    bitmapWidth = width;
    bitmapHeight = height;
    return bitmap != nullptr;
}

// A fresh DC on the bitmap, mapped as the game maps its field DC.
static HDC FieldDCOnBitmap(int32_t w, int32_t h, int32_t size)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return nullptr;
    SelectObject(dc, bitmap);
    MapFieldDC(dc, w, h, size);
    return dc;
}

static void WriteExtents(FILE* out, long caseNumber, HDC dc)
{
    SIZE window, viewport;
    POINT origin;
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    GetViewportOrgEx(dc, &origin);
    fprintf(out, "m %ld %ld %ld %ld %ld %ld %ld\n", caseNumber, (long)window.cx,
            (long)window.cy, (long)viewport.cx, (long)viewport.cy, (long)origin.x,
            (long)origin.y);
}

static PixelRect AddToRect(PixelRect r, HDC dc, const FieldPoint* points, int n)
{
    POINT p[MAX_SHAPE_POINTS];
    int32_t px[MAX_SHAPE_POINTS], py[MAX_SHAPE_POINTS];
    memcpy(p, points, sizeof(POINT) * (size_t)n);
    LPtoDP(dc, p, n);
    for (int i = 0; i < n; i++) {
        px[i] = p[i].x;
        py[i] = p[i].y;
    }
    return AddPointsToRect(r, px, py, n, bitmapWidth, bitmapHeight);
}

static uint32_t IndexOf(uint32_t color)
{
    for (uint32_t i = 0; i < PALETTE_SIZE; i++) {
        if (paletteColor[i] == color)
            return i;
    }
    return 255;  // no colour of the palette: counts as a difference
}

static void ClearRect(const PixelRect& r)
{
    if (RectEmpty(r))
        return;
    for (int32_t y = r.top; y < r.bottom; y++)
        memset(bits + (size_t)y * (size_t)bitmapWidth + r.left, 0,
               sizeof(uint32_t) * (size_t)(r.right - r.left));
}

// The next check of CHECKS; -1 once there is none.
struct CheckList {
    FILE* in;
    long caseNumber, checkNumber;
};

static void NextListed(CheckList* list)
{
    if (!list->in || fscanf(list->in, "%ld %ld", &list->caseNumber, &list->checkNumber) != 2)
        list->caseNumber = list->checkNumber = -1;
}

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5)
        return Fail("usage: kravolt-gdi-draw CASES OUT [CHECKS PIXELS]");
    FILE* in = fopen(argv[1], "r");
    if (!in)
        return Fail("cannot read the case file");
    FILE* out = fopen(argv[2], "w");
    if (!out)
        return Fail("cannot write the output file");
    CheckList listed = {nullptr, -1, -1};
    FILE* pixelsOut = nullptr;
    if (argc == 5) {
        listed.in = fopen(argv[3], "r");
        pixelsOut = fopen(argv[4], "w");
        if (!listed.in || !pixelsOut)
            return Fail("cannot open the check list or the pixel file");
        NextListed(&listed);
    }

    PaletteSettings settings;
    settings.mono = false;
    memcpy(settings.colors, defaultColors, sizeof settings.colors);
    gamePalette = BuildPalette(&settings);
    if (!gamePalette || !CreatePens())
        return Fail("cannot make the palette and the pens");
    PALETTEENTRY entries[PALETTE_SIZE];
    GetPaletteEntries(gamePalette, 0, PALETTE_SIZE, entries);
    for (int i = 0; i < PALETTE_SIZE; i++) {
        paletteColor[i] = ((uint32_t)entries[i].peRed << 16) |
                          ((uint32_t)entries[i].peGreen << 8) | entries[i].peBlue;
        for (int j = 0; j < i; j++) {
            if (paletteColor[j] == paletteColor[i])
                return Fail("the palette's colours are not all different (a monochrome display?)");
        }
    }
    if (paletteColor[0] != 0)
        return Fail("palette entry 0 is not black");

    HDC screen = GetDC(nullptr);
    fprintf(out, "screen %d %d %d %d\n", GetDeviceCaps(screen, HORZRES),
            GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, HORZSIZE),
            GetDeviceCaps(screen, VERTSIZE));
    ReleaseDC(nullptr, screen);

    CaseLine line;
    long lineNumber = 0, caseNumber = -1, checkNumber = 0;
    char error[160];
    HDC dc = nullptr;
    int32_t width = 0, height = 0, pen = 0;
    PixelRect drawn = EMPTY_RECT;
    while (ReadCaseLine(in, &line, &lineNumber, error, sizeof error)) {
        if (line.kind != CASE_BEGIN && !dc)
            return Fail("a drawing line outside a case");
        switch (line.kind) {
        case CASE_BEGIN:
            if (dc)
                return Fail("a case inside a case");
            caseNumber++;
            checkNumber = 0;
            width = line.width;
            height = line.height;
            if (!MakeBitmap(width, height))
                return Fail("cannot make the bitmap");
            dc = FieldDCOnBitmap(width, height, line.fieldSize);
            if (!dc)
                return Fail("cannot make a DC");
            WriteExtents(out, caseNumber, dc);
            drawn = EMPTY_RECT;
            pen = 0;
            break;
        case CASE_PEN:
            pen = line.index;
            SysSelectPen((FieldDC)dc, pen);
            break;
        case CASE_POLYLINE:
            drawn = AddToRect(drawn, dc, line.points, line.count);
            SysPolyline((FieldDC)dc, line.points, line.count);
            break;
        case CASE_PIXEL:
            drawn = AddToRect(drawn, dc, line.points, 1);
            SysSetPixel((FieldDC)dc, line.points[0].x, line.points[0].y, line.index);
            break;
        case CASE_FIELD:
            // The next frame's DC, for the new size; the pen stays the
            // last one selected, as the rasterizer's does.
            DeleteDC(dc);
            dc = FieldDCOnBitmap(width, height, line.fieldSize);
            if (!dc)
                return Fail("cannot make a DC");
            SysSelectPen((FieldDC)dc, pen);
            WriteExtents(out, caseNumber, dc);
            break;
        case CASE_CLEAR:
            GdiFlush();
            ClearRect(drawn);
            drawn = EMPTY_RECT;
            break;
        case CASE_CHECK: {
            GdiFlush();
            bool dump = caseNumber == listed.caseNumber && checkNumber == listed.checkNumber;
            PictureDigest d = NewDigest();
            if (dump)
                fprintf(pixelsOut, "d %ld %ld\n", caseNumber, checkNumber);
            for (int32_t y = drawn.top; y < drawn.bottom; y++) {
                const uint32_t* row = bits + (size_t)y * (size_t)width;
                for (int32_t x = drawn.left; x < drawn.right; x++) {
                    if (row[x] == 0)
                        continue;
                    uint32_t index = IndexOf(row[x] & 0xFFFFFF);
                    DigestPixel(&d, x, y, index);
                    if (dump)
                        fprintf(pixelsOut, "%d %d %u\n", (int)x, (int)y, (unsigned)index);
                }
            }
            if (dump) {
                fputs(".\n", pixelsOut);
                NextListed(&listed);
            }
            fprintf(out, "k %ld %ld %u %016llx\n", caseNumber, checkNumber, (unsigned)d.lit,
                    (unsigned long long)d.hash);
            checkNumber++;
            break;
        }
        case CASE_END:
            GdiFlush();
            ClearRect(drawn);
            DeleteDC(dc);
            dc = nullptr;
            break;
        }
    }
    if (error[0])
        return Fail(error);
    if (dc)
        return Fail("the case file ends inside a case");
    if (fclose(out) != 0 || (pixelsOut && fclose(pixelsOut) != 0))
        return Fail("cannot finish writing");
    DeletePaletteAndPens();
    return 0;
}
