// libFuzzer target: any bytes given to the replay reader are either a replay
// that writes back to the same bytes, or refused with a message; a replay
// that is read is then played by the game's own loop, headless and without
// drawing, for a bounded number of passes: whatever a file's header and
// input hold, play neither overflows nor hangs. The file's carried values
// then start each of the boss's six phases, as a game that inherits them
// meets it, for the first passes of its pattern: every counter it carries is
// used there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "carry_check.h"
#include "core/game_state.h"
#include "fuzz_files.h"
#include "main/game_loop.h"
#include "platform/platform_control.h"
#include "replay/replay.h"
#include "replay/replay_file.h"

namespace {

// The title, the new game and a few seconds of the stage or the practised
// phase: the header's values all act within them.
constexpr int kPasses = 400;
// Passes of each phase's pattern: past the first volley that reads its counter
// (the third phase's rings from its 41st pass).
constexpr int kPatternPasses[PRACTICE_PHASE_COUNT] = {60, 60, 60, 60, 60, 60};
LoopHooks g_hooks;
Replay g_replay;
bool g_started = false;

void PassBegin(int pass) {
    if (pass == 1) {  // the first title pass, as the REPLAY menu starts one
        StartReplay(g_replay);
        g_started = true;
    }
}

bool PassEnd(int pass) {
    return pass < kPasses && !(g_started && !ReplayPlaying());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string dir = FuzzGameDir("replay", "", false);
    // The phases are played as practices, whose history is kept: in the folder.
    PlatformOptions options = CurrentPlatformOptions();
    options.data_dir = dir + "data";
    ConfigurePlatform(options);
    g_hooks.pass_begin = PassBegin;
    g_hooks.pass_end = PassEnd;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    std::string error;
    if (!DecodeReplay(data, size, &replay, &error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string again = EncodeReplay(replay.header, replay.runs.data(), replay.runs.size(),
                                           replay.checkpoints.data(), replay.checkpoints.size());
    // Lengths may be written with fewer bytes than a file used (LEB128 allows
    // padding), so compare what the bytes mean, not the bytes.
    Replay reread;
    if (!DecodeReplay(again.data(), again.size(), &reread, &error)) std::abort();
    if (reread.runs.size() != replay.runs.size() || reread.header.passes != replay.header.passes ||
        reread.checkpoints.size() != replay.checkpoints.size()) {
        std::abort();
    }
    g_replay = replay;
    g_started = false;
    func_state = STATE_STARTUP;  // each input from the start, as a new process
    SetLoopHooks(g_hooks);
    if (GameMain() != 0) std::abort();
    // Every first game of a sitting starts from the start-up values, as the
    // tests' whole runs do: only a file that carries others plays the phases.
    const CarryValues start_up = StartUpCarry();
    if (std::memcmp(&start_up, &replay.header.carry, sizeof start_up) == 0) return 0;
    const CarriedPhaseRun phases = PlayCarriedPhases(replay.header.carry, kPatternPasses);
    for (int phase = 0; phase < PRACTICE_PHASE_COUNT; ++phase) {
        if (phases.pattern_passes[phase] < kPatternPasses[phase]) std::abort();
    }
    return 0;
}
