// The platform table: every operation the game needs from the machine.
// Game code includes this header and nothing of SDL or any system library.
//
// Handles are ints. A failed load gives -1; every operation given -1 or 0 as
// a handle draws or plays nothing and returns quietly. Pixels are those of the
// 640 x 480 picture, y down; angles are radians, clockwise on screen.
// Relative paths are taken from the game folder (beside the executable, or
// the folder the headless driver names), never from the current directory.
#pragma once

#include <cstdint>

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// ---- window and frame ----------------------------------------------------
int SetWindowTitle(const char* text);  // before InitPlatform
int SetWindowedMode(bool windowed);    // before InitPlatform
int InitPlatform();                    // 0, or -1 on failure
int SelectBackBuffer();                // 0 on success
int PumpMessages();                    // non-zero once the window is closing
int ClearBackBuffer();                 // 0; the picture is black again
int PresentFrame();
int EndPlatform();  // releases everything
// Runs the frame loop: `pass` once a pass until it returns false, then `end`
// once. On a desktop, and headless, passes follow one another at once (each
// waits for its frame itself). In a web page nothing may block, so the
// browser calls back once a display frame and a pass runs only when `due`
// says its frame has come; the call never returns there.
struct PassLoop {
    bool (*due)() = nullptr;
    bool (*pass)() = nullptr;
    void (*end)() = nullptr;
};
void RunPassLoop(const PassLoop& loop);
// Passes whose picture nobody sees (a replay watched faster than it was
// played): from SkipPicture(true) on, clearing, drawing, capturing and
// presenting do nothing and the picture keeps what was last drawn, until
// SkipPicture(false). 0.
int SkipPicture(bool skip);
// False while nothing drawn reaches the picture (skipped, or a headless run
// drawing nothing): work done only for the picture may then be left out.
bool PictureDrawn();

// ---- images ----------------------------------------------------------------
int LoadImageFile(const char* path);
// Cuts `count` cells of cell_w x cell_h, row by row from the top-left, into
// cells[0..count-1]. 0 on success, -1 on failure (cells are then all -1).
int LoadImageCells(const char* path, int count, int columns, int rows, int cell_w, int cell_h,
                   int* cells);
// The same, with the pixels decoded later: the handles and sizes are known
// at once (from the file's header), the pixels come from the loading thread
// once queued (QueueImageDecode) and a frame is on the screen, or when the
// image is first drawn. A file found damaged then is logged and draws nothing.
int LoadImageFileLater(const char* path);
int LoadImageCellsLater(const char* path, int count, int columns, int rows, int cell_w, int cell_h,
                        int* cells);
// Hands the file of a handle from the Later loads (with all its cells) to the
// loading thread; nothing for any other handle, or when nothing is ever drawn.
void QueueImageDecode(int image);
// Hands it to the loading thread at once, ahead of the queued ones and
// before any frame is shown: for a picture the next frame draws.
void DecodeImageSoon(int image);
// Decodes it now, on this thread (or waits for the loading thread that has it).
void DecodeImageNow(int image);
// Every queued decode done and in place: this thread decodes what the
// loading thread has not taken yet.
void FinishImageDecodes();
int CreateBlankImage(int w, int h);
// Copies the picture drawn so far this frame, rectangle x1,y1 - x2,y2
// (exclusive), into an image of that size.
int CaptureScreenRect(int x1, int y1, int x2, int y2, int image);
int FreeImage(int image);
int GetImageSize(int image, int* w, int* h);  // 0, or -1 for a bad handle

// ---- 2-D drawing -------------------------------------------------------------
// `transparent` false draws the image opaque (its alpha ignored).
int DrawImage(int x, int y, int image, bool transparent);  // top-left at x, y
int DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent);
// Centre of the image at x, y; scale; angle clockwise; mirror flips left-right.
int DrawImageRotated(double x, double y, double scale, double angle, int image, bool transparent,
                     bool mirror = false);
// Like DrawImageRotated, but image point cx, cy (pixels from its top-left)
// lands on x, y and is the centre of the turn.
int DrawImageRotatedAt(double x, double y, double cx, double cy, double scale, double angle,
                       int image, bool transparent, bool mirror = false);
// Image corners top-left, top-right, bottom-right, bottom-left onto 4 points.
int DrawImageQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4, int image, bool transparent);
// x2, y2 exclusive.
int DrawRect(int x1, int y1, int x2, int y2, unsigned color, bool filled);

