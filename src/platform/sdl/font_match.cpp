/*
 * Asks fontconfig for the closest installed font to a wanted family and the Japanese language,
 * then hands back its file and face index. Because fontconfig offers a substitute when a family is
 * absent, an exact request is checked against the names of the font it chose.
 */
#include "platform/sdl/font_match.h"

#include <fontconfig/fontconfig.h>

namespace {

// A font can carry several family names, for instance one per language, so each is compared,
// ignoring case.
bool FamilyMatches(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    }
    return false;
}

}  // namespace

bool MatchJapaneseFace(const char* family, bool exact, std::string* file, int* index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    FcChar8* path = nullptr;
    // The path belongs to the match, so it is copied out before the match is destroyed.
    if (match && (!exact || (family && FamilyMatches(match, family))) &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        *file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
        found = true;
    }
    if (match) FcPatternDestroy(match);
    return found;
}
