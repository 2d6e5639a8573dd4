// The game: no options; everything it reads sits beside it, and the replays
// of the games played go to the player's data folder. A game that enters the
// score table asks for a name.
#include "main/game_loop.h"
#include "profile/high_scores.h"
#include "replay/replay.h"

int main() {
    score_names_asked = true;
    ReplaySaving saving;
    saving.user_folder = true;
    ConfigureReplaySaving(saving);
    return GameMain();
}
