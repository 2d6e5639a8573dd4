// What the window's presentation shares with the rest of the video files:
// where the picture goes in the window and how it is enlarged. Never
// included by game code.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace display {

// The picture's rectangle inside an output of ow x oh for the scale mode in force.
SDL_Rect PictureRect(int ow, int oh);
// Shows the finished picture (kScreenW x kScreenH pixels) in the window at
// PictureRect of its ow x oh output, enlarged the way the scale mode says:
// one texture up and one copy a frame.
void ShowPicture(const std::uint32_t* picture, int ow, int oh);
// Window events: focus loss. Called for every window event.
void HandleWindowEvent(const SDL_Event& event);
// After the window and its renderer exist (window null headless): back to the defaults.
void Start(SDL_Window* window, SDL_Renderer* renderer);
// Before the renderer goes: frees the texture the picture goes up in.
void Release();

}  // namespace display
