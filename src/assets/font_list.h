// Every font the game draws text in: the faces it asks MakeFont for, and the
// platform's default face (PutText and PutTextFormat). The game's loaders
// make their fonts from these rows, and the asset generator renders the
// glyph atlas (item/glyphs.atlas) for exactly these, so that a platform
// without FreeType draws the same lines.
#pragma once

#include "platform/platform.h"

struct GameFont {
    const char* face;  // as asked for; the platform falls back to an installed gothic
    int size;          // pixels, as MakeFont takes it
    int thickness;     // 7 and over is bold
    int type;          // FontType
    // A face the game draws only Latin text in (no character from U+3000 on):
    // the glyph atlas need not draw the rest as SDL_ttf does.
    bool latin_only = false;
};

// The platform's own default face, fixed-width, whose half-width characters
// are 8 pixels wide at this size (it makes it itself; listed for the atlas).
inline constexpr GameFont kDefaultFont = {"IPAGothic", 16, 6, FONT_ANTIALIAS};
// The dialogue, speaker and line (a face of the original game's; the
// platform falls back to IPAPGothic).
inline constexpr GameFont kDialogueFont = {"HGPｺﾞｼｯｸE", 15, 2, FONT_ANTIALIAS_EDGE};
// The list menus' lines, and their notes.
inline constexpr GameFont kMenuFont = {"IPAPGothic", 18, 2, FONT_ANTIALIAS_EDGE};
inline constexpr GameFont kMenuNoteFont = {"IPAPGothic", 14, 1, FONT_ANTIALIAS_EDGE};

// The lines of the screens beyond the stage (REPLAY, its SCORES, PRACTICE,
// MUSIC ROOM, the viewer, the results' notes, the boss timer), each with a
// dark edge so that it reads over the title picture and the field: English
// in a Latin face, whose "." is a full stop (the gothics' sits low and left
// in a wide cell, like "、"), Japanese in the gothic.
inline constexpr GameFont kLatinLineFont = {"DejaVu Sans", 14, 2, FONT_ANTIALIAS_EDGE, true};
inline constexpr GameFont kJapaneseLineFont = {"IPAGothic", 16, 2, FONT_ANTIALIAS_EDGE};

inline constexpr GameFont kGameFonts[] = {kDefaultFont,  kDialogueFont,  kMenuFont,
                                          kMenuNoteFont, kLatinLineFont, kJapaneseLineFont};
