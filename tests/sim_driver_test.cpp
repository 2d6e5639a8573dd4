// quorvel-sim as a user runs it: arguments, scripts, trace, screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "input_script.h"
#include "main/game_loop.h"
#include "picture/compositor.h"
#include "run_program.h"
#include "sim_options.h"
#include "trace_reader.h"

namespace {

// A newline at the very end adds no empty last element, since getline then finds nothing more to
// read. The exact counts below, such as 301 for 300 passes and a summary, depend on that. Blank
// lines in the middle are kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each case is a separate run of the program with the arguments pasted into its command line. The
// message is looked for as a substring of the captured output, so the wording around it may change
// freely.
TEST(SimArguments, BadArgumentsExitWithTwoAndSayWhy) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--frames", "--frames needs a value"},
        {"--frames -3", "expected a count"},
        {"--frames 12x", "expected a count"},
        {"--seed banana", "expected a number"},
        {"--shot 10", "expected N:FILE.png"},
        {"--shot x:a.png", "expected N:FILE.png"},
        {"--close-at", "needs a value"},
        {"--wat", "unknown argument --wat"},
        {"--draw-from x", "expected a pass number"},
        {"--picture-path neon", "expected scalar, portable, sse2 or avx2"},
        {"--profile-passes 9", "expected FROM:TO"},
        {"--profile-passes 9:3", "expected FROM:TO"},
        {"--input /no/such/script.txt", "cannot read"},
        {"--golden-pictures gl", "compares a --golden run's thumbnails"},
        {"--window --golden-write x.golden", "--golden-write pictures the headless run"},
        {"--practice 0", "expected a boss phase 1-6"},
        {"--practice 7", "expected a boss phase 1-6"},
        {"--practice two", "expected a boss phase 1-6"},
        {"--practice 3 --replay r.qrp", "--practice starts a game of its own"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = RunProgram(SimCommand() + " " + c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << " said: " << r.out;
    }
}

// Calls the parser in this process, so no game runs and the files and folders named here are not
// created by the test.
TEST(SimArguments, ParsesEveryOption) {
    const char* argv[] = {"quorvel-sim",
                          "--frames",
                          "50",
                          "--seed",
                          "7",
                          "--input",
                          "k.txt",
                          "--trace",
                          "-",
                          "--shot",
                          "3:a.png",
                          "--shot",
                          "9:b.png",
                          "--no-render",
                          "--realtime",
                          "--close-at",
                          "40",
                          "--dir",
                          "/x",
                          "--window",
                          "--virtual-clock",
                          "--golden",
                          "g.golden",
                          "--golden-pictures",
                          "gl",
                          "--draw-from",
                          "30",
                          "--profile-passes",
                          "5:9",
                          "--config",
                          "/c",
                          "--data",
                          "/d",
                          "--picture-path",
                          "portable"};
    SimOptions o;
    std::string error;
    // The count includes the program name in argv[0], as main would receive it. A result of 0
    // means the arguments were accepted; otherwise the error text is printed with the failure.
    ASSERT_EQ(ParseSimArgs(static_cast<int>(std::size(argv)), argv, &o, &error), 0) << error;
    EXPECT_EQ(o.frames, 50);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.input_path, "k.txt");
    EXPECT_EQ(o.trace_path, "-");
    // A repeated --shot adds to the list in the order given, so 9:b.png is at index 1. The size is
    // asserted first because the next lines index into the list.
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_EQ(o.shots[1].pass, 9);
    EXPECT_EQ(o.shots[1].path, "b.png");
    EXPECT_TRUE(o.no_render && o.realtime && o.window && o.virtual_clock);
    EXPECT_EQ(o.golden_check, "g.golden");
    EXPECT_EQ(o.golden_pictures, "gl");
    EXPECT_EQ(o.close_at, 40);
    EXPECT_EQ(o.dir, "/x");
    EXPECT_EQ(o.draw_from, 30);
    // The one argument 5:9 fills both ends of the range, FROM as 5 and TO as 9.
    EXPECT_EQ(o.profile_from, 5);
    EXPECT_EQ(o.profile_to, 9);
    EXPECT_EQ(o.config_dir, "/c");
    EXPECT_EQ(o.data_dir, "/d");
    EXPECT_EQ(o.picture_path, static_cast<int>(compositor::Path::Portable));
}

