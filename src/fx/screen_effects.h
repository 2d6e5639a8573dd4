// The three full-field effects of a playing frame: the white veil (fade), the
// shake of the whole playfield picture, and the stage title card. Other
// subsystems start the fade and the shake by filling the record; the render
// pass draws all three.
#pragma once

enum FadeKind {
    FADE_FLASH = 0,  // veil rises to full white and falls back
    FADE_OUT = 1,    // veil starts full white and falls to nothing
};

constexpr int FADE_FLASH_LENGTH = 30;  // boss phase change
constexpr int FADE_OUT_LENGTH = 90;    // last-moment bomb
constexpr int SHAKE_LENGTH = 40;       // end of a boss appearance
constexpr int SHAKE_SIZE = 10;
constexpr int TITLE_CARD_X = 120;  // screen position of the card
constexpr int TITLE_CARD_Y = 10;

// Not cleared by a new game: a veil running when the game restarts runs on.
struct Fade {
    int active;    // above 0 while the veil runs
    int count;     // frames run
    int kind;      // FadeKind
    int length;    // frames of one slope
    double alpha;  // strength of the veil, 0-255
};

// Cleared by the new-game reset.
struct Shake {
    int active;  // 1 while shaking
    int count;   // frames shaken
    int length;  // frames to shake
    int size;    // greatest offset in pixels
    int dx;      // current offset added to every playfield draw
    int dy;
};

// Cleared by the new-game reset, which then sets start_frame.
struct TitleCard {
    int active;       // above 0 while the card shows
    int image;        // card picture, loaded when it starts and freed when it ends
    int count;        // frames shown
    int alpha;        // blend strength, 0-256
    int start_frame;  // stage_count at which the card appears
};

// Started by the boss phase change and the last-moment bomb; stopped by the
// boss fight when a phase ends.
extern Fade fade;
// Started by the boss fight when an appearance ends.
extern Shake shake;
extern TitleCard title_card;

void UpdateFade();
void UpdateShake();
void UpdateTitleCard();
