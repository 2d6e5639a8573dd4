// Text without FreeType: lines drawn from the glyph atlas (src/lettering)
// against the same lines drawn by the platform through SDL_ttf today, on the
// picture itself, over black and over white (the two together pin every
// premultiplied byte); code page 932 against the host's iconv as the
// platform uses it; and damaged atlas files refused with their reason.
#include "lettering/glyph_atlas.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "assets/font_list.h"
#include "headless_platform.h"
#include "lettering/cp932.h"
#include "lettering/text_line.h"
#include "picture/compositor.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string SlurpText(const fs::path& path) {
    const Bytes b = Slurp(path);
    return std::string(b.begin(), b.end());
}

// ---- what the game draws ----------------------------------------------------------

// Every string literal of the game's source that could be drawn: the screens'
// words in both languages, the key names, the formats (drawn as they are).
std::vector<std::string> SourceStrings() {
    std::set<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(QUORVEL_SOURCE_DIR) / "src")) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::string text = SlurpText(e.path());
        std::string kept;  // the file without its #include lines
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            if (text.compare(at, 8, "#include") != 0) kept += text.substr(at, end - at);
            at = end;
        }
        // Each "..." on one line; one holding an escape is no word on a screen.
        for (std::size_t at = kept.find('"'); at != std::string::npos;) {
            std::size_t end = at + 1;
            bool escaped = false;
            while (end < kept.size() && kept[end] != '"' && kept[end] != '\n') {
                if (kept[end] == '\\') {
                    escaped = true;
                    ++end;
                }
                ++end;
            }
            if (end >= kept.size()) break;
            if (kept[end] == '"' && !escaped && end > at + 1) {
                found.insert(kept.substr(at + 1, end - at - 1));
            }
            at = kept.find('"', end + 1);
        }
    }
    return {found.begin(), found.end()};
}

// The story's fields as the game holds them (code page 932), and every byte
// prefix of its lines, as the dialogue box reveals them (a prefix may end
// inside a two-byte character).
std::vector<std::string> StoryStrings(bool prefixes) {
    std::vector<std::string> out;
    for (const char* name : {"story(0).csv", "story(0).en.csv"}) {
        const std::string text = SlurpText(fs::path(QUORVEL_BUILD_DIR) / name);
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end;
            std::string line = text.substr(at, end - at);
            at = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '/') continue;
            std::size_t from = 0;
            for (int field = 0; from <= line.size(); ++field) {
                std::size_t comma = field < 3 ? line.find(',', from) : std::string::npos;
                if (comma == std::string::npos) comma = line.size();
                const std::string value = line.substr(from, comma - from);
                if (!value.empty() && field != 0 && field != 2) {
                    if (prefixes && field == 3) {
                        for (std::size_t n = 1; n <= value.size(); ++n) {
                            out.push_back(value.substr(0, n));
                        }
                    } else {
                        out.push_back(value);
                    }
                }
                from = comma + 1;
            }
        }
    }
    return out;
}

// Lines that test one thing each.
std::vector<std::string> EdgeCases() {
    return {
        "",  // nothing: no line at all, on either side
        "A",
        " ",                   // a blank glyph: a line of width without ink
        "   ",                 // only spaces
        "AVAWATo.Ty,LTff fi",  // pairs other faces kern; these faces have no kerning
        "jjj (gyp) [|] {Q}",   // glyphs past the box's left edge and below the baseline
        "\xEF\xBF\xBD",        // U+FFFD
        "\xF0\x9F\x98\x80",    // a character the face lacks: its replacement glyph
        "x\xE2\x80\x8By",      // a zero-width space, which HarfBuzz hides
        "\xEF\xBB\xBF"
        "BOM",                                       // a byte order mark, hidden too
        "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd",  // code page 932: こんにちは
        "\x82\xb1\x82",                              // code page 932 cut inside a character
        "\x80\xA0\xFD\xFE\xFF ABC",                  // bytes code page 932 has no character for
        "\xB1\xB2\xB3\xDF",                          // half-width katakana
        "ＡＢＣ１２３ー～！？",                      // full-width forms
        "漢字かなカナ、。「」『』…‥※♪☆★○●◎◇◆□■△▲▽▼",
        std::string(120, 'W'),  // wider than the picture
        "1234567890:.%[]-+",
    };
}

// ---- the picture: the platform's against the atlas's ----------------------------------

constexpr int kW = 640, kH = 480;
constexpr int kLineStep = 32, kLinesPerPicture = 14, kLeft = 3;

