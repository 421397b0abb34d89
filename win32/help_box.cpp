// The help message boxes: a message box whose text area is widened where the
// text is drawn wider than the system measured it.
//
// The system lays out a message box by measuring its text. Under Wine, the
// small sizes of its own Tahoma (the message font) are drawn from bitmaps
// whose widths differ from the outlines it measures with: a dot is drawn a
// pixel wider, so the help lines with long runs of dots were cut at the
// box's edge. The text is therefore drawn once off screen, as the box's
// text control draws it, and the box is widened to the ink. Where drawing
// and measuring agree (Windows) nothing changes.
#include "win32/help_box.h"

#include <stdint.h>
#include <string.h>

// The text control of a message box.
static const int MESSAGE_TEXT_ID = 0xFFFF;

// The box being shown: its owner and text, for the hook.
static HHOOK boxHook;
static HWND boxOwner;
static const char* boxText;

// One past the rightmost ink of the text drawn as the control draws it,
// wrapped at width, unclipped on a bitmap twice as wide; 0 when nothing
// could be drawn.
static int InkRight(HWND control, int width, int height)
{
    const int room = 2 * width;
    if (room <= 0 || height <= 0)
        return 0;
    HDC screen = GetDC(control);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = room;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int right = 0;
    if (dc && bitmap && bits) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HFONT font = (HFONT)SendMessageA(control, WM_GETFONT, 0, 0);
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        PatBlt(dc, 0, 0, room, height, WHITENESS);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        // The static control's own format for left-aligned text.
        UINT format = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOCLIP;
        if (GetWindowLongA(control, GWL_STYLE) & SS_NOPREFIX)
            format |= DT_NOPREFIX;
        RECT r = {0, 0, width, height};
        DrawTextA(dc, boxText, -1, &r, format);
        GdiFlush();
        const uint32_t* pixels = (const uint32_t*)bits;
        for (int y = 0; y < height; y++) {
            for (int x = room - 1; x >= right; x--) {
                if ((pixels[y * room + x] & 0xFFFFFFu) != 0xFFFFFFu) {
                    right = x + 1;
                    break;
                }
            }
        }
        if (font)
            SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
    ReleaseDC(control, screen);
    return right;
}

// Moves a child window of box by dx, in the box's client coordinates.
static void MoveChild(HWND box, HWND child, int dx)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, box, (POINT*)&r, 2);
    SetWindowPos(child, nullptr, r.left + dx, r.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Widens the text control to the drawn text, and the box with it, keeping
// the box and its buttons centred.
static void FitText(HWND box)
{
    HWND control = GetDlgItem(box, MESSAGE_TEXT_ID);
    if (!control)
        return;
    RECT client;
    GetClientRect(control, &client);
    int needed = client.right;
    // Wider, the text wraps differently; a few rounds settle it.
    for (int round = 0; round < 4; round++) {
        int right = InkRight(control, needed, client.bottom);
        if (right <= needed)
            break;
        needed = right;
    }
    const int grow = needed - client.right;
    if (grow <= 0)
        return;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16];
        if (GetClassNameA(child, name, sizeof name) && strcmp(name, "Button") == 0)
            MoveChild(box, child, grow / 2);
    }
    RECT text;
    GetWindowRect(control, &text);
    SetWindowPos(control, nullptr, 0, 0, text.right - text.left + grow, text.bottom - text.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame;
    GetWindowRect(box, &frame);
    SetWindowPos(box, nullptr, frame.left - grow / 2, frame.top, frame.right - frame.left + grow,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sees the box activated, after it has laid itself out. Only the box: the
// owner, activated again when the box closes, is a dialog too.
static LRESULT CALLBACK WatchForBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND window = (HWND)wParam;
        char name[8];
        if (GetWindow(window, GW_OWNER) == boxOwner && window != boxOwner &&
            GetClassNameA(window, name, sizeof name) && strcmp(name, "#32770") == 0)
            FitText(window);
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

void ShowHelpBox(HWND owner, const char* text, const char* caption)
{
    boxOwner = owner;
    boxText = text;
    boxHook = SetWindowsHookExA(WH_CBT, WatchForBox, nullptr, GetCurrentThreadId());
    MessageBoxA(owner, text, caption, MB_OK | MB_ICONINFORMATION);
    if (boxHook)
        UnhookWindowsHookEx(boxHook);
    boxHook = nullptr;
    boxOwner = nullptr;
    boxText = nullptr;
}
