// Sound effects and music of the game, written under <out_dir>/item.
#pragma once

#include <string>

// Writes item/SE/*.wav and item/music/*.ogg below out_dir. False on a write error.
bool GenerateAudio(const std::string& out_dir);
