#include "fx/screen_effects.h"

#include "assets/asset_list.h"
#include "assets/language.h"
#include "core/game_state.h"
#include "core/random_spread.h"
#include "platform/platform.h"

Fade fade;
Shake shake;
TitleCard title_card;

namespace {

constexpr double VEIL_FULL = 255.0;
constexpr int CARD_FADE_IN_UNTIL = 128;   // alpha rises while count is below this
constexpr int CARD_FADE_OUT_AFTER = 256;  // and falls once count is above this
constexpr int CARD_LAST_COUNT = 384;      // the card is freed on the frame after this
constexpr int CARD_ALPHA_STEP = 2;

// A whole-pixel offset from -size to +size.
int ShakeOffset(int size) {
    return static_cast<int>(RandomSpread(size));
}

}  // namespace

void UpdateFade() {
    if (fade.active <= 0) return;
    const int c = fade.count;
    const int d = fade.length;
    if (fade.kind == FADE_FLASH) {
        const double base = c == 0 ? 0.0 : fade.alpha;
        fade.alpha = c < d ? base + VEIL_FULL / d : base - VEIL_FULL / d;
    } else if (fade.kind == FADE_OUT) {
        const double base = c == 0 ? VEIL_FULL : fade.alpha;
        fade.alpha = base - VEIL_FULL / d;
    }
    fade.count = c + 1;
    // An unknown kind keeps its alpha and never ends; kept as the game always did.
    if (fade.kind == FADE_FLASH && fade.count > 2 * d) fade.active = 0;
    if (fade.kind == FADE_OUT && fade.count > d) fade.active = 0;
}

void UpdateShake() {
    if (shake.active != 1) return;
    shake.dx = ShakeOffset(shake.size);
    shake.dy = ShakeOffset(shake.size);
    shake.count += 1;
    if (shake.count > shake.length) {
        shake.active = 0;
        shake.dx = 0;
        shake.dy = 0;
    }
}

void UpdateTitleCard() {
    if (title_card.start_frame == stage_count) {
        // Made safe: a card still held is freed before the next is loaded, so it never leaks.
        if (title_card.active > 0) FreeImage(title_card.image);
        title_card.active = 1;
        // The card of the language in force; either takes the same handle.
        title_card.image =
            LoadImageFile(Asset(InEnglish() ? ASSET_STAGE_CARD_EN : ASSET_STAGE_CARD).path);
    }
    if (title_card.active == 0) return;
    const int c = title_card.count;
    if (c < CARD_FADE_IN_UNTIL) title_card.alpha += CARD_ALPHA_STEP;
    if (c > CARD_FADE_OUT_AFTER) title_card.alpha -= CARD_ALPHA_STEP;
    if (c > CARD_LAST_COUNT) {
        FreeImage(title_card.image);
        title_card.count = 0;
        title_card.alpha = 0;
        title_card.active = 0;
    } else {
        title_card.count = c + 1;
    }
}
