// The one music track: the title track on the title screen, the stage track
// from stage_count 60 and the boss track from the boss's second entry.
#include <cstdio>
#include <initializer_list>

#include "assets/defaults.h"
#include "audio/sound.h"
#include "core/game_state.h"
#include "platform/platform.h"

int music_sound;
int title_music_on;
int music_phase;
int stage_loop_ms;
int boss_loop_ms;

namespace {

// Music tracks overlap up to this many plays of themselves, like the effects.
constexpr int MUSIC_BUFFER_COUNT = 3;

// Loads track `track` of the current stage into music_sound and sets where
// its loop resumes. Nothing is checked: a missing file leaves a dead handle,
// and every later call on it does nothing, so the game runs on in silence.
void TrackPath(int track, char (&path)[MUSIC_PATH_SIZE]) {
    std::snprintf(path, sizeof path, "item/music/%d_%d.ogg", stage_no, track);
}

void LoadTrack(int track, int loop_ms) {
    char path[MUSIC_PATH_SIZE];
    TrackPath(track, path);
    music_sound = LoadSoundFile(path, MUSIC_BUFFER_COUNT);
    SetSoundGroup(music_sound, SOUND_GROUP_MUSIC);  // the music volume setting applies to it
    SetSoundLoopStart(loop_ms, music_sound);
}

}  // namespace

void StopMusic() {
    StopSoundHandle(music_sound);
    FreeSound(music_sound);
    music_sound = 0;
}

void PlayMusicTrack(int track, int loop_ms) {
    StopMusic();
    LoadTrack(track, loop_ms);
    PlaySoundHandle(music_sound, SOUND_PLAY_LOOP, 1);
}

// The title's track is opened now, as the first frame plays it; the stage's
// and the boss's are opened on the loading thread after the first frame, and
// are ready before a game starts (StartNewGame finishes the sound loads).
void PrepareMusic() {
    for (const int track : {MUSIC_TRACK_TITLE, MUSIC_TRACK_STAGE, MUSIC_TRACK_BOSS}) {
        char path[MUSIC_PATH_SIZE];
        TrackPath(track, path);
        if (track == MUSIC_TRACK_TITLE) {
            PrepareSoundFile(path, MUSIC_BUFFER_COUNT);
        } else {
            PrepareSoundFileLater(path, MUSIC_BUFFER_COUNT);
        }
    }
}

// Starts the title track the first time the title shows after start-up or
// after a game; every later title frame leaves it playing.
void PlayTitleMusic() {
    if (title_music_on == 1) return;
    LoadTrack(MUSIC_TRACK_TITLE, 0);
    PlaySoundHandle(music_sound, SOUND_PLAY_LOOP, 1);
    title_music_on = 1;
}

// The steps fall through within one call whenever their conditions hold.
// The stage track is read on the first playing frame but only starts a second
// later; the boss track replaces it on the very frame the boss enters, and as
// stage_count stands still while the boss is present, that frame is never missed.
void UpdateStageMusic(int boss_entry_frame) {
    if (music_phase == MUSIC_NONE) {
        LoadTrack(MUSIC_TRACK_STAGE, stage_loop_ms);
        music_phase = MUSIC_STAGE_LOADED;
    }
    if (music_phase == MUSIC_STAGE_LOADED && stage_count == MUSIC_START_FRAME) {
        PlaySoundHandle(music_sound, SOUND_PLAY_LOOP, 1);
        music_phase = MUSIC_STAGE_PLAYING;
    }
    if (music_phase == MUSIC_STAGE_PLAYING && stage_count == boss_entry_frame) {
        StopSoundHandle(music_sound);
        FreeSound(music_sound);
        LoadTrack(MUSIC_TRACK_BOSS, boss_loop_ms);
        music_phase = MUSIC_BOSS_LOADED;
    }
    if (music_phase == MUSIC_BOSS_LOADED && stage_count == boss_entry_frame) {
        PlaySoundHandle(music_sound, SOUND_PLAY_LOOP, 1);
        music_phase = MUSIC_BOSS_PLAYING;
    }
}

// A practice game that begins past stage_count 60 would never reach the
// track's start: the stage track starts at once, or, from the boss's second
// entry on, is passed over so that the boss track takes its place at the entry.
void StartStageMusicAt(int stage_frame, int boss_entry_frame) {
    if (stage_frame < boss_entry_frame) {
        LoadTrack(MUSIC_TRACK_STAGE, stage_loop_ms);
        PlaySoundHandle(music_sound, SOUND_PLAY_LOOP, 1);
    }
    music_phase = MUSIC_STAGE_PLAYING;
}
