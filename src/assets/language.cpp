#include "assets/language.h"

#include "assets/catalogue.h"
#include "platform/platform.h"

int language = LANGUAGE_JAPANESE;

namespace {

// A picture with words and its English twin: `cells` handles from each.
struct Twin {
    const int* japanese;
    const int* english;
    int cells;
};

const Twin kTwins[] = {
    {&img_title, &img_title_en, 1},
    {&img_pause, &img_pause_en, 1},
    {&img_gameover, &img_gameover_en, 1},
    {&img_status_panel, &img_status_panel_en, 1},
    {&img_bomb_cutin, &img_bomb_cutin_en, 1},
    {&img_boss_portrait, &img_boss_portrait_en, 1},
    {img_result_label, img_result_label_en, RESULT_LABEL_CELLS},
};

}  // namespace

void SetLanguage(int value) {
    language = value == LANGUAGE_ENGLISH ? LANGUAGE_ENGLISH : LANGUAGE_JAPANESE;
    QueuePicturesInLanguage();
}

void QueuePicturesInLanguage() {
    for (const Twin& twin : kTwins) {
        // Cells of one file share its decode: the first stands for them all.
        QueueImageDecode(InEnglish() ? twin.english[0] : twin.japanese[0]);
    }
}

bool HasWords(int handle) {
    if (handle <= 0) return false;
    for (const Twin& twin : kTwins) {
        for (int cell = 0; cell < twin.cells; ++cell) {
            if (twin.japanese[cell] == handle || twin.english[cell] == handle) return true;
        }
    }
    return false;
}

int PictureInLanguage(int handle) {
    if (!InEnglish()) return handle;
    for (const Twin& twin : kTwins) {
        for (int cell = 0; cell < twin.cells; ++cell) {
            // A twin that failed to load keeps the Japanese picture on screen.
            if (twin.japanese[cell] == handle && twin.english[cell] > 0) return twin.english[cell];
        }
    }
    return handle;
}

int LineFontInLanguage() {
    return InEnglish() ? font_line_latin : font_line_japanese;
}
