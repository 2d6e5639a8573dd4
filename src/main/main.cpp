// The game: no options; everything it reads sits beside it, and the replays
// of the games played go to the player's data folder.
#include "main/game_loop.h"
#include "replay/replay.h"

int main() {
    ReplaySaving saving;
    saving.user_folder = true;
    ConfigureReplaySaving(saving);
    return GameMain();
}
