// The whole game through quorvel-sim: title, start, a two-line dialogue,
// ten seconds of play with scripted moves and shots, a pause and its menu.
// Checks the scene sequence, the clocks, the ship and its shots on the trace,
// and the content of a screenshot of the playing field.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_list.h"
#include "main/game_loop.h"
#include "run_program.h"
#include "trace_reader.h"

namespace {

namespace fs = std::filesystem;

// The input script, pass by pass (pass 0 is the start-up frame).
constexpr int kStartPress = 5;        // Z on the title: item 0, new game
constexpr int kFirstLinePress = 24;   // Z once the first line is shown in full
constexpr int kSecondLinePress = 30;  // Z once the second line is shown in full
constexpr int kShootFrom = 40;        // Z held while moving
constexpr int kShootTo = 639;
constexpr int kLeftFrom = 40, kLeftTo = 69;
constexpr int kRightFrom = 70, kRightTo = 129;
constexpr int kUpFrom = 130, kUpTo = 149;
constexpr int kDownFrom = 150, kDownTo = 169;
constexpr int kPausePress = 650;   // Escape
constexpr int kResumePress = 675;  // Z on "resume" once the words have slid in
constexpr int kShotPass = 600;     // screenshot of a playing frame
constexpr int kPasses = 700;

std::string InputScript() {
    std::ostringstream s;
    s << "# title, dialogue, play, pause\n"
      << kStartPress << ' ' << kStartPress << " Z\n"
      << kFirstLinePress << ' ' << kFirstLinePress << " Z\n"
      << kSecondLinePress << ' ' << kSecondLinePress << " Z\n"
      << kShootFrom << ' ' << kShootTo << " Z\n"
      << kLeftFrom << ' ' << kLeftTo << " LEFT\n"
      << kRightFrom << ' ' << kRightTo << " RIGHT\n"
      << kUpFrom << ' ' << kUpTo << " UP\n"
      << kDownFrom << ' ' << kDownTo << " DOWN\n";
    // Then sweep along the bottom so aimed fire keeps missing.
    for (int from = kDownTo + 1; from < kShootTo; from += 60) {
        const int to = std::min(from + 29, kShootTo);
        s << from << ' ' << to << ((from / 60) % 2 ? " LEFT\n" : " RIGHT\n");
    }
    s << kPausePress << ' ' << kPausePress << " ESC\n"
      << kResumePress << ' ' << kResumePress << " Z\n";
    return s.str();
}

// Two short lines: each is shown in full two frames after it opens.
constexpr const char* kStory = "/ test dialogue\r\n0,Kaede,0,abcd\r\n0,Nagi,0,efgh\r\n";

struct TracePass {
    int pass = -1;
    int func_state = -1;
    int stage_count = -1;
    int frame_count = -1;
    double x = 0, y = 0;
    int lives = 0;
    int player_shots = 0;
};

TracePass FromRecord(const TraceRecord& r) {
    TracePass p;
    p.pass = static_cast<int>(r.Int("pass"));
    p.func_state = static_cast<int>(r.Int("func_state"));
    p.stage_count = static_cast<int>(r.Int("stage_count"));
    p.frame_count = static_cast<int>(r.Int("frame_count"));
    p.x = r.Double("player.x");
    p.y = r.Double("player.y");
    p.lives = static_cast<int>(r.Int("player.lives"));
    p.player_shots = static_cast<int>(r.Int("counts.player_shots"));
    return p;
}

// An RGBA copy of a PNG, read with SDL_image.
struct Picture {
    int w = 0, h = 0;
    std::vector<Uint32> rgba;  // SDL_PIXELFORMAT_RGBA32 words
    bool Load(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return false;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) return false;
        w = s->w;
        h = s->h;
        rgba.resize(static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y) {
            std::memcpy(&rgba[static_cast<std::size_t>(y * w)],
                        static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<std::size_t>(w) * 4);
        }
        SDL_FreeSurface(s);
        return true;
    }
    // r, g, b, a of one pixel.
    void At(int x, int y, Uint8* r, Uint8* g, Uint8* b, Uint8* a) const {
        const Uint8* p = reinterpret_cast<const Uint8*>(&rgba[static_cast<std::size_t>(y * w + x)]);
        *r = p[0];
        *g = p[1];
        *b = p[2];
        *a = p[3];
    }
};

