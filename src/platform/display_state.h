// What the window's presentation shares with the rest of the video files:
// where the picture goes in the window and how it is enlarged. Never
// included by game code.
#pragma once

#include <SDL.h>

namespace display {

// The picture's rectangle inside an output of ow x oh for the scale mode in force.
SDL_Rect PictureRect(int ow, int oh);
// Copies the finished picture to the window's back buffer (already cleared)
// at PictureRect, enlarged the way the scale mode says.
void CopyPictureToWindow(SDL_Renderer* renderer, SDL_Texture* picture, int ow, int oh);
// Window events: focus loss. Called for every window event.
void HandleWindowEvent(const SDL_Event& event);
// After the renderer exists (window null headless): back to the defaults.
void Start(SDL_Window* window, SDL_Renderer* renderer);
// Before the renderer goes: frees the enlargement texture.
void Release();

}  // namespace display
