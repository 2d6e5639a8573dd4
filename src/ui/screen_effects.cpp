/*
 * Holds the single shared instances of the fade, shake and title card.
 */
#include "ui/screen_effects.h"

Fade fade;
Shake shake;
TitleCard title_card;
