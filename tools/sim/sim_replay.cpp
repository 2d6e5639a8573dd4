#include "sim_replay.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "replay/replay.h"
#include "replay/replay_file.h"

namespace {

constexpr int START_PASS = 1;  // the first title pass, right after start-up

Replay g_replay;
bool g_active = false;
bool g_started = false;

}  // namespace

bool SetUpSimReplay(const SimOptions& options, std::string* error) {
    ReplaySaving saving;
    saving.user_folder = options.keep_replays || !options.data_dir.empty();
    saving.record_path = options.record_path;
    ConfigureReplaySaving(saving);
    if (options.replay_path.empty()) return true;

    std::ifstream in(options.replay_path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + options.replay_path;
        return false;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    std::string why;
    if (!DecodeReplay(data.data(), data.size(), &g_replay, &why)) {
        *error = options.replay_path + ": " + why;
        return false;
    }
    g_active = true;
    return true;
}

void SimReplayPassBegin(int pass) {
    if (!g_active || g_started || pass != START_PASS) return;
    StartReplay(g_replay);
    g_started = true;
}

bool SimReplayDone() {
    return g_active && g_started && !ReplayPlaying();
}

int ReportSimReplay(int drawn_passes) {
    if (!g_active) return 0;
    const ReplayVerdict& v = LastReplayVerdict();
    if (drawn_passes >= 0) std::printf("replay: %d passes drawn\n", drawn_passes);
    if (g_replay.header.data_digest != DataFilesDigest()) {
        std::printf(
            "replay: made with other data files (enemy schedule or story): it may not "
            "play the same\n");
    }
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
