// Entry point, main window and message loop.
#include "app/main.h"

#include "core/entity.h"
#include "core/frame.h"
#include "core/motion.h"
#include "core/random.h"
#include "core/trig.h"
#include "game/flow.h"
#include "render/palette.h"

// Sets up the game, creates its main window and runs the message loop until the window is
// destroyed. The palette, pens, random seed, trig tables and entity pool come before the window,
// because WM_CREATE arrives while CreateWindowExA is still running and begins the first round at
// once. From then on WM_TIMER drives the game: one timer ticks the frames, two others end the
// timed messages. WM_DESTROY stops all three and posts the quit that ends the loop.
HINSTANCE appInstance;
HWND mainWindow;

static void EraseClient(HWND window, HDC dc)
{
    RECT r;
    GetClientRect(window, &r);
    FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
}

static LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        mainWindow = window;
        // This is the outer size, 640 by 480 with frame and caption; the WM_SIZE that follows when
        // the window is shown brings the client size.
        UpdateExtents(cs->cx, cs->cy);
        BeginRound();
        SetTimer(window, TIMER_FRAME, frameDelay, nullptr);
        return 0;
    }
    case WM_SIZE:
        UpdateExtents(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ERASEBKGND:
        EraseClient(window, (HDC)wParam);
        // The window class has no background brush, so the erasing is done here, and 1 tells
        // Windows that it was.
        return 1;
    case WM_TIMER:
        if (wParam == TIMER_FRAME)
            FrameTick();
        else if (wParam == TIMER_LONG_MESSAGE || wParam == TIMER_SHORT_MESSAGE)
            MessageTimerExpired((int)wParam);
        return 0;
    case WM_DESTROY:
        KillTimer(window, TIMER_FRAME);
        KillTimer(window, TIMER_SHORT_MESSAGE);
        KillTimer(window, TIMER_LONG_MESSAGE);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    appInstance = instance;

    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.lpszClassName = appTitle;
    if (!RegisterClassA(&wc))
        return 0;

    gamePalette = BuildPalette();
    if (!gamePalette || !CreatePens()) {
        DeletePaletteAndPens();
        return 0;
    }
    SeedRandom(GetTickCount());
    InitTrigTables();
    InitEntityPool();

    HWND window = CreateWindowExA(0, appTitle, appTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, nullptr);
    if (!window) {
        DeletePaletteAndPens();
        return 0;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 on an error; either ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    DeletePaletteAndPens();
    return 0;
}
