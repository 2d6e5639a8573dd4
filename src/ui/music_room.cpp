/*
 * Runs a page that lists the tracks, plays or stops the chosen one and shows its notes and running
 * time. OpenMusicRoom resets the state, MusicRoom is then called once per frame, and
 * LeaveMusicRoom stops the sound and lets the title track start again. Within a frame input comes
 * first, so the list, notes and time already show its result. The cursor and music_room_playing
 * are both indexes into kTracks, and comparing them decides whether shot starts or stops a track.
 */
#include "ui/music_room.h"

#include <cstdio>

#include "assets/catalogue.h"
#include "assets/defaults.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "core/scene.h"
#include "input/input.h"
#include "platform/platform.h"
#include "ui/list_menu.h"

int music_room_cursor;
int music_room_playing = -1;
int music_room_started_ms;

namespace {

constexpr int MUSIC_ROOM_HEADING_CELL = 3;  // the words "MUSIC ROOM"
constexpr int LIST_X = 92;
// Rows fall at 92, 122 and 152. A fourth would still fit at 182, but a fifth at 212 would run into
// the notes, which start at 206.
constexpr int LIST_Y0 = 92;
constexpr int LIST_DY = 30;
constexpr int NOTE_X = 92;
constexpr int NOTE_Y0 = 206;
constexpr int NOTE_DY = 22;
constexpr int TIME_Y = 390;
constexpr int HELP_Y = 446;

struct RoomTrack {
    int track;    // MusicTrack: the file's track number
    int loop_ms;  // where the track goes on after its end
    const char* title_en;
    const char* title_ja;
    const char* note_en[2];
    const char* note_ja[2];
};

// The order here is the order on screen. Positions in this table are what the cursor and
// music_room_playing hold; the track field is used only for the call that starts the music.
constexpr RoomTrack kTracks[MUSIC_ROOM_TRACKS] = {
    {MUSIC_TRACK_TITLE,
     0,
     "Maple Wind at Dawn",
     "夜明けの楓風",
     {"The title theme: a bell over the shore and a slow wind,",
      "waiting for someone to press START."},
     {"タイトルの曲。渚に響く鐘と、ゆるやかな風。", "誰かがスタートを押すのを待っている。"}},
    {MUSIC_TRACK_STAGE,
     STAGE_LOOP_MS_DEFAULT,
     "Moonlit Shore",
     "月下の渚",
     {"The stage. The tide comes in with the first wave of enemies,",
      "and the bass keeps walking while the bullets fall."},
     {"道中の曲。最初の敵の群れとともに潮が満ちてくる。", "弾が降る中も、ベースは歩き続ける。"}},
    {MUSIC_TRACK_BOSS,
     BOSS_LOOP_MS_DEFAULT,
     "Maple Storm",
     "楓嵐",
     {"The guardian of the shore. Faster and brighter,",
      "it never lets go of the tune it opened with."},
     {"渚の守り手の曲。速く、明るく、", "始まりの旋律を最後まで手放さない。"}},
};

int Wrap(int value) {
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: -1 gives 2, and 4 gives 1.
    return (value % MUSIC_ROOM_TRACKS + MUSIC_ROOM_TRACKS) % MUSIC_ROOM_TRACKS;
}

void StopTrack() {
    StopMusic();
    // -1 matches no row, so no line gets the note sign, DrawTime shows the stopped text, and the
    // next shot starts a track.
    music_room_playing = -1;
    music_room_started_ms = 0;
}

// The room plays through audio's one music track like every other screen,
// so the one track in memory rule holds here too.
void PlayTrack(int index) {
    // The index is used unwrapped and must be 0 to 2, which MoveMenuCursor keeps to.
    const RoomTrack& t = kTracks[index];
    PlayMusicTrack(t.track, t.loop_ms);
    music_room_playing = index;
    // Read after PlayMusicTrack returns, so time spent in that call is not counted as playing
    // time.
    music_room_started_ms = NowMillis();
}

// Only asks for the scene change; stopping the track is left to LeaveMusicRoom.
void Leave() {
    RequestScene(Scene::Title);
    se_request[SE_DECIDE] = 1;
}

void HandleInput() {
    MoveMenuCursor(&music_room_cursor, MUSIC_ROOM_TRACKS, MenuLook::Nudged);
    // Shot is tested first, so when shot and bomb are pressed in the same frame the room stays
    // open.
    if (MenuPressed(button_map.shot)) {
        se_request[SE_DECIDE] = 1;
        if (music_room_cursor == music_room_playing) {
            StopTrack();
        } else {
            PlayTrack(music_room_cursor);
        }
    } else if (MenuPressed(button_map.bomb) || KeyPressed(KEY_ESCAPE)) {
        Leave();
    }
}

void FormatTime(char* out, int size, int ms) {
    if (ms < 0) ms = 0;
    // 83456 ms prints as 1:23.4; the tenths are cut, not rounded. The largest int gives
    // 35791:23.6, which fits the 16-byte buffers of DrawTime.
    std::snprintf(out, size, "%d:%02d.%d", ms / 60000, ms / 1000 % 60, ms / 100 % 10);
}

// In English the room's words are in the Latin face, whose "." is a full
// stop; in Japanese in the menu's own gothic faces.
void DrawRoomText(int x, int y, unsigned rgb, int japanese_font, const char* text) {
    DrawMenuText(x, y, rgb, InEnglish() ? font_line_latin : japanese_font, text);
}

void DrawList() {
    for (int i = 0; i < MUSIC_ROOM_TRACKS; ++i) {
        const bool on = i == music_room_cursor;
        const bool playing = i == music_room_playing;
        char line[128];
        // In Japanese its own title first and the English after it.
        if (InEnglish()) {
            std::snprintf(line, sizeof line, "%s %d.  %s", playing ? "♪" : "  ", i + 1,
                          kTracks[i].title_en);
        } else {
            std::snprintf(line, sizeof line, "%s %d.  %s   %s", playing ? "♪" : "  ", i + 1,
                          kTracks[i].title_ja, kTracks[i].title_en);
        }
        // The cursor's colour wins over the playing white, so a playing track under the cursor is
        // told apart by its note sign alone.
        const unsigned colour = on ? MENU_TEXT_HIGHLIGHT : playing ? 0xffffff : MENU_TEXT_PLAIN;
        // Only the row under the cursor takes the nudge; the others stay at LIST_X.
        DrawRoomText(LIST_X - (on ? nudge_offset : 0), LIST_Y0 + LIST_DY * i, colour, font_menu,
                     line);
    }
}

void DrawNotes() {
    // Wrapping keeps the lookup inside the table whatever the cursor holds.
    const RoomTrack& t = kTracks[Wrap(music_room_cursor)];
    int y = NOTE_Y0;
    char title[96];
    if (InEnglish()) {
        std::snprintf(title, sizeof title, "%s", t.title_en);
    } else {
        std::snprintf(title, sizeof title, "%s  /  %s", t.title_ja, t.title_en);
    }
    DrawRoomText(NOTE_X, y, MENU_TEXT_HIGHLIGHT, font_menu, title);
    // The extra 8 pixels set the title apart: it is at 206, the two note lines at 236 and 258.
    y += NOTE_DY + 8;
    for (const char* line : InEnglish() ? t.note_en : t.note_ja) {
        DrawRoomText(NOTE_X, y, MENU_TEXT_PLAIN, font_note, line);
        y += NOTE_DY;
    }
}

void DrawTime() {
    char text[160];
    // Returning here also keeps -1 from being used as an index into kTracks below.
    if (music_room_playing < 0) {
        DrawRoomText(NOTE_X, TIME_Y, MENU_TEXT_DIM, font_menu, InLanguage("停止中", "STOPPED"));
        return;
    }
    char elapsed[16], position[16], length[16], loop[16];
    // Elapsed time comes from the clock and goes on growing when the track loops, while the
    // position is asked of the sound itself.
    FormatTime(elapsed, sizeof elapsed, NowMillis() - music_room_started_ms);
    FormatTime(position, sizeof position, GetSoundPositionMs(music_sound));
    FormatTime(length, sizeof length, GetSoundLengthMs(music_sound));
    FormatTime(loop, sizeof loop, kTracks[music_room_playing].loop_ms);
    // Both translations need the same four "%s" in the same order, because they share one argument
    // list.
    std::snprintf(text, sizeof text,
                  InLanguage("再生中 %s   位置 %s / %s   ループは %s から",
                             "PLAYING %s   at %s / %s   loops from %s"),
                  elapsed, position, length, loop);
    DrawRoomText(NOTE_X, TIME_Y, 0xffffff, font_menu, text);
}

}  // namespace

void OpenMusicRoom() {
    StopTrack();  // the title track gives way; title_music_on stays 1 so it waits
    music_room_cursor = 0;
    // Makes the first row nudge on entry, without waiting for a cursor move.
    nudge_done = 0;
}

// Back to the title: its track starts again on the next title frame.
void LeaveMusicRoom() {
    StopTrack();
    title_music_on = 0;
}

void MusicRoom() {
    DrawMenuBackdrop(MUSIC_ROOM_HEADING_CELL);
    HandleInput();
    // Once leaving has been asked for, this frame keeps just the backdrop.
    if (SceneChangeAsked()) return;
    DrawList();
    DrawNotes();
    DrawTime();
    DrawRoomText(LIST_X, HELP_Y, MENU_TEXT_DIM, font_note,
                 InLanguage("↑↓: 選ぶ   ショット: 再生・停止   ボムか Esc: 戻る",
                            "Up/Down: choose   SHOT: play or stop   BOMB or Esc: back"));
    // Runs after the list is drawn, so a newly chosen row shows at its present offset first and
    // moves on the next frame.
    UpdateNudge();
}
