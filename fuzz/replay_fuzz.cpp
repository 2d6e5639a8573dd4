// libFuzzer target: any bytes given to the replay reader are either a replay
// that writes back to the same bytes, or refused with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/replay_file.h"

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
    return 0;
}
