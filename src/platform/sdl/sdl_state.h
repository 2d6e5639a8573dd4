// What the SDL backend's files tell each other. Never included by game code
// nor by the shared parts of the platform.
#pragma once

#include <SDL.h>

#include "platform/backend.h"

namespace sdl {

// The game's window, or nullptr (headless, or not open yet).
SDL_Window* Window();
// Events PumpEvents hands on, noting in `events` what the platform hears of:
// keys, text and pads; the window's focus and size.
void HandleInputEvent(const SDL_Event& event, backend::Events* events);
void HandleWindowEvent(const SDL_Event& event, backend::Events* events);
// Keeps the sound library's own error lines (ALSA's, when there is no sound
// card) off standard error, so that the game's one "no sound" line is all a
// player sees (sound_library_quiet.cpp).
void QuietSoundLibrary();
// The picture library's start and end, around SDL's (picture_files.cpp;
// nothing where the game's own PNG reader decodes, as on Windows).
void StartPictureLibrary();
void StopPictureLibrary();

}  // namespace sdl

namespace video {

// Sets how a texture samples. Every change of sampling goes through here:
// SDL's OpenGL renderers would otherwise draw queued or later draws from the
// wrong texture or with the wrong filter (see texture_sampling.cpp).
void SetSampling(SDL_Renderer* renderer, SDL_Texture* texture, SDL_ScaleMode mode);

}  // namespace video
