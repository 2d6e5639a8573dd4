// quorvel-sitting-fuzz: plays one random sitting in this process and writes
// the input script it played, for quorvel-sim --input to play again; and
// reads back every file a sitting left, with the game's own readers.
//
//   quorvel-sitting-fuzz --seed S --write FILE [--passes N] [--without KIND,...] [--dir DIR]
//   quorvel-sitting-fuzz --check-files CONFIG_DIR DATA_DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay.h"
#include "core/game_state.h"
#include "core/scene.h"
#include "input_script.h"
#include "main/game_loop.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/user_files.h"
#include "profile/high_scores.h"
#include "profile/practice_history.h"
#include "profile/settings.h"
#include "replay/replay.h"
#include "replay/replay_file.h"
#include "scratch_folder.h"
#include "script_pass.h"
#include "sitting_player.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: quorvel-sitting-fuzz --seed S --write FILE [--passes N] [--without KIND,...] "
    "[--dir DIR]\n"
    "       quorvel-sitting-fuzz --check-files CONFIG_DIR DATA_DIR\n";

// ---- one sitting, played and written down ------------------------------------

// The script as it is played: one line for each run of passes holding the
// same words, and a comment where the screen changes.
struct ScriptWriter {
    // The three lists grow together: words[n] is the text of script.rules[n], and the nth empty
    // entry in lines, counted from 0, marks its place among the comments. Adding to one without
    // the others would print the wrong words for a rule.
    InputScript script;
    std::vector<std::string> words;  // of each rule
    std::vector<std::string> lines;  // comments, and "" where rule number n comes
    // Count is not a real screen, so the first pass always gets a comment.
    Scene shown = Scene::Count;      // the screen of the last comment
    bool watched = false;
};

// Indexed by the value of Scene, so the order must follow the enum. The assertion below catches a
// missing name but not two that are swapped.
constexpr const char* kSceneNames[] = {
    "start-up", "title", "PRACTICE",  "REPLAY",   "MUSIC ROOM", "OPTION", "new game",
    "play",     "pause", "game over", "dialogue", "results",    "quit",   "name page",
};
static_assert(std::size(kSceneNames) == static_cast<std::size_t>(Scene::Count));

struct Sitting {
    // Points to a local of Generate, so it is valid only while that call runs.
    SittingPlayer* player = nullptr;
    ScriptWriter writer;
    Autoplay autoplay;
    int passes = 0;
};
// The loop hooks receive nothing but a pass number, so what they share with Generate is kept here.
Sitting g_sitting;

void NoteScene(int pass) {
    ScriptWriter& w = g_sitting.writer;
    const Scene now = CurrentScene();
    const bool watched = ReplayWatched();
    // A comment is due when the screen changes or when watching a replay starts or ends, even if
    // the screen stays the same.
    if (now == w.shown && watched == w.watched) return;
    w.shown = now;
    w.watched = watched;
    w.lines.push_back("# " + std::to_string(pass) + ": " + kSceneNames[static_cast<int>(now)] +
                      (watched ? " (replay)" : ""));
}

// Adds this pass to the script, lengthening the last rule where it can. The same words on passes
// 10, 11 and 12 make one rule, "10 12 words". A pass without words adds nothing, and the gap it
// leaves makes the next words start a new rule.
void AddWords(int pass, const std::string& words) {
    ScriptWriter& w = g_sitting.writer;
    if (words.empty()) return;
    // Besides equal words and no gap, the last entry in lines must be a rule. If a comment has
    // come since, a new rule starts below it, so that the passes of the new screen stand under
    // their own comment.
    if (!w.words.empty() && w.words.back() == words && w.script.rules.back().to == pass - 1 &&
        w.lines.back().empty()) {
        w.script.rules.back().to = pass;
        return;
    }
    std::string error;
    const std::string line = std::to_string(pass) + " " + std::to_string(pass) + " " + words;
    // The words go through the parser of script files, so anything the player chooses that a
    // script could not hold stops the run here instead of ending up in the output.
    if (!ParseInputScript(line, &w.script, &error)) {
        std::fprintf(stderr, "quorvel-sitting-fuzz: the player chose '%s': %s\n", words.c_str(),
                     error.c_str());
        std::exit(2);
    }
    w.words.push_back(words);
    w.lines.push_back("");
}

// As quorvel-sim gives a script's pass to the game.
void PassBegin(int pass) {
    SetNoRender(true);
    // Noted before the words are added, so the comment stands above the first rule of the new
    // screen.
    NoteScene(pass);
    AddWords(pass, g_sitting.player->Choose(pass));
    // The game gets its input from the script just extended, not from the player directly, so what
    // is played and what is written down come from the same rules.
    GiveScriptPass(g_sitting.writer.script, &g_sitting.autoplay, pass);
}

