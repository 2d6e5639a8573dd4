#if QUORVEL_TEST_X11

#include "x_window_geometry.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

bool XWindowOnScreen(SDL_Window* window, ServerRect* out) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    XSync(display, False);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, xwindow, &a)) return false;
    Window child;
    if (!XTranslateCoordinates(display, xwindow, a.root, 0, 0, &out->x, &out->y, &child)) {
        return false;
    }
    out->w = a.width;
    out->h = a.height;
    return true;
}

#endif  // QUORVEL_TEST_X11
