// The language of the words the game draws: the dialogue, the words baked
// into pictures, the screens' own lines. Presentation only: nothing that
// plays reads it, so a game or a replay plays the same in either language.
// Put in force by the LANGUAGE setting (profile/setting_rows.cpp).
#pragma once

enum Language {
    LANGUAGE_JAPANESE = 0,  // the game's own words
    LANGUAGE_ENGLISH,
};

extern int language;  // Language in force

// Puts a language in force; a value not in Language counts as Japanese. Its
// pictures with words are queued for decoding (QueuePicturesInLanguage).
void SetLanguage(int value);
// Queues the decode of the pictures with words of the language in force, so
// that the other language's are decoded only if it comes into force.
void QueuePicturesInLanguage();
// True for a picture with words, in either language.
bool HasWords(int handle);
inline bool InEnglish() {
    return language == LANGUAGE_ENGLISH;
}
// The handle to draw for a picture with words: in English its English twin
// (loaded by the catalogue), in Japanese, or for a picture without words,
// the handle itself.
int PictureInLanguage(int handle);
// `japanese` or `english`, as the language in force.
inline const char* InLanguage(const char* japanese, const char* english) {
    return InEnglish() ? english : japanese;
}