bool PassEnd(int pass) {
    // Passes are numbered from 0, so the last number plus one is how many were played.
    g_sitting.passes = pass + 1;
    return true;
}

std::string MakeTemporaryFolder() {
    return MakeScratchFolder("quorvel-sitting");
}

// Plays the whole sitting first and writes the script only afterwards, from what the hooks
// collected. Gives 0 on success, 1 when GameMain fails, and 2 when the temporary folder or the
// output file cannot be made.
int Generate(std::uint64_t seed, int budget, unsigned kinds, const std::string& dir,
             const std::string& out_path, const std::string& without) {
    const std::string scratch = MakeTemporaryFolder();
    if (scratch.empty()) {
        std::fprintf(stderr, "quorvel-sitting-fuzz: cannot make a temporary folder\n");
        return 2;
    }
    PlatformOptions platform;
    platform.headless = true;
    platform.scripted_input = true;
    platform.no_render = true;
    // Loses nothing, as main accepts only seeds that fit in 32 bits.
    platform.seed = static_cast<std::uint32_t>(seed);
    platform.game_dir = dir;
    // Settings, data and state all point into the new temporary folder, so a sitting does not
    // start from what an earlier one left.
    platform.config_dir = scratch + "/config";
    platform.data_dir = scratch + "/data";
    platform.state_dir = scratch + "/state";
    ConfigurePlatform(platform);
    // Goes with the --ask-names in the "# args:" line below: a run that plays the script again
    // must ask for names too, or its input would fall on other screens.
    score_names_asked = true;
    ReplaySaving saving;
    saving.user_folder = true;
    ConfigureReplaySaving(saving);

    SittingPlayer player(seed, budget, kinds);
    g_sitting.player = &player;
    LoopHooks hooks;
    hooks.pass_begin = PassBegin;
    hooks.pass_end = PassEnd;
    // The hooks and the player behind them must be in place before GameMain, which runs the whole
    // sitting before it returns.
    SetLoopHooks(hooks);
    const int code = GameMain();
    std::error_code ignored;
    // Done before the exit code is looked at, so the folder goes after a failed start as well.
    // With the error code passed in, a failed removal does not throw and is ignored.
    fs::remove_all(scratch, ignored);
    if (code != 0) {
        std::fprintf(stderr, "quorvel-sitting-fuzz: the platform could not start\n");
        return 1;
    }

    std::ofstream out(out_path);
    out << "# A sitting played by quorvel-sitting-fuzz --seed " << seed << " --passes " << budget
        << (without.empty() ? "" : " --without " + without) << ".\n"
        << "# args: --seed " << seed << " --ask-names\n"
        << "# passes: " << g_sitting.passes << "\n";
    const ScriptWriter& w = g_sitting.writer;
    std::size_t rule = 0;
    // Puts comments and rules back in the order they came. The lines "# 0: title", "", "# 40:
    // play", "" print the first comment, rule 0, the second comment and rule 1. A rule's end is
    // read only now because it may have grown after its entry was added.
    for (const std::string& line : w.lines) {
        if (!line.empty()) {
            out << line << '\n';
            continue;
        }
        const InputRule& r = w.script.rules[rule];
        out << r.from << ' ' << r.to << ' ' << w.words[rule] << '\n';
        ++rule;
    }
    // Closing first writes out what is still buffered, so the test below also notices a disk that
    // filled up at the end.
    out.close();
    if (!out) {
        std::fprintf(stderr, "quorvel-sitting-fuzz: cannot write %s\n", out_path.c_str());
        return 2;
    }
    std::printf("sitting: seed %llu, %d passes, %zu script lines in %s\n",
                static_cast<unsigned long long>(seed), g_sitting.passes, w.words.size(),
                out_path.c_str());
    return 0;
}

// ---- every file a sitting left ---------------------------------------------

struct FileCheck {
    int problems = 0;
    void Fail(const std::string& path, const std::string& why) {
        std::printf("files: %s: %s\n", path.c_str(), why.c_str());
        ++problems;
    }
};

bool ReadText(const fs::path& path, std::size_t max_bytes, std::string* text) {
    return ReadUserFile(path.string(), max_bytes, text) == READ_OK;
}

