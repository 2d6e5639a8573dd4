// How a program chooses the platform it runs on: the real window, or the
// headless one used by quorvel-sim and the tests. Game code never includes
// this header; only program entry points and tests do.
#pragma once

#include <cstdint>
#include <string>

struct PlatformOptions {
    bool headless = false;   // no window: a software picture, silent audio in virtual time
    bool no_render = false;  // every drawing operation does nothing
    bool realtime = false;   // headless only: the real clock instead of the virtual one
    // A window run on the virtual clock, with silent audio in virtual time and
    // the window's focus ignored: it plays as a headless run does, on any machine.
    bool virtual_clock = false;
    bool scripted_input = false;  // keyboard and pad come from SetScripted* (always so headless)
    std::uint32_t seed = 0;       // random source seed; 0 means seed from the clock
    std::string
        game_dir;  // folder of item/, "story(0).csv" and "Log.txt"; empty: beside the executable
    // Where the player's own files go; empty: the XDG folders (see user_files.h).
    std::string config_dir;  // settings
    std::string data_dir;    // scores, replays
    std::string state_dir;   // the log, when the game folder cannot be written
};

// SIGTERM, SIGINT and SIGHUP close the game from now on, as the window's
// close button does. The first thing a program's main does; InitPlatform
// takes them too.
void TakeCloseSignals();
// Before InitPlatform. The options stay until the next call.
void ConfigurePlatform(const PlatformOptions& options);
const PlatformOptions& CurrentPlatformOptions();
// The folder relative paths are read from (ends with '/').
const std::string& GameDir();
// Where the data of a program in `program_dir` is: that folder when item/ is
// beside it, else the installed data folder relative to it when item/ is
// there (then *installed is set), else the program's folder. Ends with '/'.
std::string LocateGameDir(const std::string& program_dir, bool* installed);

// ---- headless controls -------------------------------------------------------
// What ReadKeyboard and ReadPad give from now on (headless, or scripted input).
void SetScriptedKeys(const std::uint8_t keys[256]);
void SetScriptedPad(int mask);
// The text typed for the next TakeTypedText, in place of whatever was typed
// before (headless, or scripted input); kept only while text input is on.
void SetScriptedText(const char* text);
// A window-close request: the next PumpMessages reports it.
void RequestClose();
// Whether the window holds the keyboard focus from now on (it does when the
// platform starts). Taking it away is a focus-out as the desktop sends one:
// the next TakeFocusLoss reports it once, in a window as headless.
void SetScriptedFocus(bool focused);
// Drawing on or off from now on, for a run that only needs pictures of its
// later passes (drawing never changes play). No effect under no_render.
void SetDrawing(bool on);
// Writes the picture as drawn so far this frame as a 640 x 480 PNG. 0 or -1.
int SaveScreenPng(const char* path);
// Colour of one pixel of the picture drawn so far, 0xRRGGBB; for tests.
std::uint32_t ReadScreenPixel(int x, int y);
// The whole picture drawn so far, 640 x 480 pixels 0xRRGGBB row by row. 0 or -1.
int ReadScreen(std::uint32_t* rgb);
// A w x h picture of 0xRRGGBB pixels as an opaque PNG file, and back. 0 or -1.
int SavePicturePng(const char* path, int w, int h, const std::uint32_t* rgb);
int LoadPicturePng(const char* path, int w, int h, std::uint32_t* rgb);  // -1 unless exactly w x h
// True when no decode waits for an image (a LoadImageFileLater picture decoded,
// or found damaged, or any other image), false while one does or for a bad
// handle. Puts in place a decode the loading thread has finished.
bool ImagePixelsReady(int image);
// Turns drawing off or on from the next operation on (see PlatformOptions::no_render).
void SetNoRender(bool no_render);
// Microseconds spent in SleepMillis since the platform started (real time).
std::int64_t SleptMicros();
// Microseconds spent showing the finished picture in the window (enlarged
// into its frame buffer and presented) since the platform started (real time).
std::int64_t ShownMicros();
// Virtual clock (headless and not realtime, or virtual_clock): advances only by SleepMillis.
void AdvanceVirtualClock(int ms);

// ---- the player's files, for tests ----------------------------------------------
// The writer thread waits this long before each write from now on (0: not at
// all), so that a test sees writes still queued while the game goes on.
void SetUserFileWriteDelay(int ms);
// The writes on the writer thread (the default where the build has threads),
// or each made when it is queued, on the caller's thread (the web build's
// one form), from now on; what was queued is written first.
void SetUserFileWriterThread(bool threaded);
// Calls of ReadUserFile so far: a pass that touches no file leaves it alone.
std::uint64_t UserFileReadCount();
