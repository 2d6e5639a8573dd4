// quorvel-sim: the game's own loop on the headless platform, driven by a
// script or the built-in player, traced and pictured on request.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay.h"
#include "core/game_start.h"
#include "core/game_state.h"
#include "core/scene.h"
#include "golden_session.h"
#include "input_script.h"
#include "main/game_loop.h"
#include "picture/compositor.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/user_files.h"
#include "profile/high_scores.h"
#include "scratch_folder.h"
#include "script_pass.h"
#include "sim_help.h"
#include "sim_options.h"
#include "sim_replay.h"
#include "trace.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Statements that do nothing, as valgrind's own are statements: an empty
// expansion would leave `if (...) ;` behind, which -Wempty-body rejects.
#define CALLGRIND_START_INSTRUMENTATION static_cast<void>(0)
#define CALLGRIND_STOP_INSTRUMENTATION static_cast<void>(0)
#endif

namespace {

// The work of every pass as counts, so that a run of any length holds the
// same memory: exact to the microsecond below kExactUs (131 ms), above it in
// 256 steps a doubling (a figure there is its step's lowest value, at most
// 0.4 % under the pass's own). The worst pass is kept exactly.
class PassTimes {
public:
    void Add(std::int64_t us, int pass) {
        if (us < kExactUs) {
            ++exact_[static_cast<std::size_t>(us)];
        } else {
            ++coarse_[CoarseIndex(us)];
        }
        if (count_ == 0 || us > max_) {
            max_ = us;
            max_pass_ = pass;
        }
        ++count_;
    }
    std::int64_t Count() const { return count_; }
    std::int64_t Max() const { return max_; }
    int MaxPass() const { return max_pass_; }
    // The value of rank `rank` (1 is the least) by nearest rank.
    std::int64_t AtRank(std::int64_t rank) const {
        std::int64_t seen = 0;
        for (std::int64_t us = 0; us < kExactUs; ++us) {
            seen += exact_[static_cast<std::size_t>(us)];
            if (seen >= rank) return us;
        }
        for (int i = 0; i < kCoarseSteps; ++i) {
            seen += coarse_[static_cast<std::size_t>(i)];
            if (seen >= rank) return CoarseLow(i);
        }
        return max_;
    }
    // Passes that took more than `us` (below kExactUs).
    std::int64_t Over(std::int64_t us) const {
        std::int64_t within = 0;
        for (std::int64_t v = 0; v <= us; ++v) within += exact_[static_cast<std::size_t>(v)];
        return count_ - within;
    }

private:
    static constexpr int kExactBits = 17;
    static constexpr std::int64_t kExactUs = std::int64_t{1} << kExactBits;
    static constexpr int kStepBits = 8;  // 256 steps a doubling
    static constexpr int kCoarseSteps = (63 - kExactBits) << kStepBits;
    static int CoarseIndex(std::int64_t us) {
        int top = 63 - __builtin_clzll(static_cast<unsigned long long>(us));
        const int shift = top - kStepBits;
        const int step = static_cast<int>((us >> shift) & ((1 << kStepBits) - 1));
        return ((top - kExactBits) << kStepBits) + step;
    }
    static std::int64_t CoarseLow(int index) {
        const int top = (index >> kStepBits) + kExactBits;
        const std::int64_t step = index & ((1 << kStepBits) - 1);
        return (std::int64_t{1} << top) + (step << (top - kStepBits));
    }
    std::vector<std::uint32_t> exact_ = std::vector<std::uint32_t>(kExactUs);  // made once
    std::vector<std::uint32_t> coarse_ = std::vector<std::uint32_t>(kCoarseSteps);
    std::int64_t count_ = 0;
    std::int64_t max_ = 0;
    int max_pass_ = 0;
};

struct SimRun {
    SimOptions options;
    InputScript script;
    Autoplay autoplay;
    std::FILE* trace = nullptr;
    PassFields record;
    GoldenSession golden;
    PassTimes work_us;
    PassTimes show_us;  // of each pass's work, showing the picture in the window
    std::chrono::steady_clock::time_point pass_start;
    std::int64_t slept_at_start = 0;
    std::int64_t shown_at_start = 0;
    int passes = 0;
    int drawn = 0;                // passes whose picture was drawn
    bool practice_begun = false;  // --practice has started its game
};
SimRun g_run;

std::int64_t MicrosSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 t)
        .count();
}

// With --no-render, only the passes to be pictured are drawn.
bool Pictured(int pass) {
    for (const ShotRequest& shot : g_run.options.shots) {
        if (shot.pass == pass) return true;
    }
    return g_run.golden.WantsDrawing(pass);
}

