// The music room, title item 3: the game's three tracks with their titles and
// notes in English and Japanese. Up and down choose, shot plays the chosen
// track (or stops it when it is the one playing), bomb or Escape goes back to
// the title, whose own track then starts again.
#pragma once

constexpr int MUSIC_ROOM_TRACKS = 3;

extern int music_room_cursor;      // 0-2
extern int music_room_playing;     // the track playing, -1: none
extern int music_room_started_ms;  // clock time the playing track started

void OpenMusicRoom();
// When the room is left: its track stops and the title's starts again.
void LeaveMusicRoom();
// One frame of the room, run while the MUSIC ROOM scene is shown.
void MusicRoom();