TEST(InputScriptParsing, RulesAndErrorsNameTheLine) {
    InputScript script;
    std::string error;
    // A rule is FROM, TO and then what is held, with both ends included. Comment lines, blank
    // lines and a comment after a rule are all accepted.
    ASSERT_TRUE(ParseInputScript("# warm-up\n\n0 9 Z\n5 6 LEFT PAD4 # both\n8 8 ESC PAD15\n",
                                 &script, &error))
        << error;
    std::uint8_t keys[256];
    int pad = 0;
    // Pass 5 lies in both 0-9 and 5-6, so overlapping rules add up: Z from the first, left and pad
    // button 4 from the second. Button n is bit n of the pad word, here 16.
    script.StateAt(5, keys, &pad);
    EXPECT_EQ(keys[44], 1);   // Z
    EXPECT_EQ(keys[203], 1);  // left
    EXPECT_EQ(pad, 1 << 4);
    // The same array and pad word are passed again without clearing. Left must read 0 and the pad
    // must hold bit 15 alone, so StateAt has to overwrite what the previous call left behind.
    script.StateAt(8, keys, &pad);
    EXPECT_EQ(keys[1], 1);
    EXPECT_EQ(keys[203], 0);
    EXPECT_EQ(pad, 1 << 15);
    // One pass after the end of 0-9, the first on which Z is up again.
    script.StateAt(10, keys, &pad);
    EXPECT_EQ(keys[44], 0);

    // The window's own words: no key, and never the built-in player.
    InputScript window;
    ASSERT_TRUE(ParseInputScript("10 19 UNFOCUSED\n30 30 CLOSE\n40 49 UNFOCUSED Z\n60 70 CLOSE\n",
                                 &window, &error))
        << error;
    // The passes just outside each UNFOCUSED rule: 9 and 20 around 10-19, then 50 after 40-49.
    // Pass 29 falls between the two.
    for (int pass : {9, 20, 29, 50}) EXPECT_TRUE(window.FocusedAt(pass)) << pass;
    for (int pass : {10, 19, 40, 49}) EXPECT_FALSE(window.FocusedAt(pass)) << pass;
    // A close request is true on the first pass of its rule and not for the rest of it: 60-70 asks
    // at 60, while 61 and 70 say no.
    for (int pass : {29, 31, 61, 70}) EXPECT_FALSE(window.CloseAt(pass)) << pass;
    EXPECT_TRUE(window.CloseAt(30));
    EXPECT_TRUE(window.CloseAt(60));
    EXPECT_FALSE(window.AutoplayAt(15));
    window.StateAt(15, keys, &pad);
    // Counts the keys held among all 256; the UNFOCUSED word by itself must press none of them.
    EXPECT_EQ(std::count(keys, keys + 256, 1), 0);
    // A key named beside UNFOCUSED is still reported on those passes, so losing focus does not
    // mask the script's keys.
    window.StateAt(45, keys, &pad);
    EXPECT_EQ(keys[44], 1);

    // Typed text: the rest of the line, on its first pass only, beside keys.
    InputScript typing;
    // TEXT takes the rest of its line, so "a b " is typed rather than read as key names. The space
    // at the end is part of the text, but the carriage return before the newline is not.
    ASSERT_TRUE(ParseInputScript("3 4 TEXT amy\n7 9 LEFT TEXT a b \r\n", &typing, &error)) << error;
    EXPECT_EQ(typing.TextAt(3), "amy");
    EXPECT_EQ(typing.TextAt(4), "");
    EXPECT_EQ(typing.TextAt(7), "a b ");
    // Pass 8 is past the pass that types the text, yet LEFT stays held through the whole 7-9 rule.
    typing.StateAt(8, keys, &pad);
    EXPECT_EQ(keys[203], 1);

    struct Bad {
        const char* text;
        const char* message;
    } bad[] = {
        {"0 5 Z\n1 2 JUMP\n", "line 2: unknown key 'JUMP'"},
        {"0 5\n", "line 1: no key named"},
        {"5 1 Z\n", "line 1: TO is before FROM"},
        {"# c\nx 3 Z\n", "line 2: bad FROM 'x'"},
        {"1 2 PAD16\n", "line 1: unknown key 'PAD16'"},
        {"1 -2 Z\n", "line 1: bad TO"},
        {"1 1 Z TEXT\n", "line 1: TEXT types nothing"},
    };
    // Each text gets a fresh script, while the error string is shared. The comparison is with the
    // whole message, so a failed parse must replace the previous error, not append to it.
    for (const Bad& b : bad) {
        InputScript s;
        EXPECT_FALSE(ParseInputScript(b.text, &s, &error)) << b.text;
        EXPECT_EQ(error, b.message);
    }
}

