// Entry point: start-up in its fixed order, the main window, the message
// loop and the release of the drawing resources.
#include "win32/main.h"

#include "app/commands.h"
#include "app/help_text.h"
#include "app/placement.h"
#include "app/settings.h"
#include "game/flow.h"
#include "game/reset.h"
#include "game/state.h"
#include "resources/resource.h"
#include "win32/palette.h"
#include "win32/window.h"

HINSTANCE appInstance;
HWND mainWindow;

static_assert(PLACEMENT_DEFAULT == (int32_t)CW_USEDEFAULT, "the store's default placement");

static const char HOW_TO_REACH_HELP[] =
    "To read about the game, its keys and its settings, open the window's "
    "system menu (click the small picture at the top left, or press "
    "Alt+Space) and choose \"About...\".";

static ATOM RegisterMainClass()
{
    LoadStringA(appInstance, IDS_TITLE, appTitle, sizeof appTitle);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = appInstance;
    wc.hIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(IDI_GAME));
    // The same icon group; its 16x16 picture for the small icon.
    wc.hIconSm = (HICON)LoadImageA(appInstance, MAKEINTRESOURCEA(IDI_GAME), IMAGE_ICON,
                                   GetSystemMetrics(SM_CXSMICON),
                                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_CROSS);
    // No brush: the window procedure erases the client area itself.
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = appTitle;
    wc.lpszClassName = appTitle;
    return RegisterClassExA(&wc);
}

// Releases whatever InitGame made; safe on partly built state.
static void FreeResources()
{
    DeletePaletteAndPens();
    DeleteCellBitmaps();
}

// Every drawing resource, then the whole game state, before any window
// exists. 0 on the first failure.
static int InitGame()
{
    PaletteSettings palette;
    LoadPaletteSettings(&palette);
    gamePalette = BuildPalette(&palette);
    if (!gamePalette)
        return 0;
    if (!CreatePens())
        return 0;
    if (!LoadCellBitmaps(appInstance))
        return 0;
    // The reset seeds the generator and fills the tables, then reads the
    // settings, then builds the pool.
    ResetToStartup(GetTickCount(), LoadSettings);
    return 1;
}

static void AddSystemMenuItems(HWND window)
{
    GetSystemMenu(window, TRUE);
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    const int ids[2] = {CMD_NEW_GAME, CMD_ABOUT};
    for (int id : ids) {
        char text[40];
        text[0] = '\0';
        LoadStringA(appInstance, (UINT)id, text, sizeof text);
        ChangeMenuA(menu, 0, text, (UINT)id, MF_APPEND | MF_STRING);
    }
}

// Shown once, owned by the window, with the game already running behind it.
static void ShowFirstRunNotice(HWND window)
{
    char notice[FIRST_RUN_NOTICE_SIZE];
    FormatFirstRunNotice(notice, sizeof notice, HOW_TO_REACH_HELP);
    MessageBoxA(window, notice, appTitle, MB_OK | MB_ICONINFORMATION);
}

// The desktop's monitors, as many as the list holds.
struct MonitorList {
    ScreenRect rects[16];
    int32_t count;
};

static BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data)
{
    MonitorList* list = (MonitorList*)data;
    if (list->count < (int32_t)(sizeof list->rects / sizeof list->rects[0])) {
        list->rects[list->count] = ScreenRect{rect->left, rect->top, rect->right, rect->bottom};
        list->count++;
    }
    return TRUE;
}

static HWND CreateMainWindow()
{
    WindowSettings s;
    LoadWindowSettings(&s);
    highScore = s.highScore;
    MonitorList monitors = {};
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, (LPARAM)&monitors);
    KeepPlacementOnScreen(&s, monitors.rects, monitors.count);
    HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, appTitle, appTitle, WS_OVERLAPPEDWINDOW, s.x,
                                  s.y, s.width, s.height, nullptr, nullptr, appInstance,
                                  nullptr);
    if (!window)
        return nullptr;
    ShowWindow(window, s.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(window);
    AddSystemMenuItems(window);
    if (!s.licenseRead) {
        ShowFirstRunNotice(window);
        StoreLicenseRead();
    }
    return window;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    appInstance = instance;
    if (!RegisterMainClass())
        return 0;
    if (!InitGame()) {
        FreeResources();
        return 0;
    }
    mainWindow = CreateMainWindow();
    if (!mainWindow) {
        FreeResources();
        return 0;
    }
    MSG msg;
    msg.wParam = 0;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    FreeResources();
    return (int)msg.wParam;
}
