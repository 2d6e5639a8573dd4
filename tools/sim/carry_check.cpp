/*
 * Encodes the live carry table into a one-pass replay in memory, decodes it and compares the rows
 * whose rule is Carried.
 */
#include "carry_check.h"

#include "replay/new_game_carry.h"
#include "replay/replay_file.h"

std::string CarryRoundTripError() {
    ReplayHeader header;
    header.passes = 1;
    header.carry = CaptureCarry();
    const ReplayRun run{0, 1};
    const std::string bytes = EncodeReplay(header, &run, 1, nullptr, 0);
    Replay back;
    std::string error;
    if (!DecodeReplay(bytes.data(), bytes.size(), &back, &error)) return error;
    for (int row = 0; row < CARRY_ROWS; ++row) {
        // Rows under other rules are skipped, so a change in them goes unreported; the first
        // differing row ends the check.
        if (kCarryRows[row].rule != CarryRule::Carried) continue;
        if (back.header.carry.value[row] != header.carry.value[row]) {
            return std::string("carry.") + kCarryRows[row].name + " reads back as " +
                   std::to_string(back.header.carry.value[row]) + " instead of " +
                   std::to_string(header.carry.value[row]);
        }
    }
    return std::string();
}
