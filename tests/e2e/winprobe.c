/* Test-side window probe: reports what the window manager shows (top-level
 * windows, their state and their controls' texts) and can restore a window
 * the way the taskbar does. Runs beside the game in the same Wine prefix and
 * answers one command per line on stdin, each answer ended by a line "END".
 *
 *   list                one line per top-level window and per child control
 *   foreground          the foreground window's handle (0 when none)
 *   restore <hwnd>      post the system command SC_RESTORE to a window
 *   minimize <hwnd>     post the system command SC_MINIMIZE, as the minimise
 *                       button does
 *   fonts               one line per font family the system offers
 *   textink <hwnd>      a message box's text control's text drawn as the
 *                       control draws it (the message font, its style and
 *                       width) but unclipped, on a bitmap twice as wide
 *                       (another process's font cannot be selected here):
 *                       "R <left> <top> <right>
 *                       <bottom>", its client area in screen coordinates,
 *                       "I <width> <height>", then one row of "#" (ink) and
 *                       "." (none) per pixel row
 *   quit
 *
 * A window line: W <hwnd> <owner> <pid> <visible> <iconic> <zoomed>
 *                  <left> <top> <right> <bottom>           outer rectangle
 *                  <left> <top> <right> <bottom>           client area
 *                  <class> <text>
 * Rectangles are in screen coordinates; handles in hexadecimal.
 * A control line: C <hwnd> <parent> <id> <visible> <class> <text>
 * Fields are separated by tabs; tabs, CR, LF and backslashes inside texts are
 * escaped as \t, \r, \n and \\. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void PutEscaped(const char* text)
{
    for (; *text; ++text) {
        switch (*text) {
        case '\t': fputs("\\t", stdout); break;
        case '\r': fputs("\\r", stdout); break;
        case '\n': fputs("\\n", stdout); break;
        case '\\': fputs("\\\\", stdout); break;
        default: fputc(*text, stdout); break;
        }
    }
}

/* InternalGetWindowText reads the stored text without sending a message, so
 * a busy or hung window cannot block the probe. */
typedef int(WINAPI* InternalGetWindowTextFn)(HWND, LPWSTR, int);
static InternalGetWindowTextFn internalGetWindowText;

static void PutWindowText(HWND window)
{
    static WCHAR wide[16384];
    static char text[65536];
    wide[0] = 0;
    if (internalGetWindowText)
        internalGetWindowText(window, wide, 16384);
    else
        GetWindowTextW(window, wide, 16384);
    text[0] = 0;
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, NULL, NULL);
    PutEscaped(text);
}

static BOOL CALLBACK ListChild(HWND child, LPARAM lParam)
{
    char cls[256];
    (void)lParam;
    cls[0] = 0;
    GetClassNameA(child, cls, sizeof cls);
    printf("C\t%lx\t%lx\t%d\t%d\t", (unsigned long)(ULONG_PTR)child,
           (unsigned long)(ULONG_PTR)GetParent(child), GetDlgCtrlID(child),
           IsWindowVisible(child) ? 1 : 0);
    PutEscaped(cls);
    fputc('\t', stdout);
    PutWindowText(child);
    fputc('\n', stdout);
    return TRUE;
}

static BOOL CALLBACK ListTop(HWND window, LPARAM lParam)
{
    char cls[256];
    DWORD pid = 0;
    RECT r, c;
    POINT origin = {0, 0};
    (void)lParam;
    cls[0] = 0;
    GetClassNameA(window, cls, sizeof cls);
    GetWindowThreadProcessId(window, &pid);
    GetWindowRect(window, &r);
    GetClientRect(window, &c);
    ClientToScreen(window, &origin);
    printf("W\t%lx\t%lx\t%lu\t%d\t%d\t%d\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t",
           (unsigned long)(ULONG_PTR)window, (unsigned long)(ULONG_PTR)GetWindow(window, GW_OWNER),
           (unsigned long)pid, IsWindowVisible(window) ? 1 : 0, IsIconic(window) ? 1 : 0,
           IsZoomed(window) ? 1 : 0, (long)r.left, (long)r.top, (long)r.right, (long)r.bottom,
           (long)origin.x, (long)origin.y, (long)(origin.x + c.right), (long)(origin.y + c.bottom));
    PutEscaped(cls);
    fputc('\t', stdout);
    PutWindowText(window);
    fputc('\n', stdout);
    EnumChildWindows(window, ListChild, 0);
    return TRUE;
}