struct FontUnderTest {
    GameFont game_font;
    int handle = 0;  // 0: the default face (PutText)
    const lettering::AtlasFont* atlas = nullptr;
};

struct Comparison {
    int lines = 0, differing_lines = 0;
    long long pixels = 0;
    int largest = 0;
    std::string first;
};

class AtlasAgainstPlatform : public GeneratedAssetsPlatform {
protected:
    std::vector<std::string> NeededFiles() const override {
        return {"item/glyphs.atlas", "story(0).csv", "story(0).en.csv"};
    }
    void SetUp() override {
        GeneratedAssetsPlatform::SetUp();
        if (IsSkipped()) return;
        const char* why = atlas_.Read(Slurp(fs::path(QUORVEL_BUILD_DIR) / "item/glyphs.atlas"));
        ASSERT_EQ(why, nullptr) << why;
        for (const GameFont& game_font : kGameFonts) {
            FontUnderTest f{game_font, 0,
                            atlas_.FindFont(game_font.face, game_font.size, game_font.thickness,
                                            game_font.type)};
            ASSERT_NE(f.atlas, nullptr) << game_font.face << " " << game_font.size;
            const bool is_default = std::string(game_font.face) == kDefaultFont.face &&
                                    game_font.size == kDefaultFont.size &&
                                    game_font.type == kDefaultFont.type;
            if (!is_default) {
                f.handle =
                    MakeFont(game_font.face, game_font.size, game_font.thickness, game_font.type);
                ASSERT_GT(f.handle, 0) << game_font.face;
            }
            fonts_.push_back(f);
        }
    }

    std::string Utf8Of(const std::string& text) {
        if (lettering::IsUtf8(text)) return text;
        std::string out;
        lettering::Cp932ToUtf8(atlas_.Cp932(), text, &out);
        return out;
    }

    // The line as the atlas draws it at (x, y) of `canvas`, the way the
    // platform puts it there: the default face's lines of printable ASCII a
    // character at a time at its fixed step, every other line whole.
    void DrawFromAtlas(const FontUnderTest& f, const std::string& text, unsigned rgb,
                       compositor::Pixels canvas, int x, int y) {
        const std::string utf8 = Utf8Of(text);
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
        const int step = f.atlas->CommonAdvance(' ', '~');
        auto blit = [&](const lettering::LinePixels& line, int at_x) {
            compositor::Blit(canvas, at_x, y, {line.pixels.data(), line.w, line.h, line.w}, 0, 0,
                             line.w, line.h, compositor::Blend::Over);
        };
        if (f.handle == 0 && ascii && step > 0) {
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == ' ') continue;
                if (renderer_.Render(*f.atlas, text.substr(i, 1), rgb, &line_)) {
                    blit(line_, x + static_cast<int>(i) * step);
                }
            }
        } else if (renderer_.Render(*f.atlas, utf8, rgb, &line_)) {
            blit(line_, x);
        }
    }

    // Draws a batch of lines both ways over a plain background and compares
    // the pictures line by line.
    void CompareBatch(const FontUnderTest& f, const std::vector<std::string>& batch, unsigned rgb,
                      Comparison* c) {
        std::vector<std::uint32_t> platform(kW * kH), atlas(kW * kH);
        std::vector<int> row_differs(batch.size(), 0);
        for (const unsigned background : {0x000000u, 0xFFFFFFu}) {
            ClearBackBuffer();
            DrawRect(0, 0, kW, kH, background, true);
            std::fill(atlas.begin(), atlas.end(), 0xFF000000u | background);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const int y = 2 + kLineStep * static_cast<int>(i);
                if (f.handle == 0) {
                    PutText(kLeft, y, batch[i].c_str(), rgb);
                } else {
                    PutTextFormatFont(kLeft, y, rgb, f.handle, "%s", batch[i].c_str());
                }
                DrawFromAtlas(f, batch[i], rgb, {atlas.data(), kW, kH, kW}, kLeft, y);
            }
            ASSERT_EQ(ReadScreen(platform.data()), 0);
            for (int p = 0; p < kW * kH; ++p) {
                const std::uint32_t a = atlas[p] & 0xFFFFFFu, b = platform[p];
                if (a == b) continue;
                const std::size_t line = std::min<std::size_t>(
                    batch.size() - 1, static_cast<std::size_t>((p / kW - 2) / kLineStep));
                ++row_differs[line];
                ++c->pixels;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                           static_cast<int>((b >> shift) & 0xFF));
                    c->largest = std::max(c->largest, d);
                }
            }
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            ++c->lines;
            if (row_differs[i]) {
                if (c->differing_lines++ == 0) c->first = batch[i];
            }
        }
    }

    // A line a Latin-only face is never asked to draw: one with a character
    // from U+3000 on (its UTF-8 starts with a byte of 0xE3 or more). The
    // atlas draws such a character the face lacks as its replacement, where
    // SDL_ttf may draw a glyph of its own (an ideographic space as a blank).
    bool BeyondLatin(const std::string& text) {
        const std::string utf8 = Utf8Of(text);
        return std::any_of(utf8.begin(), utf8.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
    }

    Comparison Compare(const FontUnderTest& f, const std::vector<std::string>& all, unsigned rgb) {
        std::vector<std::string> lines;
        for (const std::string& line : all) {
            if (!f.game_font.latin_only || !BeyondLatin(line)) lines.push_back(line);
        }
        Comparison c;
        for (std::size_t at = 0; at < lines.size(); at += kLinesPerPicture) {
            const std::vector<std::string> batch(
                lines.begin() + static_cast<long>(at),
                lines.begin() + static_cast<long>(std::min(lines.size(), at + kLinesPerPicture)));
            CompareBatch(f, batch, rgb, &c);
        }
        return c;
    }

    void ExpectIdentical(const std::vector<std::string>& lines, unsigned rgb) {
        for (const FontUnderTest& f : fonts_) {
            const Comparison c = Compare(f, lines, rgb);
            EXPECT_EQ(c.differing_lines, 0)
                << f.game_font.face << " " << f.game_font.size << ": " << c.differing_lines
                << " of " << c.lines << " lines differ, " << c.pixels
                << " pixels, largest difference " << c.largest << ", first \"" << c.first << "\"";
            std::printf("%s %d: %d lines, %d differ (%lld pixels, largest difference %d)\n",
                        f.game_font.face, f.game_font.size, c.lines, c.differing_lines, c.pixels,
                        c.largest);
        }
    }

    lettering::GlyphAtlas atlas_;
    lettering::LineRenderer renderer_;
    lettering::LinePixels line_;
    std::vector<FontUnderTest> fonts_;
};

