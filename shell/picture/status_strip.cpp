// The status strip's pictures and its refresh.
#include "shell/picture/status_strip.h"

#include <string.h>

#include "shell_cell_data.h"

// Decodes the embedded cell bitmaps into cellPixels, keeps the status line in statusStrip as one
// unwrapped row, and answers which pixel a view shows of it. LoadCellPictures has to run before
// RefreshStatusStrip, which copies changed cells out of cellPixels. PaintStripFrame sets the
// strip's width, greys it and makes the next refresh draw every cell again. Wrapping happens only
// on reading: StripLayoutFor chooses the rows and StripPixelAt translates a view position back to
// the single row.
static_assert(sizeof embeddedCells / sizeof embeddedCells[0] == CELL_CODE_COUNT,
              "one picture for every cell code");

Rgba cellPixels[CELL_CODE_COUNT][STATUS_CELL_SIZE][STATUS_CELL_SIZE];
StatusStrip statusStrip;

// The caption band's light grey behind the cells.
static const Rgba STRIP_BACKGROUND = {192, 192, 192, 255};

// Least significant byte first: 40 0 0 0 gives 40. The cast comes before the shift so that a high
// fourth byte never lands in a signed int's sign bit.
static uint32_t Little(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; i++)
        v |= (uint32_t)p[i] << (8 * i);
    return v;
}

