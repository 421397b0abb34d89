// Fitting a watched replay's client area into the view.
#include "shell/picture/view_fit.h"

FieldFrame FitClientInView(int32_t cw, int32_t ch, int32_t vw, int32_t vh)
{
    if (cw <= 0 || ch <= 0 || vw <= 0 || vh <= 0)
        return FieldFrame{0, 0, 0, 0};
    int64_t w, h;
    // vw / cw <= vh / ch: the width is the limit, the height follows it.
    if ((int64_t)vw * ch <= (int64_t)vh * cw) {
        w = vw;
        h = ((int64_t)ch * vw + cw / 2) / cw;
    } else {
        h = vh;
        w = ((int64_t)cw * vh + ch / 2) / ch;
    }
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    if (w > vw)
        w = vw;
    if (h > vh)
        h = vh;
    return FieldFrame{(int32_t)((vw - w) / 2), (int32_t)((vh - h) / 2), (int32_t)w, (int32_t)h};
}
