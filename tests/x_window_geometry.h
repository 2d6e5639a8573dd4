// Where the X server really has a window and what it shows, for the tests
// of windows on a bare X server.
// Kept apart from the platform headers: Xlib's names (KeyCode, None, Bool)
// clash with them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

struct ServerRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window's rectangle in root coordinates, as the server holds it; false
// when the window is not an X11 window.
bool XWindowOnScreen(SDL_Window* window, ServerRect* out);

// What the server shows in the window, 0xRRGGBB a pixel, row by row; false
// when the window is not an X11 window or cannot be read.
bool XWindowPixels(SDL_Window* window, int* w, int* h, std::vector<std::uint32_t>* out);