void PassBegin(int pass) {
    if (g_run.options.no_render) SetNoRender(!Pictured(pass));
    g_run.pass_start = std::chrono::steady_clock::now();
    g_run.slept_at_start = SleptMicros();
    g_run.shown_at_start = ShownMicros();
    if (pass == g_run.options.close_at) RequestClose();
    if (g_run.options.draw_from > 0) SetDrawing(pass >= g_run.options.draw_from);
    if (pass == g_run.options.profile_from) CALLGRIND_START_INSTRUMENTATION;
    SimReplayPassBegin(pass);
    // --practice: the first title pass asks for the phase practice, as its
    // line on the practice list does.
    if (g_run.options.practice_phase > 0 && !g_run.practice_begun && func_state == STATE_TITLE) {
        practice_start = GAME_START_PHASE_FIRST + g_run.options.practice_phase - 1;
        RequestScene(Scene::NewGame);
        g_run.practice_begun = true;
    }
    // With --replay there is no script: the keys stay up and the replay's own
    // buttons drive the game.
    if (g_run.options.autoplay) {
        std::uint8_t keys[256];
        g_run.autoplay.Keys(pass, keys);
        SetScriptedKeys(keys);
        SetScriptedPad(0);
    } else {
        GiveScriptPass(g_run.script, &g_run.autoplay, pass);
    }
}

void BeforePresent(int pass) {
    if (PictureDrawn()) ++g_run.drawn;
    for (const ShotRequest& shot : g_run.options.shots) {
        if (shot.pass == pass && SaveScreenPng(shot.path.c_str()) != 0) {
            std::fprintf(stderr, "quorvel-sim: could not write %s\n", shot.path.c_str());
        }
    }
    g_run.golden.Picture(pass);
}

bool PassEnd(int pass) {
    if (pass == g_run.options.profile_to) CALLGRIND_STOP_INSTRUMENTATION;
    const std::int64_t work =
        MicrosSince(g_run.pass_start) - (SleptMicros() - g_run.slept_at_start);
    const std::int64_t work_us = std::max<std::int64_t>(work, 0);
    g_run.work_us.Add(work_us, pass);
    g_run.show_us.Add(std::max<std::int64_t>(ShownMicros() - g_run.shown_at_start, 0), pass);
    g_run.passes = pass + 1;
    CollectTrace(pass, &g_run.record);
    if (g_run.trace) WriteTraceLine(g_run.trace, g_run.record, work_us);
    if (!g_run.golden.AddPass(g_run.record)) return false;
    if (g_run.options.frames >= 0 && g_run.passes >= g_run.options.frames) return false;
    if (g_run.options.autoplay && g_run.autoplay.finished) return false;
    if (SimReplayDone()) return false;
    return true;
}

// A pass whose work takes longer than this misses its frame at 60 a second.
constexpr std::int64_t kFrameBudgetUs = 16700;

// The one summary line: the run's end state and its work per pass (the
// median, the 99th percentile by nearest rank, the worst and where it was,
// and how many passes went over a frame).
void PrintSummary(double wall_ms) {
    const PassTimes& t = g_run.work_us;
    std::int64_t median = 0, p99 = 0, max = 0;
    int max_pass = 0;
    long long over = 0;
    if (t.Count() > 0) {
        median = t.AtRank(t.Count() / 2 + 1);
        p99 = t.AtRank((t.Count() * 99 + 99) / 100);  // ceil(0.99 n), at least 1
        max = t.Max();
        max_pass = t.MaxPass();
        over = t.Over(kFrameBudgetUs);
    }
    const PassTimes& shown = g_run.show_us;
    const std::int64_t show_median = shown.Count() > 0 ? shown.AtRank(shown.Count() / 2 + 1) : 0;
    std::fflush(stdout);
    std::printf(
        "passes=%d func_state=%d stage_count=%d wall_ms=%.0f fps=%.1f work_us_median=%lld "
        "work_us_p99=%lld work_us_max=%lld work_us_max_pass=%d passes_over_16700us=%lld "
        "show_us_median=%lld\n",
        g_run.passes, func_state, stage_count, wall_ms,
        wall_ms > 0 ? g_run.passes * 1000.0 / wall_ms : 0.0, static_cast<long long>(median),
        static_cast<long long>(p99), static_cast<long long>(max), max_pass, over,
        static_cast<long long>(show_median));
}

