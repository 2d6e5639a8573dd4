// What the shared parts of the platform layer tell each other. Never
// included by game code.
#pragma once

#include <cstdint>

#include "platform/platform_control.h"

// ---- video (the picture, images, drawing, text; a window shows it) ----
bool VideoInit(const PlatformOptions& options, const char* title);
void VideoShutdown();
// The last finished picture shown again (the window was uncovered or resized).
void ShowPictureAgain();

// ---- audio (the mixer on the backend's sound card, or silent in virtual time) ----
bool AudioInit(const PlatformOptions& options);
void AudioShutdown();
// Headless: the virtual clock moved on by `ms`; every playing sound advances.
void AudioAdvanceVirtual(int ms);
// The first frame is on the screen: the sound-loading thread may start.
void NoteSoundFrameShown();

// ---- file names: relative paths resolve inside the game folder ----
// True when the data was found in the installed data folder, shared by every
// player of the machine: the log then goes to the player's own state folder.
bool GameDirIsInstalled();
// Fills `out` with GameDir() + path (path as given, UTF-8). Returns out.
const char* ResolveGamePath(const char* path, char* out, int out_size);