TEST_F(AtlasAgainstPlatform, EdgeCasesMatchSdlTtfInEveryFont) {
    ExpectIdentical(EdgeCases(), 0xFFFFFF);
    ExpectIdentical(EdgeCases(), 0xFFE080);  // a colour, as the headings are drawn
}

TEST_F(AtlasAgainstPlatform, EveryStringOfTheSourceMatchesSdlTtfInEveryFont) {
    const std::vector<std::string> strings = SourceStrings();
    ASSERT_GT(strings.size(), 100u);
    ExpectIdentical(strings, 0x96A0B4);
}

TEST_F(AtlasAgainstPlatform, EveryRevealOfTheStoryMatchesSdlTtfInEveryFont) {
    const std::vector<std::string> story = StoryStrings(true);
    ASSERT_GT(story.size(), 200u);
    ExpectIdentical(story, 0xFFFFFF);
}

// Printable ASCII and every character of code page 932 one at a time: every
// glyph of the atlas, each as its own line.
TEST_F(AtlasAgainstPlatform, EveryCharacterAloneMatchesSdlTtfInEveryFont) {
    std::vector<std::string> characters;
    for (char c = ' '; c <= '~'; ++c) characters.emplace_back(1, c);
    for (const lettering::Cp932Entry& e : atlas_.Cp932()) {
        if (e.code_point < 0x80) continue;
        std::string utf8;
        lettering::AppendUtf8(e.code_point, &utf8);
        characters.push_back(utf8);
    }
    ExpectIdentical(characters, 0xFFFFFF);
}

TEST_F(AtlasAgainstPlatform, ACharacterTheAtlasLacksIsCountedAndDrawnAsTheReplacement) {
    const lettering::AtlasFont& font = *fonts_[1].atlas;
    lettering::LinePixels lacking, replacement;
    int missing = -1;
    // é is in the face but in neither code page 932 nor the game's words.
    ASSERT_TRUE(renderer_.Render(font, "\xC3\xA9", 0xFFFFFF, &lacking, &missing));
    EXPECT_EQ(missing, 1);
    ASSERT_TRUE(renderer_.Render(font, "\xEE\x80\x80", 0xFFFFFF, &replacement, &missing));
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(lacking.pixels, replacement.pixels);
    ASSERT_TRUE(renderer_.Render(font, "ok", 0xFFFFFF, &lacking, &missing));
    EXPECT_EQ(missing, 0);
    EXPECT_FALSE(renderer_.Render(font, "", 0xFFFFFF, &lacking, &missing));
}

