/*
 * Plays a recorded game back through the driver and turns the outcome into an exit code.
 * SetUpSimReplay comes first and loads the replay into file-level state, SimReplayPassBegin starts
 * it once, SimReplayDone tells the loop when playback has ended, and ReportSimReplay prints the
 * result. When no replay was loaded, g_active stays false and the last three do nothing.
 */
#include "sim_replay.h"

#include <cinttypes>
#include <cstdio>

#include "platform/user_files.h"
#include "replay/replay.h"
#include "replay/replay_file.h"

namespace {

constexpr int START_PASS = 1;  // the first title pass, right after start-up

// Filled once at set-up; its header is read again for the report, after the run.
Replay g_replay;
bool g_active = false;
bool g_started = false;

}  // namespace

bool SetUpSimReplay(const SimOptions& options, std::string* error) {
    ReplaySaving saving;
    saving.user_folder = options.keep_replays || !options.data_dir.empty();
    saving.record_path = options.record_path;
    // Done before the early return, because saving has to be configured for runs without a replay
    // too.
    ConfigureReplaySaving(saving);
    if (options.replay_path.empty()) return true;

    // As the REPLAY menu reads a replay: a regular file of bounded size.
    std::string data;
    switch (ReadUserFile(options.replay_path, kReplayMaxBytes, &data)) {
        case READ_OK:
            break;
        case READ_TOO_BIG:
            *error = options.replay_path + ": larger than any replay the game writes";
            return false;
        case READ_NOT_A_FILE:
            *error = options.replay_path + ": not a regular file";
            return false;
        default:
            *error = "cannot read " + options.replay_path;
            return false;
    }
    std::string why;
    if (!DecodeReplay(data.data(), data.size(), &g_replay, &why)) {
        *error = options.replay_path + ": " + why;
        return false;
    }
    // Set only after decoding succeeds, so a replay that failed to load is never started or
    // reported.
    g_active = true;
    return true;
}

void SimReplayPassBegin(int pass) {
    if (!g_active || g_started || pass != START_PASS) return;
    StartReplay(g_replay);
    g_started = true;
}

bool SimReplayDone() {
    // g_started keeps the passes before StartReplay from counting as a finished playback.
    return g_active && g_started && !ReplayPlaying();
}

int ReportSimReplay(int drawn_passes) {
    if (!g_active) return 0;
    const ReplayVerdict& v = LastReplayVerdict();
    if (drawn_passes >= 0) std::printf("replay: %d passes drawn\n", drawn_passes);
    // Different data files give a warning only; the exit code still depends on the checkpoints
    // below.
    if (g_replay.header.data_digest != DataFilesDigest()) {
        std::printf(
            "replay: made with other data files (enemy schedule or story): it may not "
            "play the same\n");
    }
    // The outcomes are tested from the most specific down, so a desync is reported as such even if
    // the game also ended early.
    if (v.desync) {
        std::printf("replay: DESYNC at checkpoint %d of %d (pass %" PRIu32 "): expected %016" PRIx64
                    ", found %016" PRIx64 "\n",
                    v.first_bad, v.total, v.bad_pass, v.expected, v.found);
        return 1;
    }
    if (v.cut) {
        std::printf(
            "replay: CUT: its game ended after %d of %d checkpoints, before the file's "
            "last pass\n",
            v.checked, v.total);
        return 1;
    }
    if (!v.finished) {
        std::printf("replay: UNFINISHED: %d of %d checkpoints matched before the run ended\n",
                    v.checked, v.total);
        return 1;
    }
    std::printf("replay: MATCH: all %d checkpoints over %" PRIu32 " passes\n", v.checked,
                g_replay.header.passes);
    return 0;
}