TEST(SimRun, MalformedScriptFileExitsTwoNamingTheLine) {
    const auto path = std::filesystem::temp_directory_path() / "quorvel-bad-script.txt";
    std::ofstream(path) << "0 10 Z\n\n3 4 NOKEY\n";
    const ProgramResult r = RunProgram(SimCommand() + " --frames 5 --input " + path.string());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.out.find("line 3"), std::string::npos) << r.out;
    std::filesystem::remove(path);
}

TEST(SimRun, ThreeHundredPassesStayOnTheTitleAndTraceEachPass) {
    const auto shot = std::filesystem::temp_directory_path() / "quorvel-sim-shot.png";
    // Removes a picture left by an earlier run, which would otherwise let the load below succeed
    // even if this run wrote nothing.
    std::filesystem::remove(shot);
    const ProgramResult r =
        RunProgram(SimCommand() + " --frames 300 --trace - --shot 120:" + shot.string());
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const auto lines = Lines(r.out);
    // Asserted rather than expected, because the loop and the summary checks index up to
    // lines[300].
    ASSERT_EQ(lines.size(), 301u);  // 300 trace lines and the summary
    for (int pass = 0; pass < 300; ++pass) {
        const std::string& line = lines[pass];
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The comma after the number keeps pass 1 from matching pass 10.
        EXPECT_EQ(line.rfind("{\"pass\":" + std::to_string(pass) + ",", 0), 0u) << line;
        EXPECT_EQ(line.back(), '}');
    }
    // The whole output goes in, summary included, and 300 records must come out, so the reader has
    // to pass over the summary line.
    const Trace trace = ParseTrace(r.out);
    ASSERT_EQ(trace.size(), 300u);
    for (const TraceRecord& pass : trace)
        EXPECT_EQ(pass.Int("func_state"), STATE_TITLE) << pass.Line();
    EXPECT_EQ(lines[300].rfind("passes=300 func_state=1 stage_count=", 0), 0u) << lines[300];
    // Only the presence of these fields is checked, since their values depend on the speed of the
    // machine.
    for (const char* field : {"wall_ms=", "fps=", "work_us_median=", "work_us_p99=", "work_us_max=",
                              "work_us_max_pass=", "passes_over_16700us="}) {
        EXPECT_NE(lines[300].find(field), std::string::npos) << field;
    }
    SDL_Surface* picture = IMG_Load(shot.string().c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 640);
    EXPECT_EQ(picture->h, 480);
    SDL_FreeSurface(picture);
    std::filesystem::remove(shot);
}

// The summary's key=value fields as numbers.
std::map<std::string, long long> SummaryFields(const std::string& line) {
    // Splits at spaces and cuts each word at its first equals sign, so "passes=150" becomes
    // fields["passes"] = 150. Words without one are skipped, and atoll stops at a decimal point,
    // so a value of 59.9 would be stored as 59.
    std::map<std::string, long long> fields;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        const std::size_t eq = word.find('=');
        if (eq != std::string::npos) fields[word.substr(0, eq)] = std::atoll(word.c_str() + eq + 1);
    }
    return fields;
}

TEST(SimRun, SummaryTimingsAgreeWithTheTrace) {
    // Drawn passes, so the work per pass varies; the summary must be what the
    // trace's own work_us values give, whatever they are.
    const ProgramResult r = RunProgram(SimCommand() + " --frames 150 --trace -");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 151u);
    std::vector<long long> work;
    for (int pass = 0; pass < 150; ++pass) {
        const std::string& line = lines[pass];
        const std::size_t at = line.find(",\"work_us\":");
        ASSERT_NE(at, std::string::npos) << line;
        // The marker found above is 11 characters long, from its comma to its colon, so at + 11 is
        // where the number begins. Change both together.
        work.push_back(std::atoll(line.c_str() + at + 11));
        EXPECT_GE(work.back(), 0) << line;
    }
    auto f = SummaryFields(lines[150]);
    // Presence is checked first because operator[] on a map creates a missing key with the value
    // 0, which could then pass a comparison by accident.
    for (const char* key : {"work_us_median", "work_us_p99", "work_us_max", "work_us_max_pass",
                            "passes_over_16700us"}) {
        ASSERT_EQ(f.count(key), 1u) << key << " missing: " << lines[150];
    }
    // Sorts a copy: work must stay in pass order, because the reported slowest pass is used as an
    // index into it below.
    std::vector<long long> sorted = work;
    std::sort(sorted.begin(), sorted.end());
    // With 150 values the two in the middle are at indices 74 and 75. The summary must give the
    // upper one, not their average.
    EXPECT_EQ(f["work_us_median"], sorted[75]);
    EXPECT_EQ(f["work_us_p99"], sorted[148]);  // nearest rank: the 149th of 150
    EXPECT_EQ(f["work_us_max"], sorted[149]);
    // Compares the time at the reported pass, not the pass number, so when several passes share
    // the maximum any of them is accepted.
    EXPECT_EQ(work[f["work_us_max_pass"]], sorted[149]);
    EXPECT_EQ(f["passes_over_16700us"],
              std::count_if(work.begin(), work.end(), [](long long w) { return w > 16700; }));
    EXPECT_LE(f["work_us_median"], f["work_us_p99"]);
    EXPECT_LE(f["work_us_p99"], f["work_us_max"]);
}

