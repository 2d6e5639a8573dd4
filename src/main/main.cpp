// The game: no options, no settings; everything it reads sits beside it.
#include "main/game_loop.h"

int main() {
    return GameMain();
}
