// The drawing benchmark on the real backend: FrameTick on the GDI field DC
// with a full pool, against the bare GDI calls of the same frames.
// A console program, so that its figures reach standard output under Wine.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include "app/settings.h"
#include "core/motion.h"
#include "core/trig.h"
#include "game/flow.h"
#include "game/frame.h"
#include "tools/bench/field.h"
#include "win32/key_poll.h"
#include "win32/main.h"
#include "win32/palette.h"

// The GDI backend draws on the program's main window; this program is its
// own host, so it owns the window's globals.
HINSTANCE appInstance;
HWND mainWindow;

static const char benchTitle[] = "Kravolt bench";

const int CLIENT_WIDTH = 800;
const int CLIENT_HEIGHT = 600;

static LARGE_INTEGER ticksPerSecond;

static double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    return (double)(to.QuadPart - from.QuadPart) / (double)ticksPerSecond.QuadPart;
}

static void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

static LRESULT CALLBACK BenchWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(window, &r);
        FillRect((HDC)wParam, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static bool OpenWindow()
{
    appInstance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchWndProc;
    wc.hInstance = appInstance;
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.lpszClassName = benchTitle;
    if (!RegisterClassA(&wc))
        return false;
    RECT r = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    mainWindow = CreateWindowExA(0, benchTitle, benchTitle, WS_OVERLAPPEDWINDOW, 0, 0, r.right - r.left,
                                 r.bottom - r.top, nullptr, nullptr, appInstance, nullptr);
    if (!mainWindow)
        return false;
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    UpdateWindow(mainWindow);
    PumpMessages();
    return true;
}

// The drawing of one frame as bare calls: for every record in frame order,
// pen 0 and the old outline, then its pen and the new outline (or the two
// pixels), exactly what MoveAndDraw asks of the backend.
enum BareKind { BARE_PEN, BARE_POLYLINE, BARE_PIXEL };

struct BareOp {
    int32_t kind;
    int32_t value;  // pen index, polyline point count or pixel colour index
    int32_t first;  // index of the first point in barePoints
};

const int MAX_BARE_OPS = FULL_POOL_FRAMES * ENTITY_POOL_SIZE * 4;
const int MAX_BARE_POINTS = FULL_POOL_FRAMES * ENTITY_POOL_SIZE * 2 * MAX_SHAPE_POINTS;

static BareOp bareOps[MAX_BARE_OPS];
static POINT barePoints[MAX_BARE_POINTS];
static int bareOpCount;
static int barePointCount;
static int frameOpEnd[FULL_POOL_FRAMES];  // bareOps index where each frame ends

static void AddOp(int32_t kind, int32_t value, const FieldPoint* points, int n)
{
    BareOp& op = bareOps[bareOpCount++];
    op.kind = kind;
    op.value = value;
    op.first = barePointCount;
    for (int i = 0; i < n; i++) {
        barePoints[barePointCount].x = points[i].x;
        barePoints[barePointCount].y = points[i].y;
        barePointCount++;
    }
}

// Steps every record as MoveAndDraw does and notes the calls it would make.
static void RecordBareFrame()
{
    ForEachLive([](Entity* e) {
        e->heading = AddHeading(e->heading, e->spin);
        e->x = Wrap(e->x + e->vx, halfWidth);
        e->y = Wrap(e->y + e->vy, halfHeight);
        FieldPoint p[MAX_SHAPE_POINTS];
        int n = e->pointCount;
        for (int i = 0; i < n; i++) {
            int a = (int)(((uint32_t)e->shape[i].angle + (uint32_t)e->heading) & 255);
            p[i].x = e->x + TrigScale(e->shape[i].radius, cosTable[a]);
            p[i].y = e->y + TrigScale(e->shape[i].radius, sinTable[a]);
        }
        if (n == 1) {
            AddOp(BARE_PIXEL, 0, e->drawn, 1);
            AddOp(BARE_PIXEL, e->color, p, 1);
            e->drawn[0] = p[0];
            return;
        }
        AddOp(BARE_PEN, 0, nullptr, 0);
        AddOp(BARE_POLYLINE, n, e->drawn, n);
        AddOp(BARE_PEN, e->color, nullptr, 0);
        AddOp(BARE_POLYLINE, n, p, n);
        for (int i = 0; i < n; i++)
            e->drawn[i] = p[i];
    });
}

static void ReplayBareFrame(int frame)
{
    FieldDC fdc = GetFieldDC();
    HDC dc = (HDC)fdc;
    int from = frame == 0 ? 0 : frameOpEnd[frame - 1];
    for (int i = from; i < frameOpEnd[frame]; i++) {
        const BareOp& op = bareOps[i];
        switch (op.kind) {
        case BARE_PEN:
            SelectObject(dc, colorPens[op.value & 15]);
            break;
        case BARE_POLYLINE:
            Polyline(dc, &barePoints[op.first], op.value);
            break;
        case BARE_PIXEL:
            SetPixel(dc, barePoints[op.first].x, barePoints[op.first].y, PALETTEINDEX(op.value));
            break;
        }
    }
    ReleaseFieldDC(fdc);
}

int main(int argc, char** argv)
{
    int batches = argc > 1 ? atoi(argv[1]) : 40;
    if (batches < 1)
        batches = 1;

    QueryPerformanceFrequency(&ticksPerSecond);
    if (!OpenWindow()) {
        fprintf(stderr, "kravolt-gdibench: cannot open the window\n");
        return 1;
    }
    PaletteSettings palette;
    LoadPaletteSettings(&palette);
    gamePalette = BuildPalette(&palette);
    if (!gamePalette || !CreatePens()) {
        fprintf(stderr, "kravolt-gdibench: cannot make the palette and pens\n");
        return 1;
    }

    RECT client;
    GetClientRect(mainWindow, &client);
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    StartProgram(1, clientWidth, clientHeight);
    BuildFullPoolField();
    const int entities = LiveRecords();

    for (int f = 0; f < FULL_POOL_FRAMES; f++) {
        RecordBareFrame();
        frameOpEnd[f] = bareOpCount;
    }
    // Built anew from the reset for every batch; its erases draw black on
    // black, outside the measured time.

    // Alternate the two so that both see the same state of the display.
    double gameSeconds = 0, bareSeconds = 0;
    int liveAtEnd = entities;
    for (int b = 0; b < batches; b++) {
        StartProgram(1, clientWidth, clientHeight);
        BuildFullPoolField();
        PumpMessages();
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        for (int f = 0; f < FULL_POOL_FRAMES; f++) {
            // As the frame timer's tick does: the key poll's foreground
            // check is part of the game's frame.
            NoteForegroundForFrame();
            FrameTick();
        }
        GdiFlush();
        QueryPerformanceCounter(&t1);
        gameSeconds += Seconds(t0, t1);
        liveAtEnd = LiveRecords();

        PumpMessages();
        QueryPerformanceCounter(&t0);
        for (int f = 0; f < FULL_POOL_FRAMES; f++)
            ReplayBareFrame(f);
        GdiFlush();
        QueryPerformanceCounter(&t1);
        bareSeconds += Seconds(t0, t1);
    }

    const int frames = batches * FULL_POOL_FRAMES;
    const double gameFrame = gameSeconds / frames;
    const double bareFrame = bareSeconds / frames;
    printf("kravolt-gdibench: %dx%d client, full pool of %d records (%d live after each batch), "
           "%d frames each\n",
           (int)(client.right - client.left), (int)(client.bottom - client.top), entities,
           liveAtEnd, frames);
    printf("game frame: %.1f us, %.1f frames per second, %.3f us per entity\n", gameFrame * 1e6,
           1.0 / gameFrame, gameFrame * 1e6 / entities);
    printf("bare GDI calls: %.1f us per frame, %d calls per frame\n", bareFrame * 1e6,
           frameOpEnd[0]);
    printf("game frame / bare calls: %.2f\n", gameFrame / bareFrame);
    printf("frames per second / needed (%d ms frame timer): %.1f\n", frameDelay,
           (1.0 / gameFrame) / (1000.0 / frameDelay));
    fflush(stdout);

    DeletePaletteAndPens();
    DestroyWindow(mainWindow);
    return 0;
}
