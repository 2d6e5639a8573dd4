// What the parts of the platform layer tell each other. Never included by
// game code.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/platform_control.h"

// ---- video (window or headless picture, images, drawing, text) ----
bool VideoInit(const PlatformOptions& options, const char* title);
void VideoShutdown();
// Window events (resize, expose) that PumpMessages hands on.
void VideoHandleEvent(const SDL_Event& event);
// Maps a window pixel to the 640 x 480 picture (for pointer input, if ever used).
void VideoWindowToPicture(int wx, int wy, int* px, int* py);

// The first frame is shown: says "ready" on the pipe QUORVEL_READY_FD names,
// once a program (readiness.cpp).
void AnnounceReadyOnce();

// ---- audio (mixer on SDL's callback, or silent in virtual time) ----
bool AudioInit(const PlatformOptions& options);
void AudioShutdown();
// Headless: the virtual clock moved on by `ms`; every playing sound advances.
void AudioAdvanceVirtual(int ms);
// Keeps the sound library's own error lines (ALSA's, when there is no sound
// card) off standard error, so that the game's one "no sound" line is all a
// player sees (sound_library_quiet.cpp).
void QuietSoundLibrary();

// ---- file names: relative paths resolve inside the game folder ----
// True when the data was found in the installed data folder, shared by every
// player of the machine: the log then goes to the player's own state folder.
bool GameDirIsInstalled();
// Fills `out` with GameDir() + path (path as given, UTF-8). Returns out.
const char* ResolveGamePath(const char* path, char* out, int out_size);
