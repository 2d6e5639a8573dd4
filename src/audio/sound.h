// Sound-effect requests and the one music track.
// Game code never plays an effect itself: it raises a flag in se_request and
// PlaySoundRequests plays each raised flag once at the end of the frame.
#pragma once

// Sound-effect numbers: the index into se_request and se_sound.
// The gaps (4-7, 24-31, 35-99) hold no sound and are never requested.
enum SoundEffect {
    SE_ENEMY_SHOT = 0,     // an enemy or the boss fires
    SE_ENEMY_DOWN = 1,     // an enemy falls; the burst at a boss phase change
    SE_SHOT = 2,           // the ship fires a volley
    SE_PLAYER_DOWN = 3,    // the ship is struck
    SE_HIT = 8,            // a shot or the bomb damages a target (never cut off)
    SE_BOSS_DOWN = 9,      // a boss appearance is over
    SE_NO_GAUGE = 10,      // bomb pressed with an empty gauge
    SE_BOSS_CHANGE = 11,   // boss phase change
    SE_COUNT = 12,         // the glow's periodic tick on a low gauge
    SE_GRAZE = 13,         // a bullet grazes the ship
    SE_BOMB = 14,          // a bomb starts
    SE_BOMB_RELEASE = 15,  // a bomb starts (second layer of the sound)
    SE_EXTEND = 16,        // an extra ship
    SE_DECIDE = 17,        // a menu item is chosen
    SE_CURSOR = 18,        // a menu cursor moves
    SE_PAUSE = 19,         // the game is paused
    SE_RESULT = 20,        // a results line, and the lower ranks
    SE_RANK_S = 21,        // rank S revealed
    SE_RANK_A = 22,        // rank A revealed
    SE_RANK_B = 23,        // rank B revealed
    SE_IMPACT = 32,        // a boss phase ends
    SE_ACTIVATE = 33,      // the laser pattern fires its beams
    SE_ITEM = 34,          // an item is collected
};

constexpr int SE_TABLE_SIZE = 100;  // entries of se_request and se_sound

// Progress of the stage music within one game.
enum MusicPhase {
    MUSIC_NONE = 0,           // no stage track loaded yet
    MUSIC_STAGE_LOADED = 1,   // stage track loaded, waiting for stage_count 60
    MUSIC_STAGE_PLAYING = 2,  // stage track playing, waiting for the boss entry frame
    MUSIC_BOSS_LOADED = 3,    // boss track loaded, about to start
    MUSIC_BOSS_PLAYING = 4,   // boss track playing; nothing more to do
};

// Track numbers in "item/music/%d_%d.ogg" (stage number, track number); 2 is unused.
enum MusicTrack {
    MUSIC_TRACK_STAGE = 0,
    MUSIC_TRACK_BOSS = 1,
    MUSIC_TRACK_TITLE = 3,
};

constexpr int MUSIC_PATH_SIZE = 64;          // buffer the track path is formatted into
constexpr int MUSIC_START_FRAME = 60;        // stage_count at which the stage track starts
constexpr int STAGE_LOOP_MS_DEFAULT = 7999;  // stage track loop point after a reset
constexpr int BOSS_LOOP_MS_DEFAULT = 3034;   // boss track loop point after a reset
constexpr int MUSIC_VOLUME_FULL = 255;       // normal music volume
constexpr int MUSIC_VOLUME_MUTED = 25;       // music under the pause and game-over screens

// 1 asks for that effect this frame. Cleared by the frame loop at the start of
// every frame's work, raised by any subsystem, played by PlaySoundRequests.
extern int se_request[SE_TABLE_SIZE];

// The music track now loaded, or 0 after a new-game reset. Freed from outside
// too: by the frame loop on a new game, by the menus when leaving for the
// title, and by the boss fight when its last phase ends; the menus also change
// its volume.
extern int music_sound;
extern int title_music_on;  // 1 once the title track has been started
extern int music_phase;     // MusicPhase of the stage music
extern int stage_loop_ms;   // loop point of the stage track, milliseconds
extern int boss_loop_ms;    // loop point of the boss track, milliseconds

// stage_no, which picks the music files, lives with the start-up defaults
// (assets/defaults.h).

// Plays every raised request once; the hit sound is left to finish if it still sounds.
void PlaySoundRequests();
// Starts the title track once per visit of the title screen.
void PlayTitleMusic();
// Start-up: the stage's tracks are read and opened ahead, so that no frame of
// play waits on the disk or a decoder when the music changes.
void PrepareMusic();
// Stops and frees the track in music_sound, if any; music_sound becomes 0.
void StopMusic();
// Puts track `track` of the stage in music_sound in place of any other and
// plays it, looping from `loop_ms` (the music room's tracks).
void PlayMusicTrack(int track, int loop_ms);
// Loads and starts the stage and boss tracks as stage_count reaches their
// frames; the boss track at `boss_entry_frame`, the boss's second entry.
void UpdateStageMusic(int boss_entry_frame);
// For a practice game starting at stage_count `stage_frame` (past 60).
void StartStageMusicAt(int stage_frame, int boss_entry_frame);
