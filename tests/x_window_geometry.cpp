/*
 * Asks the X server itself, rather than SDL, where a window lies and which pixels it holds. Both
 * public functions first go through ServerWindow, which takes the X handles from SDL, waits for
 * the server and reads the window's attributes; if that fails they return false.
 */
#if QUORVEL_TEST_X11

#include "x_window_geometry.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The X window behind an SDL window and its attributes, once the server has
// done everything asked of it so far.
bool ServerWindow(SDL_Window* window, Display** display, Window* xwindow, XWindowAttributes* a) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    // Waits for pending requests to be handled; False keeps the queued events for SDL to read.
    XSync(*display, False);
    return XGetWindowAttributes(*display, *xwindow, a) != 0;
}

}  // namespace

bool XWindowOnScreen(SDL_Window* window, ServerRect* out) {
    Display* display = nullptr;
    Window xwindow = 0;
    XWindowAttributes a;
    if (!ServerWindow(window, &display, &xwindow, &a)) return false;
    Window child;
    // The x and y in the attributes are relative to the parent, which need not be the root, so the
    // window's own corner is translated instead.
    if (!XTranslateCoordinates(display, xwindow, a.root, 0, 0, &out->x, &out->y, &child)) {
        return false;
    }
    out->w = a.width;
    out->h = a.height;
    return true;
}

bool XWindowPixels(SDL_Window* window, int* w, int* h, std::vector<std::uint32_t>* out) {
    Display* display = nullptr;
    Window xwindow = 0;
    XWindowAttributes a;
    if (!ServerWindow(window, &display, &xwindow, &a)) return false;
    XImage* image = XGetImage(display, xwindow, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return false;
    *w = a.width;
    *h = a.height;
    out->resize(static_cast<std::size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y) {
        // XGetPixel deals with row padding and byte order; the mask drops any bits above the 24 of
        // colour.
        for (int x = 0; x < a.width; ++x) {
            (*out)[static_cast<std::size_t>(y) * a.width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return true;
}

#endif  // QUORVEL_TEST_X11