enum BlendMode { BLEND_NONE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2 };
int SetBlend(int mode, int param);       // param clamped to 0-255; stays in force
int SetBrightness(int r, int g, int b);  // multiplies later draws; 255 = unchanged
unsigned MakeColor(int r, int g, int b);
int SetClipRect(int x1, int y1, int x2, int y2);  // x2, y2 exclusive
int SetFilter(int mode);                          // 0 nearest, 1 bilinear; stays in force

// ---- 3-D triangles -----------------------------------------------------------
// World x right, y up, z into the screen; seen from (320, 240, -415.69)
// looking along +z, vertical field of view pi/3, near 41.57, far 20415.69, so
// world (x, y, 0) shows at screen (x, 480 - y). Texture coordinates above 1
// repeat. Triangles are clipped at the near plane.
struct Vertex3D {
    float x, y, z;
    std::uint8_t b, g, r, a;
    float u, v;
};
int DrawTexturedTriangles(const Vertex3D* vertices, int triangle_count, int image,
                          bool transparent);

// Soft layers: what is drawn between BeginHalfResolution and
// EndHalfResolution lands in a layer of half the resolution over the clip
// rectangle, which starts as the picture there reduced and is enlarged
// smoothly back into place at the end. For soft things drawn over large
// areas: a quarter of the fill. The clip rectangle must lie on even pixels.
// Reading the picture or showing it ends the layer. 0, or -1 when no layer
// was begun (or ended); draws then go to the picture as usual.
int BeginHalfResolution();
int EndHalfResolution();