static int CALLBACK PutFontFamily(const LOGFONTA* font, const TEXTMETRICA* metric, DWORD type,
                                  LPARAM lParam)
{
    (void)metric;
    (void)type;
    (void)lParam;
    PutEscaped(font->lfFaceName);
    fputc('\n', stdout);
    return 1;
}

/* As the static control paints SS_LEFT, SS_CENTER or SS_RIGHT text. */
static void PutTextInk(HWND control)
{
    static char text[65536];
    RECT client;
    POINT origin = {0, 0};
    LONG style = GetWindowLongA(control, GWL_STYLE);
    UINT format = DT_EXPANDTABS | DT_WORDBREAK | DT_NOCLIP;
    HDC screen, dc;
    HBITMAP bitmap;
    HGDIOBJ oldBitmap, oldFont = NULL;
    HFONT font;
    NONCLIENTMETRICSA metrics;
    BITMAPINFO info;
    unsigned int* pixels = NULL;
    RECT r;
    int width, height, x, y;

    GetClientRect(control, &client);
    ClientToScreen(control, &origin);
    text[0] = 0;
    GetWindowTextA(control, text, sizeof text);
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_LEFT; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    width = 2 * client.right;
    height = client.bottom;
    printf("R\t%ld\t%ld\t%ld\t%ld\n", (long)origin.x, (long)origin.y,
           (long)(origin.x + client.right), (long)(origin.y + client.bottom));
    printf("I\t%d\t%d\n", width, height);
    if (width <= 0 || height <= 0)
        return;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    screen = GetDC(control);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, (void**)&pixels, NULL, 0);
    oldBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font = CreateFontIndirectA(&metrics.lfMessageFont);
    if (font)
        oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SetRect(&r, 0, 0, client.right, client.bottom);
    DrawTextA(dc, text, -1, &r, format);
    GdiFlush();
    for (y = 0; y < height; ++y) {
        for (x = 0; x < width; ++x)
            fputc((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF ? '#' : '.', stdout);
        fputc('\n', stdout);
    }
    if (font) {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(control, screen);
}

int main(void)
{
    char line[256];
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32)
        internalGetWindowText =
            (InternalGetWindowTextFn)(void*)GetProcAddress(user32, "InternalGetWindowText");
    setvbuf(stdout, NULL, _IOFBF, 1 << 16);
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = 0;
        if (strcmp(line, "list") == 0) {
            EnumWindows(ListTop, 0);
        } else if (strcmp(line, "foreground") == 0) {
            printf("%lx\n", (unsigned long)(ULONG_PTR)GetForegroundWindow());
        } else if (strncmp(line, "restore ", 8) == 0) {
            HWND window = (HWND)(ULONG_PTR)strtoul(line + 8, NULL, 16);
            printf("%d\n", PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0) ? 1 : 0);
        } else if (strncmp(line, "minimize ", 9) == 0) {
            HWND window = (HWND)(ULONG_PTR)strtoul(line + 9, NULL, 16);
            printf("%d\n", PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0) ? 1 : 0);
        } else if (strcmp(line, "fonts") == 0) {
            LOGFONTA all;
            HDC screen = GetDC(NULL);
            memset(&all, 0, sizeof all);
            all.lfCharSet = DEFAULT_CHARSET;
            EnumFontFamiliesExA(screen, &all, PutFontFamily, 0, 0);
            ReleaseDC(NULL, screen);
        } else if (strncmp(line, "textink ", 8) == 0) {
            PutTextInk((HWND)(ULONG_PTR)strtoul(line + 8, NULL, 16));
        } else if (strcmp(line, "quit") == 0) {
            break;
        } else {
            printf("? %s\n", line);
        }
        fputs("END\n", stdout);
        fflush(stdout);
    }
    return 0;
}
