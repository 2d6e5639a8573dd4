// Text from the glyph atlas the asset generator renders (item/glyphs.atlas):
// faces are the atlas's fonts, lines are laid out and drawn by the line
// renderer as SDL_ttf draws them, and code page 932 is converted by the
// atlas's own table; no FreeType, fontconfig or iconv. The atlas stands
// where a system keeps its fonts: read from the game folder, else from the
// data of the program's own installation, so that a game folder of a
// driver's (a mod's, a test's) needs none of its own.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "lettering/cp932.h"
#include "lettering/glyph_atlas.h"
#include "lettering/text_line.h"
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/system.h"

namespace {

// Where the asset generator writes it, in the game folder.
constexpr const char* kAtlasPath = "item/glyphs.atlas";

struct AtlasState {
    lettering::GlyphAtlas atlas;
    bool read = false;
    std::vector<const lettering::AtlasFont*> faces;  // id f is faces[f]; nullptr once closed
    lettering::LineRenderer renderer;
    lettering::LinePixels line;  // the renderer's output, its storage kept
    bool told_missing = false;   // a character the atlas lacks was logged
};

AtlasState& A() {
    static AtlasState state;
    return state;
}

// The atlas file, in the game folder or the installation's.
std::FILE* OpenAtlas() {
    char path[4096];
    ResolveGamePath(kAtlasPath, path, sizeof path);
    if (std::FILE* f = os::OpenRegularFile(path, "rb")) return f;
    const std::string installed = LocateGameDir(os::ProgramFolder(), nullptr) + kAtlasPath;
    return os::OpenRegularFile(installed.c_str(), "rb");
}

// The atlas file read whole; the reason for a failure goes to the log.
bool ReadAtlas(lettering::GlyphAtlas* atlas) {
    std::FILE* f = OpenAtlas();
    if (!f) {
        WriteLog("%s: missing; no text is drawn\n", kAtlasPath);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size >= 0 && static_cast<std::size_t>(size) <= lettering::kMaxAtlasBytes &&
        std::fseek(f, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<std::size_t>(size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
    std::fclose(f);
    if (const char* why = atlas->Read(std::span<const std::uint8_t>(bytes))) {
        WriteLog("%s: %s; no text is drawn\n", kAtlasPath, why);
        return false;
    }
    return true;
}

const lettering::AtlasFont* FaceOf(int id) {
    const AtlasState& a = A();
    return id >= 0 && id < static_cast<int>(a.faces.size()) ? a.faces[id] : nullptr;
}

}  // namespace

namespace backend {

bool TextStart() {
    AtlasState& a = A();
    a.faces.clear();
    a.told_missing = false;
    // Read once a program: the atlas is the same file for every start.
    if (!a.read) a.read = ReadAtlas(&a.atlas);
    return true;
}

void TextStop() {
    A().faces.clear();
}

int OpenFace(const char* face, int size, int thickness, int type) {
    AtlasState& a = A();
    const lettering::AtlasFont* font =
        a.read && face ? a.atlas.FindFont(face, size, thickness, type) : nullptr;
    if (!font) return -1;
    for (std::size_t i = 0; i < a.faces.size(); ++i) {
        if (!a.faces[i]) {
            a.faces[i] = font;
            return static_cast<int>(i);
        }
    }
    a.faces.push_back(font);
    return static_cast<int>(a.faces.size()) - 1;
}

void CloseFace(int face) {
    if (FaceOf(face)) A().faces[static_cast<std::size_t>(face)] = nullptr;
}

bool RenderText(int face, const char* utf8, unsigned color, std::vector<std::uint32_t>* pixels,
                int* w, int* h) {
    const lettering::AtlasFont* font = FaceOf(face);
    if (!font) return false;
    AtlasState& a = A();
    int missing = 0;
    a.line.pixels.swap(*pixels);  // rendered straight into the caller's storage
    const bool drawn = a.renderer.Render(*font, utf8, color & 0xFFFFFFu, &a.line, &missing);
    a.line.pixels.swap(*pixels);
    if (missing > 0 && !a.told_missing) {
        a.told_missing = true;
        WriteLog("%s: the atlas lacks a character of \"%s\"; drawn as the face's box\n", kAtlasPath,
                 utf8);
    }
    if (!drawn) return false;
    *w = a.line.w;
    *h = a.line.h;
    return true;
}

int AsciiAdvance(int face) {
    const lettering::AtlasFont* font = FaceOf(face);
    // An edged face is rendered a line at a time, as SDL_ttf's outline asks.
    if (!font || font->outline > 0) return 0;
    return font->CommonAdvance(U' ', U'~');
}

bool Cp932ToUtf8(const char* text, std::string* utf8) {
    AtlasState& a = A();
    if (!a.read) return false;
    lettering::Cp932ToUtf8(a.atlas.Cp932(), text, utf8);
    return true;
}

}  // namespace backend
