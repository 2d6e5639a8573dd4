// Finding a font file through fontconfig, as the game and the asset generator
// (which draws the glyph atlas from the same faces) both do.
#pragma once

#include <string>

// The file and face index of a font of `family` that covers Japanese; with
// `exact`, only a font of that very family will do (a null family: any).
// fontconfig must be initialised. False when nothing fits.
bool MatchJapaneseFace(const char* family, bool exact, std::string* file, int* index);