// A file the game writes whole reads back to the very bytes it would write.
void CheckTable(FileCheck* check, const fs::path& path, bool (*parse)(const std::string&),
                std::string (*format)()) {
    // A sitting need not have written each of these files, so a missing one is no problem.
    if (!fs::exists(path)) return;
    std::string text;
    if (!ReadText(path, 1u << 20, &text)) return check->Fail(path.string(), "cannot be read");
    // parse keeps what it reads in the game's own state, and format writes its text from there, so
    // format must follow its own parse directly for the comparison to mean anything.
    if (!parse(text)) return check->Fail(path.string(), "does not parse");
    if (format() != text) check->Fail(path.string(), "is not what the game writes for it");
}

// Gives ParseSettings the form CheckTable expects. It always reports success, so a fault in the
// settings shows up only when the text is compared with what FormatSettings writes.
bool ParseSettingsText(const std::string& text) {
    ParseSettings(text);
    return true;
}

// Looks first for leftovers by name in both folders, then reads back the three tables, then
// decodes each replay. Gives 0 when no problem was counted, otherwise 1.
int CheckFiles(const fs::path& config, const fs::path& data) {
    FileCheck check;
    for (const fs::path& root : {config, data}) {
        std::error_code error;
        if (!fs::exists(root, error)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".tmp.") != std::string::npos)
                check.Fail(entry.path().string(), "left half written");
            // The length is tested first because size() - 4 would wrap around for a shorter name.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bad") == 0) {
                check.Fail(entry.path().string(), "the game found a damaged file and set it aside");
            }
        }
    }
    CheckTable(&check, config / "settings.ini", ParseSettingsText, FormatSettings);
    CheckTable(&check, data / "scores", ParseHighScores, FormatHighScores);
    CheckTable(&check, data / "practice", ParsePracticeHistory, FormatPracticeHistory);
    int replays = 0;
    std::error_code error;
    // With the error code passed in, a missing replays folder gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(data / "replays", error)) {
        if (entry.path().extension() != ".qrp") continue;
        std::string bytes;
        Replay replay;
        std::string why;
        if (!ReadText(entry.path().string(), kReplayMaxBytes, &bytes)) {
            check.Fail(entry.path().string(), "cannot be read");
        } else if (!DecodeReplay(bytes.data(), bytes.size(), &replay, &why)) {
            check.Fail(entry.path().string(), why);
        }
        ++replays;
    }
    std::printf("files: %d problems; %d replays decoded\n", check.problems, replays);
    return check.problems == 0 ? 0 : 1;
}

// The whole text must be a number, and end != text refuses an empty one. Overflow is not reported
// here: strtoull then gives its largest value, which the range checks in main turn down. *value is
// overwritten even on failure.
bool ParseNumber(const char* text, unsigned long long* value) {
    char* end = nullptr;
    *value = std::strtoull(text, &end, 10);
    return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Only exactly these three arguments start the check; with any other number, --check-files
    // falls through to the usage text below.
    if (args.size() == 3 && args[0] == "--check-files") return CheckFiles(args[1], args[2]);
    unsigned long long seed = 0, budget = 24000;
    bool have_seed = false;
    unsigned kinds = SITTING_ALL;
    std::string out_path, dir, without;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option without its value, or with one out of range, matches none of the branches and
        // ends at the usage text like an unknown option.
        const bool has_value = i + 1 < args.size();
        // The game's seed is 32 bits; 0 would seed it from the clock.
        if (a == "--seed" && has_value && ParseNumber(args[i + 1].c_str(), &seed) && seed > 0 &&
            seed <= 0xFFFFFFFFull) {
            have_seed = true;
            ++i;
        } else if (a == "--passes" && has_value && ParseNumber(args[i + 1].c_str(), &budget) &&
                   budget > 0 && budget < 10000000) {
            ++i;
        } else if (a == "--write" && has_value) {
            out_path = args[++i];
        } else if (a == "--dir" && has_value) {
            dir = args[++i];
        } else if (a == "--without" && has_value) {
            without = args[++i];
            std::stringstream names(without);
            for (std::string name; std::getline(names, name, ',');) {
                // A kind is a set of bits, and 0 means the name is unknown. Each name clears its
                // bits from the full set, so several names add up.
                const unsigned kind = SittingKindFromName(name);
                if (kind == 0) {
                    std::fprintf(stderr, "quorvel-sitting-fuzz: unknown kind '%s' (kinds: %s)\n",
                                 name.c_str(), SittingKindNames().c_str());
                    return 2;
                }
                kinds &= ~kind;
            }
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!have_seed || out_path.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The budget was held below 10000000 above, so it fits in an int.
    return Generate(seed, static_cast<int>(budget), kinds, dir, out_path, without);
}
