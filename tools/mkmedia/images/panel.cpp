// Framed panels: a rounded outline, a bevelled rim lit from the upper left,
// a dark inner line and a translucent fill. Straight edges are uniform
// along their length, so edge pieces can be repeated.
#include <algorithm>
#include <cmath>

#include "images.h"

PanelStyle menu_style()
{
    PanelStyle s;
    s.fill = rgb(0x0e1532);
    s.rim = rgb(0x02040c);
    s.light = rgb(0x9cc0ff);
    s.dark = rgb(0x324a8a);
    s.inner = rgb(0x050816);
    return s;
}

static Rgba panel_sample(double x, double y, int w, int h, const PanelStyle& st)
{
    double r = st.radius;
    // An open left side keeps only its corners: text may start at the edge.
    if (st.openLeft && x < 2 + st.bevel + 1 && y > r && y < h - r)
        return st.fill;
    double cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
    double d, lightness;
    if (cx != x || cy != y) {
        double dx = x - cx, dy = y - cy;
        d = r - std::sqrt(dx * dx + dy * dy);
        lightness = 0.5 + 0.5 * std::cos(std::atan2(-dy, -dx) - M_PI / 4);
    } else {
        double dl = x, dr = w - x, dt = y, db = h - y;
        d = std::min({dl, dr, dt, db});
        lightness = (d == dl || d == dt) ? 1.0 : 0.0;
    }
    if (d < 0)
        return Rgba{0, 0, 0, 0};
    if (d < 1)
        return st.rim;
    if (d < 1 + st.bevel)
        return mix(st.dark, st.light, lightness);
    if (d < 2 + st.bevel)
        return st.inner;
    return st.fill;
}

Canvas make_panel(int w, int h, const PanelStyle& st)
{
    Canvas c(w, h);
    const int ss = 4;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < ss; j++)
                for (int i = 0; i < ss; i++) {
                    Rgba s = panel_sample(x + (i + 0.5) / ss, y + (j + 0.5) / ss, w, h, st);
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            if (a > 0)
                c.Set(x, y, Rgba{r / a, g / a, b / a, a / (ss * ss)});
        }
    return c;
}