TEST(SimRun, DrawingFromALaterPassChangesNoPlay) {
    // Keeps the trace lines, which begin with a brace, and cuts each one at its work_us field,
    // because timings differ between runs. The summary begins with "passes=" and is dropped.
    auto strip = [](const std::string& out) {
        std::string kept;
        for (const std::string& line : Lines(out)) {
            if (line.rfind("{", 0) == 0) kept += line.substr(0, line.find(",\"work_us\":")) + "\n";
        }
        return kept;
    };
    const auto shot = std::filesystem::temp_directory_path() / "quorvel-sim-draw-from.png";
    std::filesystem::remove(shot);
    const std::string args = " --autoplay --frames 400 --seed 3 --trace -";
    // Both runs share seed, length and built-in player. This one starts drawing at pass 390 and
    // takes its picture at 395; the other draws nothing.
    const ProgramResult late =
        RunProgram(SimCommand() + args + " --draw-from 390 --shot 395:" + shot.string());
    const ProgramResult none = RunProgram(SimCommand() + args + " --no-render");
    ASSERT_EQ(late.exit_code, 0) << late.out;
    ASSERT_EQ(none.exit_code, 0) << none.out;
    EXPECT_EQ(strip(late.out), strip(none.out));
    // The late passes really were drawn: the picture is not black.
    SDL_Surface* picture = IMG_Load(shot.string().c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    // Converting to 32 bits a pixel lets the loop below read the picture as a plain run of Uint32
    // values, whatever format the PNG was loaded in.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb, nullptr);
    int lit = 0;
    const auto* px = static_cast<const Uint32*>(argb->pixels);
    // The mask drops the alpha byte, which is set even on an opaque black pixel, so a pixel counts
    // as lit only if it has some colour.
    for (int i = 0; i < argb->w * argb->h; ++i) lit += (px[i] & 0xFFFFFFu) != 0;
    EXPECT_GT(lit, argb->w * argb->h / 2);
    // The conversion made a second surface and left the first one alone, so both have to be freed.
    SDL_FreeSurface(argb);
    SDL_FreeSurface(picture);
    std::filesystem::remove(shot);
}

TEST(SimRun, SameArgumentsGiveTheSameTrace) {
    const std::string args = " --frames 200 --seed 9 --no-render --trace -";
    const ProgramResult a = RunProgram(SimCommand() + args);
    const ProgramResult b = RunProgram(SimCommand() + args);
    ASSERT_EQ(a.exit_code, 0);
    ASSERT_EQ(b.exit_code, 0);
    // The summary holds timings and is passed over; so are the trace's.
    const Trace first = ParseTrace(a.out);
    // Without this, two empty traces would compare as equal and the test would prove nothing.
    EXPECT_EQ(first.size(), 200u);
    EXPECT_EQ(FirstDifference(first, ParseTrace(b.out)), "");
}

TEST(SimRun, WindowRunTakesScriptedKeys) {
    // A real (dummy-driver) window on the real clock: the script still starts a game.
    const auto script = std::filesystem::temp_directory_path() / "quorvel-window-keys.txt";
    // Z is held for a single pass, the fifth counting from 0.
    std::ofstream(script) << "5 5 Z\n";
    const ProgramResult r = RunProgram(
        SimCommand() + " --window --no-render --frames 20 --trace - --input " + script.string());
    std::filesystem::remove(script);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 21u) << r.out;
    const Trace trace = ParseTrace(r.out);
    ASSERT_EQ(trace.size(), 20u);
    // The record for a pass already shows the state its key led to: title on 4, new game on 5. The
    // new-game state lasts one pass, so 6 is in play.
    EXPECT_EQ(trace[4].Int("func_state"), STATE_TITLE);
    EXPECT_EQ(trace[5].Int("func_state"), STATE_NEW_GAME) << "Z on pass 5 starts a game";
    EXPECT_EQ(trace[6].Int("func_state"), STATE_PLAY);
}