// ---- text --------------------------------------------------------------------
// Text may be UTF-8 or Shift-JIS (code page 932); the platform tells them
// apart and converts. Rendered text is cached.
enum FontType { FONT_NORMAL = 0, FONT_EDGE = 1, FONT_ANTIALIAS = 2, FONT_ANTIALIAS_EDGE = 3 };
int MakeFont(const char* face, int size, int thickness, int type);  // -1 on failure
int PutText(int x, int y, const char* text, unsigned color);        // default 16 px gothic
int PutTextFormat(int x, int y, unsigned color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int PutTextFormatFont(int x, int y, unsigned color, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// ---- sound -------------------------------------------------------------------
enum SoundPlay { SOUND_PLAY_ONCE = 1, SOUND_PLAY_LOOP = 3 };
int SetSoundHoldMode(int mode);  // 2: Ogg kept compressed, decoded while playing
// buffer_count: how many plays of the sound may overlap.
int LoadSoundFile(const char* path, int buffer_count, int unused = -1);
int PlaySoundHandle(int sound, int play_type, int from_top = 1);
int StopSoundHandle(int sound);
int IsSoundPlaying(int sound);              // 1 while any play of it sounds
int SetSoundVolume(int volume, int sound);  // 0-255, 255 full
int SetSoundLoopStart(int ms, int sound);   // where a looping play resumes
int FreeSound(int sound);
// Makes a compressed track (hold mode 2) ready ahead of its load: read and
// opened now, so that a later LoadSoundFile of the same path and
// buffer_count costs nothing. A freed compressed track is kept ready the
// same way. 0, or -1 when it cannot be read.
int PrepareSoundFile(const char* path, int buffer_count);
// The same two read now (a missing or foreign file fails at once) and decoded
// later, on the sound-loading thread once the first frame is on the screen.
// The handle works at once: a volume or group set before the decode is kept
// for it, and any other use of it decodes it first (or waits for the thread),
// so every play sounds as if it had been loaded at once. A file damaged past
// its header is logged when decoded, and its handle then does nothing.
int LoadSoundFileLater(const char* path, int buffer_count);
int PrepareSoundFileLater(const char* path, int buffer_count);
// Every sound still to decode decoded and in place (the game's thread takes
// those the thread has not reached): a game never waits on one.
void FinishSoundLoads();
// Master factors on top of each sound's own volume, 0-100 percent, heard at
// once. A sound belongs to the effects until it is marked as music.
enum SoundGroup { SOUND_GROUP_EFFECTS = 0, SOUND_GROUP_MUSIC = 1 };
int SetSoundGroup(int sound, int group);
int SetGroupVolume(int group, int percent);
int GetGroupVolume(int group);      // percent, or -1 for a bad group
int GetSoundPositionMs(int sound);  // play head of its newest play; -1 when silent
int GetSoundLengthMs(int sound);    // -1 for a bad handle

// ---- input -------------------------------------------------------------------
// keys[code] is 1 while the key with that DirectInput code is down.
int ReadKeyboard(std::uint8_t keys[256]);
// Bit 0 down, 1 left, 2 right, 3 up, then buttons from bit 4: A, B, X, Y,
// left shoulder, right shoulder, Start, Back, left stick, right stick.
int ReadPad(int kind);
// Left-stick travel (of 32767 either way) below which the stick counts as
// centred; the d-pad bits come from the stick past it. Kept for every read.
constexpr int STICK_DEAD_ZONE_DEFAULT = 12000;
void SetStickDeadZone(int travel);
int GetStickDeadZone();
// Characters as the player's keyboard layout types them (an A typed on a
// French keyboard is an A), for pages that take text. Between StartTextInput
// and StopTextInput the platform keeps what is typed; TakeTypedText gives the
// text typed since its last call (UTF-8, at most size - 1 bytes and a 0) and
// its length. Outside them nothing is kept.
void StartTextInput();
void StopTextInput();
int TakeTypedText(char* text, int size);

// ---- screen --------------------------------------------------------------------
// Window, window at twice the size (1280 x 960), or full screen at the
// desktop resolution. Headless there is no window, but the mode is kept.
// A window is placed centred in the desktop's usable area (less panels and
// docks), never above or left of it.
enum ScreenMode { SCREEN_WINDOW = 0, SCREEN_WINDOW_X2 = 1, SCREEN_FULL = 2 };
// How the 640 x 480 picture fills the window: the largest aspect-kept
// rectangle, first enlarged by a whole multiple (sharp) then smoothly; whole
// multiples only; or smoothly all the way.
enum ScaleMode { SCALE_SHARP_FIT = 0, SCALE_WHOLE = 1, SCALE_SMOOTH = 2 };
// Steady pacing by the game's own clock, or the display's vertical sync.
enum FrameSync { SYNC_PACING = 0, SYNC_VSYNC = 1 };
// The mode the desktop has room for: WINDOW x2 where 1280 x 960 and the
// window's borders fit the usable area of the window's display, else the
// plain window; every other mode as it is (and every mode headless).
int FittingScreenMode(int mode);
int SetScreenMode(int mode);  // 0, or -1 when refused; WINDOW x2 becomes FittingScreenMode's
int GetScreenMode();          // the mode in force
int SetScaleMode(int mode);
int GetScaleMode();
// 0. Either way the game paces itself to 60 frames a second; with vertical
// sync each present also waits for the display's refresh. The sync asked for
// is measured at the next present (the picture presented a few times more,
// timed): VsyncInForce is true only once presents were seen waiting on the
// display at 59 a second or more, and VsyncRate is the rate seen (0 when not
// in force). A slower display, or a driver that does not wait, leaves the
// sync off. Measured once, and again after a change of screen mode.
int SetFrameSync(int mode);
bool VsyncInForce();
double VsyncRate();
// True once for every time the window lost the keyboard focus since the last call.
bool TakeFocusLoss();

// ---- clock, random numbers, log -------------------------------------------------
int NowMillis();           // milliseconds, 31 bits
std::int64_t NowMicros();  // the same clock in microseconds (NowMillis is its milliseconds)
void SleepMillis(int ms);  // the frame pacing's wait
int RandomUpTo(int max);   // 0 to max inclusive
// Where the random source stands: its seed and the draws made since. A replay
// keeps both and puts the source back exactly there with RandomRestart.
std::uint32_t RandomSeedInUse();
std::uint64_t RandomDrawCount();
// RandomRestart steps through the draws one by one: only for old replays,
// whose files keep no more than the count.
void RandomRestart(std::uint32_t seed, std::uint64_t draws);
// The source's whole state (a Mersenne Twister's 624 words and the position
// of the next one), kept by replays and put back in one copy. RandomRestore
// refuses a position past the words.
constexpr int RANDOM_STATE_WORDS = 624;
struct RandomState {
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;
    std::uint32_t words[RANDOM_STATE_WORDS] = {};
    std::uint16_t position = RANDOM_STATE_WORDS;
};
RandomState RandomCapture();
bool RandomRestore(const RandomState& state);
// Keeps the source as it stands (one place), and puts it back there at once
// however many draws were made in between: a watched replay draws from it.
void SaveRandomSource();
void RestoreRandomSource();
int WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- data files ----------------------------------------------------------------
int OpenDataFile(const char* path);  // 0 if it cannot be opened
// Why the last OpenDataFile gave 0, in a few words for the log ("missing",
// "unreadable (Permission denied)", "a folder, not a file", ...).
const char* DataFileOpenFailure();
int CloseDataFile(int file);
int AtDataFileEnd(int file);  // non-zero at the end
// Reads one line (CR LF or LF cut) of at most size - 1 bytes; -1 on failure
// or at the end of the file.
int ReadDataLine(char* buffer, int size, int file);
int ReadDataByte(int file);  // next byte, -1 at the end
