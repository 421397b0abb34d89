// The painted window frame: edges, caption band and caption pictures.
#include "win32/window_frame.h"

#include "core/motion.h"
#include "render/frame_layout.h"
#include "render/status_cells.h"
#include "resources/resource.h"
#include "win32/palette.h"

// Paints the window's border, caption band and pictures into the whole-window DC, whose origin is
// the window's top-left corner, not the client area's. Window, client and picture sizes are
// measured first and turned into a layout; then the fills go down, the edges over them and the
// pictures last. The layout's status rectangle is kept here for DrawStatusLine, which places and
// clips its cells by it.
RECT statusRect;

// Top and left edges in firstPen, bottom and right in secondPen; the
// top-right corner pixel is the second pen's.
static void Draw3DRect(HDC dc, const RECT* rect, HPEN firstPen, HPEN secondPen)
{
    // Right and bottom are the last pixels drawn, not one past them, so a window 200 pixels wide
    // passes 199. The second pen stays selected on return, and the caller has to put its old pen
    // back.
    SelectObject(dc, firstPen);
    MoveToEx(dc, rect->right, rect->top, nullptr);
    LineTo(dc, rect->left, rect->top);
    LineTo(dc, rect->left, rect->bottom);
    SelectObject(dc, secondPen);
    LineTo(dc, rect->right, rect->bottom);
    LineTo(dc, rect->right, rect->top);
    // A line leaves out its end: this stroke gives the top-right corner
    // to the second pen.
    LineTo(dc, rect->right, rect->top + 2);
}

static SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info;
    // A picture that failed to load counts as 0 by 0: the layout gets a width of 0 and PutPicture
    // draws nothing.
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// Copies the whole of bitmap to (x, y) through the memory DC.
static void PutPicture(HDC dc, HDC memory, HBITMAP bitmap, SIZE size, int x, int y)
{
    if (!bitmap)
        return;
    SelectObject(memory, bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
}

void PaintFrame(HWND window, HINSTANCE resources)
{
    if (IsIconic(window))
        return;

    HDC dc = GetWindowDC(window);
    RECT wr, cr;
    GetWindowRect(window, &wr);
    GetClientRect(window, &cr);
    const int W = wr.right - wr.left;
    const int H = wr.bottom - wr.top;
    const int CW = cr.right - cr.left;
    const int CH = cr.bottom - cr.top;
    UpdateExtents(CW, CH);
    const bool maximized = IsZoomed(window) != 0;

    HBITMAP picture = LoadBitmapA(resources, MAKEINTRESOURCEA(IDB_CAPTION_PICTURE));
    HBITMAP buttons = LoadBitmapA(
        resources, MAKEINTRESOURCEA(maximized ? IDB_BUTTONS_MAXIMIZED : IDB_BUTTONS_NORMAL));
    const SIZE pictureSize = BitmapSize(picture);
    const SIZE buttonsSize = BitmapSize(buttons);
    const FrameLayout f = ComputeFrameLayout(W, H, CW, CH, pictureSize.cx, buttonsSize.cx);
    const int b = f.border;
    const int T0 = f.clientTop;

    SelectPalette(dc, gamePalette, FALSE);
    RealizePalette(dc);

    HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_3DLIGHT));
    HPEN highlightPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN lightPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    HPEN shadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN darkPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    HGDIOBJ oldBrush = SelectObject(dc, light);
    HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN);

    PatBlt(dc, 0, 0, W, T0 + 2, PATCOPY);            // caption band
    PatBlt(dc, 0, T0 - b, b, CH + 2, PATCOPY);       // left strip
    PatBlt(dc, W - b, T0 - b, b, CH + 2, PATCOPY);   // right strip
    PatBlt(dc, 0, H - b, W, H, PATCOPY);             // bottom strip

    RECT outer = {0, 0, W - 1, H - 1};
    Draw3DRect(dc, &outer, lightPen, darkPen);
    RECT inner = {1, 1, W - 2, H - 2};
    Draw3DRect(dc, &inner, highlightPen, shadowPen);

    if (!maximized) {
        // Both rings lie just inside the side strips. With W 200 and b 4 the strips cover columns
        // 0 to 3 and 196 to 199, the outer ring runs at 4 and 195, and the inner one at 5 and 194.
        RECT sunkenInner = {b + 1, T0 + 1, W - 2 - b, H - 2 - b};
        Draw3DRect(dc, &sunkenInner, darkPen, lightPen);
        RECT sunkenOuter = {b, T0, W - 1 - b, H - 1 - b};
        Draw3DRect(dc, &sunkenOuter, shadowPen, highlightPen);
    } else {
        SelectObject(dc, shadowPen);
        MoveToEx(dc, 0, H - CH - 1, nullptr);
        LineTo(dc, W - 3, H - CH - 1);
        // Takes the light brush's place for the two side bars. oldBrush still holds the DC's
        // original brush, so the restore at the end serves both branches.
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        PatBlt(dc, W - 2 - 2 * b, H - CH - 2 + b / 2, 10, CH + 2, PATCOPY);
        PatBlt(dc, 0, H - CH - 2 + b / 2, 10, CH + 2, PATCOPY);
    }

    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = memory ? GetCurrentObject(memory, OBJ_BITMAP) : nullptr;
    if (memory) {
        PutPicture(dc, memory, picture, pictureSize, b + 1, b + 2);
        // Right-aligned against the border: W 200, b 4 and a picture 50 wide give x 146, so its
        // last column is 195.
        PutPicture(dc, memory, buttons, buttonsSize, W - b - buttonsSize.cx, b);
    }

    statusRect.left = f.status.left;
    statusRect.top = f.status.top;
    statusRect.right = f.status.right;
    statusRect.bottom = f.status.bottom;

    // The brush and pens have to leave the DC before they are deleted, since GDI does not delete
    // one that is still selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    if (memory) {
        SelectObject(memory, oldBitmap);
        DeleteDC(memory);
    }
    DeleteObject(light);
    DeleteObject(highlightPen);
    DeleteObject(lightPen);
    DeleteObject(shadowPen);
    DeleteObject(darkPen);
    if (picture)
        DeleteObject(picture);
    if (buttons)
        DeleteObject(buttons);
    ReleaseDC(window, dc);

    // The fills painted over the cells.
    InvalidateStatusCache();
}
