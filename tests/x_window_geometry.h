// Where the X server really has a window, for the bare-X full-screen tests.
// Kept apart from the platform headers: Xlib's names (KeyCode, None, Bool)
// clash with them.
#pragma once

#include <SDL.h>

struct ServerRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window's rectangle in root coordinates, as the server holds it; false
// when the window is not an X11 window.
bool XWindowOnScreen(SDL_Window* window, ServerRect* out);
