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
