// What a backend gives the shared parts of the platform: the window and its
// events, the input devices, the sound card, and the decoders of the
// pictures, the fonts and the Ogg Vorbis files the game loads. One folder
// implements it: src/platform/sdl/ (SDL2 and the media libraries) or
// src/platform/bare/ (headless only, nothing but the C++ library), chosen
// when the build is configured. Everything else (the picture and every draw,
// the image table, the text cache, the sound handles and the mixer, the
// clocks, the scripted input, the player's files, the log) is shared and
// calls in here. Never included by game code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "sound_mix/mixer.h"

namespace backend {

// ---- start, end, events ---------------------------------------------------------------
// The backend's libraries, before any other part of the platform starts.
// False when the platform cannot run as asked (a window where there is no
// display, or in a backend without windows); the reason is then said on
// standard error and in the log.
bool Start(const PlatformOptions& options);
// The platform did not come up after Start: says why when a window was
// asked for, and lets the libraries go.
void StartFailed(const PlatformOptions& options);
void Stop();

// What happened since the last PumpEvents. Keys and pads pressed are kept
// by the backend for ReadLiveKeys and ReadLivePad.
struct Events {
    bool close = false;       // the window's close button, or the desktop asks to quit
    bool focus_lost = false;  // the window lost the keyboard focus
    bool redraw = false;      // uncovered or resized: the window wants the picture again
    char typed[64] = {};      // text typed in the player's layout, UTF-8, as far as it fits
};
Events PumpEvents();
// Runs the frame loop as the browser's display calls back (see RunPassLoop):
// false, having run nothing, where the platform's own loop runs the passes.
bool RunPassesByDisplay(const PassLoop& loop);

// ---- the window -------------------------------------------------------------------------
// Only when not headless; false (the reason said) when it cannot be made.
bool OpenWindow(const char* title);
void CloseWindow();
// Shows the finished kScreenW x kScreenH picture, enlarged the way the scale
// mode says; nothing without a window.
void ShowPicture(const std::uint32_t* picture, int scale_mode);
// The window's size in its own pixels; false without a window.
bool WindowSize(int* w, int* h);
// Puts the screen mode in force on the window (0, or -1 when refused; 0
// without a window).
int ApplyScreenMode(int mode);
// The mode the desktop has room for, WINDOW x2 asked (see FittingScreenMode).
int FittingDoubleWindow(int mode);
// Asks for the display's vertical sync, or steady pacing; the sync in force.
bool ApplySync(bool vsync);

// ---- input --------------------------------------------------------------------------------
// The devices, unless input is scripted (always so headless).
void InputStart(bool scripted);
void InputStop();
// The keyboard as the game reads it, by DirectInput code: keys down now and
// keys pressed since the last read.
void ReadLiveKeys(std::uint8_t keys[256]);
// The first pad's mask (see ReadPad), presses since the last read included;
// the stick leans a direction past `stick_dead_zone` (StickDirections).
int ReadLivePad(int stick_dead_zone);
// Text as the keyboard layout types it, on or off.
void LiveTextInput(bool on);

// ---- the sound card ---------------------------------------------------------------------------
// Opens the sound card with the mixer feeding it; false when there is none
// (the game then plays silently, its sounds keeping time by the clock).
bool OpenAudio(qsound::Mixer* mixer);
void CloseAudio();
// Held around every change of the mixer while the card plays from it.
void LockAudio();
void UnlockAudio();

// ---- files the backend decodes ---------------------------------------------------------------
// A PNG picture's pixels as straight-alpha 0xAARRGGBB, row by row, for a
// picture read whole into `bytes`; false when it is damaged or not a PNG.
bool DecodePng(const std::vector<unsigned char>& bytes, std::vector<std::uint32_t>* argb, int* w,
               int* h);
// An Ogg Vorbis file read whole into `bytes`, as the mixer holds it: kept
// compressed when `keep_compressed` (a file of one rate), else decoded whole.
// nullptr, with `why` set for the log, when it is not a stream we play.
std::unique_ptr<qsound::MixSound> LoadOggSound(std::vector<unsigned char> bytes, int plays,
                                               bool keep_compressed, const char** why);

// ---- text
// ----------------------------------------------------------------------------------------- Before
// the first font and after the last (false when text cannot be had).
bool TextStart();
void TextStop();
// A face at a size, as MakeFont asks for it (the face's name, or a Japanese
// gothic in its place): an id of the backend's own, or -1.
int OpenFace(const char* face, int size, int thickness, int type);
void CloseFace(int face);
// One line of UTF-8 text in 0xRRGGBB, its outline included, as premultiplied
// pixels; false when nothing can be rendered.
bool RenderText(int face, const char* utf8, unsigned color, std::vector<std::uint32_t>* pixels,
                int* w, int* h);
// The width every printable ASCII character of the face steps on by, or 0
// when they differ (lines are then rendered whole).
int AsciiAdvance(int face);
// Text in code page 932 as UTF-8, a byte that is no character shown as '?';
// false when there is no conversion at all.
bool Cp932ToUtf8(const char* text, std::string* utf8);

}  // namespace backend
