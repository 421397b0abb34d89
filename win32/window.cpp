// The main window's procedure: creation, timers, painting, the command keys,
// the system-menu commands, boss mode and the save at destruction.
#include "win32/window.h"

#include "app/commands.h"
#include "app/settings.h"
#include "core/motion.h"
#include "core/sys.h"
#include "game/flow.h"
#include "game/state.h"
#include "resources/resource.h"
#include "win32/about.h"
#include "win32/key_poll.h"
#include "win32/main.h"
#include "win32/palette.h"
#include "win32/status_line.h"
#include "win32/window_frame.h"

// 1 while the game hides as a minimised window captioned "Windows Help";
// the frame timer is stopped then, the message timers run on.
static int32_t bossMode;

static const char BOSS_CAPTION[] = "Windows Help";

static void StartFrameTimer()
{
    SetTimer(mainWindow, TIMER_FRAME, (UINT)frameDelay, nullptr);
}

// The window's own big and small icons, from icon group id: the taskbar and
// the task switcher show them beside the caption, so boss mode needs its
// own there. Shared icons: the system keeps them for the program's life.
static void SetWindowIcons(int id)
{
    HICON big = (HICON)LoadImageA(appInstance, MAKEINTRESOURCEA(id), IMAGE_ICON,
                                  GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                  LR_SHARED);
    HICON little = (HICON)LoadImageA(appInstance, MAKEINTRESOURCEA(id), IMAGE_ICON,
                                     GetSystemMetrics(SM_CXSMICON),
                                     GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    SendMessageA(mainWindow, WM_SETICON, ICON_BIG, (LPARAM)big);
    SendMessageA(mainWindow, WM_SETICON, ICON_SMALL, (LPARAM)little);
}

// restore is false where the system is restoring the window already.
static void LeaveBossMode(bool restore)
{
    // Cleared before the restore, whose WM_QUERYOPEN must not leave boss
    // mode a second time.
    bossMode = 0;
    SetWindowTextA(mainWindow, appTitle);
    SetWindowIcons(IDI_GAME);
    if (restore)
        ShowWindow(mainWindow, SW_RESTORE);
    StartFrameTimer();
}

// Esc: hides the game, or brings it back.
static void ToggleBossMode()
{
    if (!bossMode) {
        bossMode = 1;
        KillTimer(mainWindow, TIMER_FRAME);
        SetWindowTextA(mainWindow, BOSS_CAPTION);
        SetWindowIcons(IDI_BOSS);
        ShowWindow(mainWindow, SW_SHOWMINNOACTIVE);
        InvalidateRect(mainWindow, nullptr, TRUE);
    } else {
        LeaveBossMode(true);
    }
}

// WM_PAINT: the playfield is drawn by the frame timer, never here; only
// the boss-mode picture is painted.
static void PaintClient(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (bossMode) {
        HICON icon = LoadIconA(appInstance, MAKEINTRESOURCEA(IDI_BOSS));
        if (icon)
            DrawIcon(dc, 2, 2, icon);
    }
    EndPaint(window, &ps);
}

// WM_ERASEBKGND with the DC it brings; returns 1.
static int EraseClient(HWND window, HDC dc)
{
    RECT r;
    GetClientRect(window, &r);
    HBRUSH brush;
    if (bossMode) {
        brush = CreateSolidBrush(GetSysColor(COLOR_BACKGROUND));
    } else {
        SelectPalette(dc, gamePalette, FALSE);
        RealizePalette(dc);
        brush = CreateSolidBrush(PALETTEINDEX(0));
    }
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    return 1;
}

static void ClientSize(int32_t* width, int32_t* height)
{
    RECT r;
    GetClientRect(mainWindow, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

// The size keys' clear: true black (not palette entry 0) over the whole
// client area, through a plain DC.
static void ClearClient()
{
    RECT r;
    GetClientRect(mainWindow, &r);
    HDC dc = GetDC(mainWindow);
    HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    PatBlt(dc, 0, 0, r.right, r.bottom, PATCOPY);
    SelectObject(dc, previous);
    ReleaseDC(mainWindow, dc);
}

static void ShowAbout()
{
    DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_ABOUT), mainWindow, AboutProc, 0);
}

static const CommandWindow commandWindow = {ClientSize, ClearClient, ToggleBossMode, ShowAbout};

static void RealizeInClientDC(HWND window)
{
    HDC dc = GetDC(window);
    SelectPalette(dc, gamePalette, FALSE);
    RealizePalette(dc);
    ReleaseDC(window, dc);
}

static void SaveAtExit(HWND window)
{
    WindowPlacement p = {WINDOW_NORMAL, 0, 0, 0, 0};
    if (IsIconic(window)) {
        p.state = WINDOW_MINIMIZED;
    } else if (IsZoomed(window)) {
        p.state = WINDOW_MAXIMIZED;
    } else {
        RECT r;
        GetWindowRect(window, &r);
        p.left = r.left;
        p.top = r.top;
        p.right = r.right;
        p.bottom = r.bottom;
    }
    KeepScoreOfGameOver();
    SaveSettings(highScore, fieldSize, &p);
}

static LRESULT KeyDown(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (RunKeyDown((uint32_t)wParam, commandWindow))
        return 0;
    return DefWindowProcA(window, WM_KEYDOWN, wParam, lParam);
}

static LRESULT Char(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (RunChar((uint32_t)wParam, commandWindow))
        return 0;
    return DefWindowProcA(window, WM_CHAR, wParam, lParam);
}

static LRESULT SysKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (SysKeyCommand((uint32_t)wParam, (uint32_t)lParam, message == WM_SYSKEYDOWN,
                          IsIconic(window) != 0)) {
    case SYSKEY_FUNCTION:
        return KeyDown(window, wParam, lParam);
    case SYSKEY_BOSS:
        ToggleBossMode();
        return 0;
    case SYSKEY_SWALLOW:
        return 0;
    case SYSKEY_DEFAULT:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static void RefreshStatusLine()
{
    DrawStatusLine(mainWindow);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // Set before anything draws or starts a timer: the platform layer
        // addresses mainWindow, and the first-run notice's modal loop runs
        // frames before CreateWindowExA's caller could store the handle.
        mainWindow = window;
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        UpdateExtents(cs->cx, cs->cy);
        BeginRound();
        SetTimer(window, TIMER_FRAME, (UINT)frameDelay, nullptr);
        PaintFrame(window, appInstance);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(window, TIMER_FRAME);
        KillTimer(window, TIMER_SHORT_MESSAGE);
        KillTimer(window, TIMER_LONG_MESSAGE);
        SaveAtExit(window);
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        PaintClient(window);
        return 0;
    case WM_ERASEBKGND:
        return EraseClient(window, (HDC)wParam);
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        // Minimised, the caption is all there is: the system's, so that it
        // shows the caption text (in boss mode "Windows Help") and nothing
        // of the game. Minimised by the player too: PaintFrame does nothing
        // then, which would leave a stale piece of the status line where a
        // desktop without a taskbar shows the small caption box.
        if (IsIconic(window))
            break;
        // Never the system's caption or frame, active or not.
        PaintFrame(window, appInstance);
        return 1;
    case WM_QUERYOPEN:
        if (bossMode)
            LeaveBossMode(false);
        break;
    case WM_KEYDOWN:
        return KeyDown(window, wParam, lParam);
    case WM_CHAR:
        return Char(window, wParam, lParam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return SysKey(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        if (RunSysCommand(wParam, commandWindow))
            return 0;
        break;
    case WM_TIMER:
        if (wParam == TIMER_FRAME) {
            NoteForegroundForFrame();
            FrameTimerFired(IsIconic(window) != 0, RefreshStatusLine);
        } else if (wParam == TIMER_LONG_MESSAGE || wParam == TIMER_SHORT_MESSAGE) {
            MessageTimerExpired((int)wParam);
        }
        return 0;
    case WM_QUERYNEWPALETTE:
        RealizeInClientDC(window);
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