// However long the text, a line stops at the renderer's limit instead of
// claiming its memory; the longest the game has is far inside it.
TEST_F(AtlasAgainstPlatform, ALineBeyondTheLimitIsNotDrawn) {
    const lettering::AtlasFont& font = *fonts_[0].atlas;
    const int step = font.CommonAdvance(' ', '~');
    ASSERT_GT(step, 0);
    const int fits = lettering::kMaxLineWidth / step;
    EXPECT_TRUE(
        renderer_.Render(font, std::string(static_cast<std::size_t>(fits), 'x'), 0xFFFFFF, &line_));
    EXPECT_EQ(line_.w, fits * step);
    EXPECT_FALSE(renderer_.Render(font, std::string(static_cast<std::size_t>(fits) + 1, 'x'),
                                  0xFFFFFF, &line_));
}

// ---- code page 932 ---------------------------------------------------------------------

// The platform's conversion as it is today (src/platform/text.cpp, AsUtf8).
std::string IconvAsThePlatform(const std::string& text) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string out(text.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(text.c_str());
    std::size_t in_left = text.size();
    char* to = out.data();
    std::size_t out_left = out.size() - 1;
    while (in_left > 0) {
        if (iconv(cd, &in, &in_left, &to, &out_left) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG || out_left == 0) break;
        *to++ = '?';
        --out_left;
        ++in;
        --in_left;
    }
    iconv_close(cd);
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

TEST(Cp932, EveryOneAndTwoByteTextAndRandomTextsConvertAsIconv) {
    lettering::GlyphAtlas atlas;
    const fs::path file = fs::path(QUORVEL_BUILD_DIR) / "item/glyphs.atlas";
    ASSERT_EQ(atlas.Read(Slurp(file)), nullptr);
    std::string got;
    std::vector<std::string> texts;
    for (int a = 1; a < 256; ++a) {
        texts.emplace_back(1, static_cast<char>(a));
        for (int b = 1; b < 256; ++b) texts.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        const int n = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < n; ++k) {
            // Mostly lead bytes and their trails, some ASCII and katakana.
            const unsigned pick = random() % 4;
            s += static_cast<char>(pick == 0   ? 0x81 + random() % 0x1F
                                   : pick == 1 ? 0xE0 + random() % 0x1D
                                               : 1 + random() % 255);
        }
        texts.push_back(s);
    }
    int differ = 0;
    for (const std::string& t : texts) {
        lettering::Cp932ToUtf8(atlas.Cp932(), t, &got);
        if (got != IconvAsThePlatform(t) && differ++ < 5) {
            ADD_FAILURE() << "differs for bytes of length " << t.size() << ": "
                          << static_cast<unsigned>(static_cast<unsigned char>(t[0]));
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST(Cp932, Utf8IsToldApartAsThePlatformTellsIt) {
    struct Case {
        const char* text;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xE6\xBC\xA2", true},       // 漢
        {"\xF0\x9F\x98\x80", true},   // U+1F600
        {"\x82\xb1\x82\xf1", false},  // こん in code page 932
        {"\xC0\xAF", false},          // an overlong slash
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE6\xBC", false},          // cut short
        {"\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(lettering::IsUtf8(c.text), c.utf8) << c.text;
}

// ---- the file --------------------------------------------------------------------------

// A small atlas made field by field: one font of two glyphs and a code page
// of two entries; `edit` changes the body before it is packed.
struct AtlasWriter {
    std::vector<std::uint8_t> body;
    void U(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) body.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Glyph(char32_t code, int w, int h, std::uint32_t offset) {
        U(code, 4);
        U(8, 2), U(0, 2), U(12, 2), U(8, 2), U(12, 2);  // advance, left, top, width, rows
        U(1, 2), U(2, 2), U(w, 2), U(h, 2), U(offset, 4);
        U(0, 2), U(0, 2), U(0, 2), U(0, 2), U(0, 4);
    }
    void Small(char32_t second_code = 'B', int type = 2) {
        U(1, 4), U(2, 4), U(8, 4);  // fonts, code page entries, bitmap bytes
        U('A', 2), U('A', 4), U(0x82A0, 2), U(0x3041, 4);
        U(4, 1);
        for (const char c : std::string("Face")) body.push_back(static_cast<std::uint8_t>(c));
        U(16, 2), U(6, 1), U(type, 1), U(0, 1), U(0, 1), U(14, 2), U(16, 2);
        U(2, 4);
        Glyph(0xE000, 2, 2, 0);
        Glyph('A', 2, 2, 4);
        Glyph(second_code, 1, 4, 4);
        for (int i = 0; i < 8; ++i) body.push_back(static_cast<std::uint8_t>(32 * i));
    }
    Bytes File(std::uint32_t version = 1) const {
        uLongf size = compressBound(static_cast<uLong>(body.size()));
        Bytes packed(size);
        compress2(packed.data(), &size, body.data(), static_cast<uLong>(body.size()), 9);
        Bytes file(lettering::kAtlasMagic, lettering::kAtlasMagic + 8);
        for (const std::uint32_t v : {version, static_cast<std::uint32_t>(body.size()),
                                      static_cast<std::uint32_t>(size), 0u}) {
            for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        file.insert(file.end(), packed.begin(), packed.begin() + size);
        return file;
    }
};

TEST(GlyphAtlasFile, ASmallAtlasReadsFieldForField) {
    AtlasWriter w;
    w.Small();
    lettering::GlyphAtlas atlas;
    ASSERT_EQ(atlas.Read(w.File()), nullptr);
    const lettering::AtlasFont* font = atlas.FindFont("Face", 16, 1, 2);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(atlas.FindFont("Face", 16, 7, 2), nullptr) << "bold is another font";
    EXPECT_EQ(atlas.FindFont("Face", 15, 1, 2), nullptr);
    EXPECT_EQ(font->ascent, 14);
    EXPECT_EQ(font->height, 16);
    ASSERT_NE(font->Find('B'), nullptr);
    EXPECT_EQ(font->Find('C'), nullptr);
    const lettering::Glyph& b = *font->Find('B');
    EXPECT_EQ(b.body.dx, 1);
    EXPECT_EQ(b.body.dy, 2);
    EXPECT_EQ(b.body.h, 4);
    EXPECT_EQ(b.body.alpha[3], 32 * 7);
    EXPECT_EQ(font->CommonAdvance('A', 'B'), 8);
    EXPECT_EQ(font->CommonAdvance('A', 'C'), 0);
    ASSERT_EQ(atlas.Cp932().size(), 2u);
    EXPECT_EQ(atlas.Cp932()[1].code_point, 0x3041u);
}

TEST(GlyphAtlasFile, DamagedAtlasesAreRefusedWithTheirReason) {
    AtlasWriter good;
    good.Small();
    auto with = [](Bytes file, std::size_t at, std::uint8_t v) {
        file.at(at) = v;
        return file;
    };
    auto small = [](char32_t second, int type) {
        AtlasWriter w;
        w.Small(second, type);
        return w.File();
    };
    AtlasWriter outside;
    outside.Small();
    outside.body[outside.body.size() - 8 - 16] = 200;  // the last glyph's bitmap offset
    AtlasWriter far_advance;
    far_advance.Small();
    far_advance.body[far_advance.body.size() - 8 - 33] = 0x10;  // the last glyph's advance: 4104
    AtlasWriter extra;
    extra.Small();
    extra.body.push_back(0);
    struct Case {
        const char* name;
        Bytes file;
        const char* why;
    };
    const Bytes file = good.File();
    const Case cases[] = {
        {"empty", {}, "not a glyph atlas"},
        {"another magic", with(file, 0, 'X'), "not a glyph atlas"},
        {"another version", good.File(2), "an atlas of another version"},
        {"cut", Bytes(file.begin(), file.end() - 1), "an atlas whose size is not its header's"},
        {"packed stream damaged", with(file, file.size() - 1, file.back() ^ 1),
         "a wrong Adler-32 checksum"},
        {"glyphs out of order", small('A', 2), "glyphs out of order"},
        {"a type the atlas does not hold", small('B', 1), "a font type the atlas does not hold"},
        {"bitmap outside the bitmaps", outside.File(), "a glyph bitmap outside the bitmaps"},
        {"bytes after the bitmaps", extra.File(), "bitmap bytes of the wrong size"},
        {"advance past the limit", far_advance.File(), "a glyph advance out of range"},
    };
    for (const Case& c : cases) {
        lettering::GlyphAtlas atlas;
        EXPECT_STREQ(atlas.Read(c.file), c.why) << c.name;
        EXPECT_TRUE(atlas.Fonts().empty()) << c.name;
    }
    // Every cut of the body is refused, never read past.
    for (std::size_t keep = 0; keep < good.body.size(); ++keep) {
        AtlasWriter cut;
        cut.body.assign(good.body.begin(), good.body.begin() + static_cast<long>(keep));
        lettering::GlyphAtlas atlas;
        EXPECT_NE(atlas.Read(cut.File()), nullptr) << keep;
    }
}

}  // namespace
