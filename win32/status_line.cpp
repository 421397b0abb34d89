// Drawing the status line's changed cells.
#include "win32/status_line.h"

#include "render/status_cells.h"
#include "win32/palette.h"
#include "win32/window_frame.h"

// Fetches the list of changed cells and copies their ready-made bitmaps into the window's
// non-client area, skipping cells that have none and clipping to the rectangle PaintFrame last
// set. With nothing changed it returns before taking a DC.
void DrawStatusLine(HWND window)
{
    StatusDraw draws[MAX_STATUS_CELLS];
    int count = RefreshStatusFromGame(draws);
    if (count == 0)
        return;

    HDC dc = GetWindowDC(window);
    // Cells past the right edge are cut off at the button picture.
    IntersectClipRect(dc, statusRect.left, statusRect.top, statusRect.right, statusRect.bottom);
    HDC memory = CreateCompatibleDC(dc);
    if (memory) {
        HGDIOBJ oldBitmap = GetCurrentObject(memory, OBJ_BITMAP);
        for (int i = 0; i < count; i++) {
            HBITMAP cell = cellBitmaps[draws[i].code - CELL_BLANK];
            if (!cell)
                continue;
            SelectObject(memory, cell);
            BitBlt(dc, statusRect.left + STATUS_CELL_SIZE * draws[i].index, statusRect.top,
                   STATUS_CELL_SIZE, STATUS_CELL_SIZE, memory, 0, 0, SRCCOPY);
        }
        // Frees the last cell bitmap for later use: a bitmap can be selected into only one DC at a
        // time.
        SelectObject(memory, oldBitmap);
        DeleteDC(memory);
    }
    ReleaseDC(window, dc);
}