// Closing at pass N leaves N completed passes, 0 to N-1, so closing at 0 runs none. Each case is
// tried through the option and then through the script.
TEST(SimRun, CloseRequestEndsTheRunCleanly) {
    struct Case {
        int close_at;
        int passes;
    } cases[] = {{0, 0}, {1, 1}, {25, 25}};
    const auto script = std::filesystem::temp_directory_path() / "quorvel-close-keys.txt";
    for (const Case& c : cases) {
        const ProgramResult r =
            RunProgram(SimCommand() + " --close-at " + std::to_string(c.close_at) + " --no-render");
        EXPECT_EQ(r.exit_code, 0) << r.out;
        // The space after the number keeps "passes=1 " from matching a count such as 10.
        EXPECT_NE(r.out.find("passes=" + std::to_string(c.passes) + " "), std::string::npos)
            << "close at " << c.close_at << ": " << r.out;
        // The script's word is the same request, wherever its rule ends.
        const std::string at = std::to_string(c.close_at);
        // The addition is done before the stream operators, so closing at 25 writes the rule "25
        // 75 CLOSE". The run must still end at the rule's first pass.
        std::ofstream(script) << "0 400 AUTO\n" << at << " " << c.close_at + 50 << " CLOSE\n";
        const ProgramResult s =
            RunProgram(SimCommand() + " --no-render --input " + script.string());
        EXPECT_EQ(s.exit_code, 0) << s.out;
        EXPECT_NE(s.out.find("passes=" + std::to_string(c.passes) + " "), std::string::npos)
            << "CLOSE at " << c.close_at << ": " << s.out;
    }
    std::filesystem::remove(script);
}

// A game started on pass 5 opens with its dialogue (passes 15-180), played by
// the built-in player. The script takes the focus away on the title and in
// the dialogue (nothing happens), then twice in play: each time the game
// pauses as the passes begin, and leaving the pause while the focus is still
// away goes back to play for good. In a window on the real clock the
// script's focus acts as headless; with the setting off it never pauses.
TEST(SimRun, ScriptedFocusLossPausesAGameInPlayOnce) {
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-focus-keys";
    std::filesystem::create_directories(dir / "off");
    // The rules in play: focus is away on 200-320, X on 230-235 leaves the pause in the middle of
    // that, and 400 is a second, separate loss. The one at 100-110 falls inside the dialogue.
    std::ofstream(dir / "keys.txt") << "1 3 UNFOCUSED\n5 5 Z\n6 500 AUTO\n100 110 UNFOCUSED\n"
                                       "200 320 UNFOCUSED\n230 235 X\n400 400 UNFOCUSED\n";
    std::ofstream(dir / "off" / "settings.ini") << "pause_on_focus_loss = off\n";
    struct Mode {
        const char* name;
        std::string args;
        bool pauses;
    } modes[] = {
        {"headless", "", true},
        {"window, real clock", " --window", true},
        {"setting off", " --config " + (dir / "off").string(), false},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        const ProgramResult r =
            RunProgram(SimCommand() + " --no-render --frames 420 --trace - --input " +
                       (dir / "keys.txt").string() + m.args);
        ASSERT_EQ(r.exit_code, 0) << r.out;
        const Trace trace = ParseTrace(r.out);
        ASSERT_EQ(trace.size(), 420u);
        auto state = [&](int pass) { return trace[pass].Int("func_state"); };
        for (int pass = 0; pass < 5; ++pass) EXPECT_EQ(state(pass), STATE_TITLE);
        for (int pass = 15; pass <= 180; ++pass) ASSERT_EQ(state(pass), STATE_STORY) << pass;
        // What a focus loss in play must lead to in this mode; with the setting off, the same
        // passes must simply stay in play.
        const std::int64_t paused = m.pauses ? STATE_PAUSE : STATE_PLAY;
        EXPECT_EQ(state(199), STATE_PLAY);
        // Pass 200 is included: the loss takes effect on the very pass it begins, not one later.
        for (int pass = 200; pass < 230; ++pass) ASSERT_EQ(state(pass), paused) << pass;
        // Focus is still away until 320, yet the game must not pause again. It is the moment of
        // losing focus that pauses, not the state of being without it.
        for (int pass = 230; pass < 400; ++pass) ASSERT_EQ(state(pass), STATE_PLAY) << pass;
        // Focus came back at 321, so this is a new loss and pauses the game again.
        EXPECT_EQ(state(400), paused);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
