// The view's size, the strip's rows and the field they leave.
#include "shell/session/view.h"

#include "shell/loop/loop.h"
#include "shell/picture/sys_raster.h"
#include "shell/picture/view_fit.h"
#include "shell/session/session.h"

// Works out the strip's layout and the field left below it from one shared view record. SetView
// alone writes that record, holding width and height at 0 or more and scale at 1 or more, so the
// scale can be divided by without a check. The strip and the field buffer follow in the same call.
static SessionView view = {0, 0, 1, {1, STRIP_LINE_CELLS}};

const SessionView& ViewInUse()
{
    return view;
}

int32_t ShellStripHeight(int32_t scale)
{
    return STRIP_HEIGHT * (scale > 0 ? scale : 1);
}

int32_t ShellStripHeightAt(int32_t width, int32_t scale)
{
    if (scale < 1)
        scale = 1;
    // Laid out in unscaled units, then scaled back: width 1000 at scale 2 is laid out as 500.
    return StripLayoutHeight(StripLayoutFor(width / scale)) * scale;
}

void ShellSetDisplay(int32_t widthPixels, int32_t heightPixels)
{
    const int32_t DOTS_PER_INCH = 96;
    SetFieldScreen(FieldScreen{widthPixels, heightPixels,
                               ScreenMillimetres(widthPixels, DOTS_PER_INCH),
                               ScreenMillimetres(heightPixels, DOTS_PER_INCH)});
}

void RepaintStrip()
{
    PaintStripFrame(StripPaintWidth(view.width / view.scale));
}

void FieldFromView(int32_t* w, int32_t* h)
{
    *w = view.width;
    *h = view.height - ShellStripHeightAt(view.width, view.scale);
    if (*h < 0)
        *h = 0;
}

void SetView(int32_t width, int32_t height, int32_t scale)
{
    // Stored before the calls below, since RepaintStrip and FieldFromView read these fields.
    view.width = width > 0 ? width : 0;
    view.height = height > 0 ? height : 0;
    view.scale = scale > 0 ? scale : 1;
    view.strip = StripLayoutFor(view.width / view.scale);
    RepaintStrip();
    int32_t w, h;
    FieldFromView(&w, &h);
    ResizeFieldBuffer(w, h);
}

void FitWatchedField()
{
    int32_t vw, vh, cw, ch;
    FieldFromView(&vw, &vh);
    FieldClientSize(&cw, &ch);
    SetFieldFrame(FitClientInView(cw, ch, vw, vh));
}