// Share of the digit cell's opaque pixels found unchanged in the screen with
// the cell centred at (cx, cy), best over a one-pixel shift either way.
double DigitMatch(const Picture& screen, const Picture& digits, int digit, int cx, int cy) {
    constexpr int kCellW = 16, kCellH = 18;
    double best = 0.0;
    for (int sy = -1; sy <= 1; ++sy) {
        for (int sx = -1; sx <= 1; ++sx) {
            int opaque = 0, same = 0;
            for (int y = 0; y < kCellH; ++y) {
                for (int x = 0; x < kCellW; ++x) {
                    Uint8 r, g, b, a, sr, sg, sb, sa;
                    digits.At(digit * kCellW + x, y, &r, &g, &b, &a);
                    if (a != 255) continue;
                    ++opaque;
                    screen.At(cx - kCellW / 2 + x + sx, cy - kCellH / 2 + y + sy, &sr, &sg, &sb,
                              &sa);
                    if (std::abs(sr - r) + std::abs(sg - g) + std::abs(sb - b) <= 12) ++same;
                }
            }
            if (opaque > 0) best = std::max(best, static_cast<double>(same) / opaque);
        }
    }
    return best;
}

class ScenePlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game folder: the generated pictures and sounds, our own dialogue.
        folder_.Write("story(0).csv", kStory);
        folder_.Write("keys.txt", InputScript());
    }

    // Runs the driver; false if it did not end normally.
    bool RunSim() {
        const ProgramResult r = RunProgram(
            SimCommand() + " --frames " + std::to_string(kPasses) + " --input " +
            folder_.Arg("keys.txt") + " --trace " + folder_.Arg("trace.jsonl") + " --shot " +
            std::to_string(kShotPass) + ":" + folder_.Arg("play.png") + " --dir " + folder_.Arg());
        if (r.exit_code != 0) {
            ADD_FAILURE() << r.out;
            return false;
        }
        for (const TraceRecord& rec : ReadTraceFile((folder_.Path() / "trace.jsonl").string())) {
            trace_.push_back(FromRecord(rec));
        }
        return true;
    }
    const TracePass& At(int pass) const { return trace_.at(static_cast<std::size_t>(pass)); }

    SimGameFolder folder_{"scene"};
    std::vector<TracePass> trace_;
};

