/*
 * Keeps one in-memory table of which replay slots are filled and the score of the best replay. A
 * scan rebuilds the whole table from disk; after that, queries answer from memory and a noted
 * write updates it without file access. Queries don't check for a scan: on a forgotten table every
 * slot reads as free and any score beats the best.
 */
#include "replay/replay_slots.h"

#include "platform/user_files.h"
#include "replay/replay.h"
#include "replay/replay_file.h"

namespace {

struct SlotTable {
    std::string folder;  // the folder described; empty: not scanned
    bool taken[REPLAY_SLOTS];
    std::int32_t best_score;  // best.qrp's, when taken[REPLAY_SLOT_BEST]
};
SlotTable g_table;

}  // namespace

void ScanReplaySlots(const std::string& folder) {
    g_table = SlotTable{};
    g_table.folder = folder;
    if (folder.empty()) return;
    std::string bytes;
    for (int slot = 0; slot < REPLAY_SLOTS; ++slot) {
        // The best slot needs its score too, so it is decoded after the loop.
        if (slot == REPLAY_SLOT_BEST) continue;
        // A limit of 0 reads nothing: only whether the name is there.
        const std::string path = folder + ReplaySlotName(slot);
        // A file that exists but can't be read still counts as taken.
        g_table.taken[slot] = ReadUserFile(path, 0, &bytes) != READ_MISSING;
    }
    const std::string best_path = folder + ReplaySlotName(REPLAY_SLOT_BEST);
    const ReadResult read = ReadUserFile(best_path, kReplayMaxBytes, &bytes);
    if (read == READ_MISSING) return;
    Replay best;
    std::string error;
    if (read != READ_OK || !DecodeReplay(bytes.data(), bytes.size(), &best, &error)) {
        SetAsideBadFile(best_path, read != READ_OK ? "it could not be read" : error.c_str());
        return;
    }
    g_table.taken[REPLAY_SLOT_BEST] = true;
    g_table.best_score = best.header.score;
}

bool ReplaySlotsScanned(const std::string& folder) {
    return !g_table.folder.empty() && g_table.folder == folder;
}

void ForgetReplaySlots() {
    g_table = SlotTable{};
}

bool ReplaySlotTaken(int slot) {
    return slot >= 0 && slot < REPLAY_SLOTS && g_table.taken[slot];
}

int FirstFreeKeptSlot() {
    for (int slot = REPLAY_SLOT_KEPT_FIRST; slot < REPLAY_SLOTS; ++slot) {
        if (!g_table.taken[slot]) return slot;
    }
    return -1;
}

bool BeatsBestReplay(std::int32_t score) {
    // A tie keeps the stored replay: against 5000, 5000 gives false and 5001 true.
    return !g_table.taken[REPLAY_SLOT_BEST] || score > g_table.best_score;
}

void NoteReplaySlotWritten(int slot, std::int32_t score) {
    if (slot < 0 || slot >= REPLAY_SLOTS) return;
    g_table.taken[slot] = true;
    if (slot == REPLAY_SLOT_BEST) g_table.best_score = score;
}
