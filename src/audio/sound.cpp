#include "audio/sound.h"

int se_request[SE_TABLE_SIZE];
int music_sound;
int title_music_on;
int music_phase;
int stage_loop_ms;
int boss_loop_ms;