// A fresh folder for the player's files of this run, or empty.
std::string MakeTemporaryFolder() {
    return MakeScratchFolder("quorvel-sim");
}

// An input script is a few lines a scene; a file this big is a mistake.
constexpr std::size_t kInputScriptMaxBytes = 16u << 20;

// A regular file of at most `max_bytes` (a FIFO or a device is refused).
bool ReadWholeFile(const std::string& path, std::size_t max_bytes, std::string* text) {
    return ReadUserFile(path, max_bytes, text) == READ_OK;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::vector<std::string> args(argv, argv + argc);
    if (!GoldenSession::Prepare(&args, &error)) {
        std::fprintf(stderr, "quorvel-sim: %s\n", error.c_str());
        return 2;
    }
    std::vector<const char*> arg_pointers;
    for (const std::string& a : args) arg_pointers.push_back(a.c_str());
    if (ParseSimArgs(static_cast<int>(arg_pointers.size()), arg_pointers.data(), &g_run.options,
                     &error) != 0) {
        std::fprintf(stderr, "quorvel-sim: %s\n", error.c_str());
        return 2;
    }
    const SimOptions& o = g_run.options;
    if (o.help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("quorvel-sim %s\n", QUORVEL_VERSION);
        return 0;
    }
    if (o.picture_path >= 0) compositor::UsePath(static_cast<compositor::Path>(o.picture_path));
    if (!o.input_path.empty()) {
        std::string text;
        if (!ReadWholeFile(o.input_path, kInputScriptMaxBytes, &text)) {
            std::fprintf(stderr, "quorvel-sim: cannot read %s\n", o.input_path.c_str());
            return 2;
        }
        if (!ParseInputScript(text, &g_run.script, &error)) {
            std::fprintf(stderr, "quorvel-sim: %s: %s\n", o.input_path.c_str(), error.c_str());
            return 2;
        }
    }
    if (!o.trace_path.empty()) {
        g_run.trace = o.trace_path == "-" ? stdout : std::fopen(o.trace_path.c_str(), "w");
        if (!g_run.trace) {
            std::fprintf(stderr, "quorvel-sim: cannot write %s\n", o.trace_path.c_str());
            return 2;
        }
    }
    if (!g_run.golden.Start(o, &error)) {
        std::fprintf(stderr, "quorvel-sim: %s\n", error.c_str());
        return 2;
    }
    if (!SetUpSimReplay(o, &error)) {
        std::fprintf(stderr, "quorvel-sim: %s\n", error.c_str());
        return 2;
    }
    if (o.frames == 0) {
        PrintSummary(0.0);
        return 0;
    }

    PlatformOptions platform;
    // --window shows the run in a real window, paced by the real clock.
    platform.headless = !o.window;
    platform.scripted_input = true;
    platform.no_render = o.no_render;
    platform.realtime = o.realtime;
    // A golden run in a window plays on the virtual clock, as headless.
    platform.virtual_clock = o.window && (o.virtual_clock || !o.golden_check.empty());
    platform.seed = o.seed;
    platform.game_dir = o.dir;
    std::string scratch;
    if (o.config_dir.empty() || o.data_dir.empty()) scratch = MakeTemporaryFolder();
    if ((o.config_dir.empty() || o.data_dir.empty()) && scratch.empty()) {
        std::fprintf(stderr, "quorvel-sim: cannot make a temporary folder\n");
        return 2;
    }
    platform.config_dir = o.config_dir.empty() ? scratch + "/config" : o.config_dir;
    platform.data_dir = o.data_dir.empty() ? scratch + "/data" : o.data_dir;
    platform.state_dir = scratch.empty() ? platform.data_dir : scratch + "/state";
    ConfigurePlatform(platform);
    score_names_asked = o.ask_names;

    LoopHooks hooks;
    hooks.pass_begin = PassBegin;
    hooks.before_present = BeforePresent;
    hooks.pass_end = PassEnd;
    SetLoopHooks(hooks);

    const auto wall_start = std::chrono::steady_clock::now();
    const int code = GameMain();
    const double wall_ms = static_cast<double>(MicrosSince(wall_start)) / 1000.0;
    if (g_run.trace && g_run.trace != stdout) std::fclose(g_run.trace);
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    if (code != 0) {
        std::fprintf(stderr, "quorvel-sim: the platform could not start\n");
        return 1;
    }

    PrintSummary(wall_ms);
    const int golden = g_run.golden.Finish(g_run.passes);
    const int replay = ReportSimReplay(o.no_render ? -1 : g_run.drawn);
    return golden != 0 ? golden : replay;
}
