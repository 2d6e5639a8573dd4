// One pass of an input script given to the game: its keys and pad bits (with
// the built-in player's on AUTO passes), the text it types, the window's
// focus and a close request. quorvel-sim and the sitting fuzzer both go through here, so a
// script plays the same in either.
#pragma once

#include "autoplay.h"
#include "input_script.h"

void GiveScriptPass(const InputScript& script, Autoplay* autoplay, int pass);