bool DecodeCellBmp(const unsigned char* bytes, size_t size,
                   Rgba out[STATUS_CELL_SIZE][STATUS_CELL_SIZE])
{
    const size_t FILE_HEADER = 14, INFO_HEADER = 40;
    if (size < FILE_HEADER + INFO_HEADER || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    uint32_t dataOffset = Little(bytes + 10, 4);
    uint32_t headerSize = Little(bytes + 14, 4);
    int32_t width = (int32_t)Little(bytes + 18, 4);
    // A negative height marks a picture stored top row first; a positive one is stored bottom row
    // first and is turned over below.
    int32_t height = (int32_t)Little(bytes + 22, 4);
    uint32_t planes = Little(bytes + 26, 2);
    uint32_t depth = Little(bytes + 28, 2);
    uint32_t compression = Little(bytes + 30, 4);
    uint32_t colorsUsed = Little(bytes + 46, 4);
    bool bottomUp = height > 0;
    if (headerSize < INFO_HEADER || width != STATUS_CELL_SIZE ||
        (height != STATUS_CELL_SIZE && height != -STATUS_CELL_SIZE) || planes != 1 ||
        compression != 0 || (depth != 4 && depth != 8 && depth != 24))
        return false;
    // A count of 0 stands for the full palette of the depth, 16 entries at 4 bits and 256 at 8.
    uint32_t paletteCount = depth == 24 ? 0 : (colorsUsed ? colorsUsed : 1u << depth);
    if (paletteCount > 256)
        return false;
    size_t paletteOffset = FILE_HEADER + headerSize;
    if (paletteOffset + 4 * (size_t)paletteCount > size)
        return false;
    // BMP rows are padded to whole 4 bytes: 8, 16 or 48 bytes at 4, 8 or 24 bits.
    size_t rowBytes = (((size_t)STATUS_CELL_SIZE * depth + 31) / 32) * 4;
    // The offset is tested first, so the subtraction cannot wrap below zero.
    if ((size_t)dataOffset > size || size - dataOffset < rowBytes * STATUS_CELL_SIZE)
        return false;
    for (int row = 0; row < STATUS_CELL_SIZE; row++) {
        const unsigned char* line = bytes + dataOffset + rowBytes * (size_t)row;
        int y = bottomUp ? STATUS_CELL_SIZE - 1 - row : row;
        for (int x = 0; x < STATUS_CELL_SIZE; x++) {
            Rgba c = {0, 0, 0, 255};
            if (depth == 24) {
                c.blue = line[3 * x];
                c.green = line[3 * x + 1];
                c.red = line[3 * x + 2];
            } else {
                // At 4 bits the high half of a byte is the left pixel: 0x3A gives 3, then 10.
                uint32_t i = depth == 8 ? line[x] : (line[x / 2] >> (x % 2 ? 0 : 4)) & 15;
                // A palette may be shorter than its depth allows. Failing here leaves out partly
                // written.
                if (i >= paletteCount)
                    return false;
                const unsigned char* entry = bytes + paletteOffset + 4 * (size_t)i;
                c.blue = entry[0];
                c.green = entry[1];
                c.red = entry[2];
            }
            out[y][x] = c;
        }
    }
    return true;
}

bool LoadCellPictures()
{
    for (int i = 0; i < CELL_CODE_COUNT; i++)
        if (!DecodeCellBmp(embeddedCells[i].bytes, embeddedCells[i].size, cellPixels[i]))
            return false;
    return true;
}

void PaintStripFrame(int32_t width)
{
    if (width < 0)
        width = 0;
    if (width > STRIP_MAX_WIDTH)
        width = STRIP_MAX_WIDTH;
    statusStrip.width = width;
    for (int y = 0; y < STRIP_HEIGHT; y++)
        for (int x = 0; x < width; x++)
            statusStrip.pixels[y][x] = STRIP_BACKGROUND;
    // The cells were just painted over; without this the unchanged ones would stay grey.
    InvalidateStatusCache();
}

// Place 3 starts at column 2 + 16 * 3 = 50. A cell across the strip's end is cut by columns, and
// an unknown code leaves its place as it was.
static void CopyCell(int place, uint8_t code)
{
    if (code < CELL_BLANK || code >= CELL_BLANK + CELL_CODE_COUNT)
        return;
    int left = STRIP_MARGIN + STATUS_CELL_SIZE * place;
    for (int y = 0; y < STATUS_CELL_SIZE; y++)
        for (int x = 0; x < STATUS_CELL_SIZE && left + x < statusStrip.width; x++)
            statusStrip.pixels[STRIP_MARGIN + y][left + x] = cellPixels[code - CELL_BLANK][y][x];
}

int RefreshStatusStrip()
{
    StatusDraw draws[MAX_STATUS_CELLS];
    int count = RefreshStatusFromGame(draws);
    for (int i = 0; i < count; i++)
        CopyCell(draws[i].index, draws[i].code);
    return count;
}

// Four rows break the line between its groups, each row ending in the
// blank after its group, so that no count is split.
static const int32_t fourRowStarts[STRIP_MOST_ROWS + 1] = {0, 8, 17, 27, STRIP_LINE_CELLS};
const int32_t FOUR_ROW_CELLS = 10;  // lives and shields
const int32_t HALF_LINE_WIDTH = 2 * STRIP_MARGIN + STRIP_LINE_CELLS / 2 * STATUS_CELL_SIZE;

StripLayout StripLayoutFor(int32_t width)
{
    if (width >= STRIP_ROW_WIDTH)
        return StripLayout{1, STRIP_LINE_CELLS};
    if (width >= HALF_LINE_WIDTH)
        return StripLayout{2, STRIP_LINE_CELLS / 2};
    return StripLayout{STRIP_MOST_ROWS, FOUR_ROW_CELLS};
}

// 1920 x 1080 at density 1 gives 3 across and 2 down, so 2. Screens under 640 x 480 fit 0 times
// and fall back to the density, at least 1.
int32_t FullscreenStripScale(int32_t width, int32_t height, int32_t density)
{
    const int32_t ORIGINAL_WIDTH = 640, ORIGINAL_HEIGHT = 480;
    int32_t across = width / ORIGINAL_WIDTH, down = height / ORIGINAL_HEIGHT;
    int32_t fit = across < down ? across : down;
    if (density < 1)
        density = 1;
    return fit > density ? fit : density;
}

int32_t StripRowStart(const StripLayout& layout, int32_t row)
{
    if (row <= 0)
        return 0;
    if (row >= layout.rows)
        return STRIP_LINE_CELLS;
    // The four rows hold 8, 9, 10 and 5 cells, so their starts come from the table and not from a
    // product.
    if (layout.rows == STRIP_MOST_ROWS)
        return fourRowStarts[row];
    return row * layout.cellsPerRow;
}

// One row gives 20, the same as STRIP_HEIGHT; two give 38 and four 74.
int32_t StripLayoutHeight(const StripLayout& layout)
{
    return STRIP_MARGIN + layout.rows * (STATUS_CELL_SIZE + STRIP_MARGIN);
}

int32_t StripPaintWidth(int32_t width)
{
    if (StripLayoutFor(width).rows == 1)
        return width;
    // Wrapped rows are read from the one long row, so it must be painted past the view's own
    // width.
    return 2 * STRIP_MARGIN + MAX_STATUS_CELLS * STATUS_CELL_SIZE;
}

Rgba StripPixelAt(const StripLayout& layout, int32_t x, int32_t y)
{
    if (layout.rows <= 1) {
        if (y < STRIP_HEIGHT && x < statusStrip.width)
            return statusStrip.pixels[y][x];
        return STRIP_BACKGROUND;
    }
    const int32_t pitch = STATUS_CELL_SIZE + STRIP_MARGIN;
    int32_t top = y - STRIP_MARGIN, left = x - STRIP_MARGIN;
    // The last test catches the margin between two rows of cells.
    if (top < 0 || left < 0 || top % pitch >= STATUS_CELL_SIZE)
        return STRIP_BACKGROUND;
    int32_t row = top / pitch, place = left / STATUS_CELL_SIZE;
    int32_t start = StripRowStart(layout, row);
    // A row stops where the next begins, or its right end would repeat the cells shown below it.
    // The last row has no such end and runs on to the painted width.
    if (row >= layout.rows ||
        (row < layout.rows - 1 && start + place >= StripRowStart(layout, row + 1)))
        return STRIP_BACKGROUND;
    int32_t from = STRIP_MARGIN + (start + place) * STATUS_CELL_SIZE + left % STATUS_CELL_SIZE;
    if (from >= statusStrip.width)
        return STRIP_BACKGROUND;
    return statusStrip.pixels[STRIP_MARGIN + top % pitch][from];
}