TEST_F(ScenePlayTest, TitleDialoguePlayAndPause) {
    ASSERT_TRUE(RunSim()) << "quorvel-sim failed; see its output";
    ASSERT_EQ(trace_.size(), static_cast<std::size_t>(kPasses));
    for (int pass = 0; pass < kPasses; ++pass) ASSERT_EQ(At(pass).pass, pass);

    // The scenes, each run of equal states taken once.
    std::vector<int> scenes;
    for (const TracePass& p : trace_) {
        if (scenes.empty() || scenes.back() != p.func_state) scenes.push_back(p.func_state);
    }
    const std::vector<int> expected = {STATE_TITLE, STATE_NEW_GAME, STATE_PLAY, STATE_STORY,
                                       STATE_PLAY,  STATE_PAUSE,    STATE_PLAY};
    EXPECT_EQ(scenes, expected);

    // Start chosen on the frame Z is pressed; the new-game frame follows.
    EXPECT_EQ(At(kStartPress - 1).func_state, STATE_TITLE);
    EXPECT_EQ(At(kStartPress).func_state, STATE_NEW_GAME);
    EXPECT_EQ(At(kStartPress + 1).func_state, STATE_PLAY);
    EXPECT_EQ(At(kStartPress + 1).stage_count, 1);
    EXPECT_EQ(At(kPausePress).func_state, STATE_PAUSE);
    EXPECT_EQ(At(kPausePress - 1).func_state, STATE_PLAY);
    EXPECT_EQ(At(kResumePress).func_state, STATE_PLAY);
    EXPECT_EQ(At(kResumePress - 1).func_state, STATE_PAUSE);

    // The stage clock runs only in play (no boss this early); the animation
    // clock stops under the pause.
    for (int pass = 1; pass < kPasses; ++pass) {
        const TracePass& before = At(pass - 1);
        const TracePass& now = At(pass);
        SCOPED_TRACE(pass);
        if (before.func_state == STATE_PLAY && now.func_state == STATE_PLAY) {
            EXPECT_EQ(now.stage_count, before.stage_count + 1);
        }
        if (now.func_state == STATE_PAUSE || now.func_state == STATE_STORY) {
            if (before.func_state == now.func_state) {
                EXPECT_EQ(now.stage_count, before.stage_count);
            }
        }
        if (now.func_state == STATE_PAUSE && before.func_state == STATE_PAUSE) {
            EXPECT_EQ(now.frame_count, before.frame_count);
            EXPECT_EQ(now.x, before.x);
            EXPECT_EQ(now.y, before.y);
        }
    }
    // The dialogue opens on the playing frame whose stage_count is 9.
    int story_from = -1;
    for (int pass = 0; pass < kPasses && story_from < 0; ++pass) {
        if (At(pass).func_state == STATE_STORY) story_from = pass;
    }
    ASSERT_GT(story_from, 0);
    EXPECT_EQ(At(story_from).stage_count, 10);

    // The ship follows the script.
    EXPECT_LT(At(kLeftTo).x, At(kLeftFrom - 1).x);
    EXPECT_GT(At(kRightTo).x, At(kLeftTo).x);
    EXPECT_LT(At(kUpTo).y, At(kRightTo).y);
    EXPECT_GT(At(kDownTo).y, At(kUpTo).y);
    EXPECT_EQ(At(kRightTo).y, At(kLeftFrom - 1).y) << "sideways moves keep the height";

    // Shots fly while Z is held, and never before.
    int most = 0;
    for (int pass = kShootFrom + 1; pass <= kShootTo; ++pass)
        most = std::max(most, At(pass).player_shots);
    EXPECT_GT(most, 0);
    EXPECT_GT(At(kShootFrom + 20).player_shots, 0);
    for (int pass = 0; pass < kShootFrom; ++pass) EXPECT_EQ(At(pass).player_shots, 0) << pass;

    // The picture of a playing frame: a drawn field and the panel's digits.
    Picture screen, digits;
    ASSERT_TRUE(screen.Load((folder_.Path() / "play.png").string()));
    ASSERT_EQ(screen.w, 640);
    ASSERT_EQ(screen.h, 480);
    int lit = 0, total = 0;
    for (int y = 16; y < 464; y += 2) {
        for (int x = 32; x < 416; x += 2) {
            Uint8 r, g, b, a;
            screen.At(x, y, &r, &g, &b, &a);
            ++total;
            if (r + g + b > 30) ++lit;
        }
    }
    EXPECT_GT(lit, total / 2) << "most of the playfield should show the background";
    ASSERT_TRUE(digits.Load(std::string(QUORVEL_BUILD_DIR) + "/" + Asset(ASSET_DIGITS_PANEL).path));
    // The highest of the nine score digits is 0 for any score this run can reach,
    // and both score rows show it.
    EXPECT_GT(DigitMatch(screen, digits, 0, 505, 35), 0.9);
    EXPECT_GT(DigitMatch(screen, digits, 0, 505, 65), 0.9);
}

}  // namespace
