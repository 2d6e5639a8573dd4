#include "audio/sound.h"

#include "assets/catalogue.h"
#include "platform/platform.h"

int se_request[SE_TABLE_SIZE];

// Each raised flag plays its effect once, however many places asked for it
// this frame. A repeated request cuts the running play and starts it again,
// except the hit sound: shots can hit on every frame, and restarting it each
// time would leave only a click, so a running hit sound plays to its end.
void PlaySoundRequests() {
    for (int number = 0; number < SE_TABLE_SIZE; ++number) {
        if (se_request[number] != 1) continue;
        if (IsSoundPlaying(se_sound[number]) == 1) {
            if (number == SE_HIT) continue;
            StopSoundHandle(se_sound[number]);
        }
        PlaySoundHandle(se_sound[number], SOUND_PLAY_ONCE, 1);
    }
}
