/*
 * Keeps an in-memory table, guarded by one mutex, of which replay slots have a file, and picks the
 * path a new replay is written to. ScanReplaySlots fills the whole table from the folder;
 * ChooseKeptSlot and ChooseBestReplay look at the disk again and correct the table slot by slot
 * through Note. Both choices rest on what the disk holds at that moment and never on the table,
 * which only answers queries and may lag behind another copy of the game.
 */
#include "replay/replay_slots.h"

#include <mutex>

#include "replay/replay.h"
#include "replay/replay_file.h"

namespace {

struct SlotTable {
    std::string folder;  // the folder described; empty: not scanned
    bool taken[REPLAY_SLOTS];
};
SlotTable g_table;
// The writer thread tells the table what it finds and writes.
std::mutex g_table_mutex;

// How the table reads the folder: at start-up as the game reads any file
// (after the writes queued for it), on the writer thread as it finds it.
enum class ReadFrom { Game, Writer };

ReadResult Read(ReadFrom from, const std::string& path, std::size_t max_bytes, std::string* out) {
    return from == ReadFrom::Game ? ReadUserFile(path, max_bytes, out)
                                  : ReadUserFileNow(path, max_bytes, out);
}

// Anything but READ_MISSING counts as taken, so a file that is too big or unreadable still holds
// its slot and is not chosen for a new replay.
bool NameTaken(ReadFrom from, const std::string& path) {
    std::string bytes;
    // A limit of 0 reads nothing: only whether the name is there.
    return Read(from, path, 0, &bytes) != READ_MISSING;
}

// best.qrp as it is on disk: none, its score, or (with `error`) a file that
// cannot be used.
enum class BestOnDisk { None, Score, Bad };
// `score` is set only for Score and `error` only for Bad, so callers look at the result first. A
// file over kReplayMaxBytes is Bad, not None.
BestOnDisk ReadBest(ReadFrom from, const std::string& path, std::int32_t* score,
                    std::string* error) {
    std::string bytes;
    const ReadResult read = Read(from, path, kReplayMaxBytes, &bytes);
    if (read == READ_MISSING) return BestOnDisk::None;
    Replay best;
    if (read != READ_OK) {
        *error = "it could not be read";
        return BestOnDisk::Bad;
    }
    if (!DecodeReplay(bytes.data(), bytes.size(), &best, error)) return BestOnDisk::Bad;
    *score = best.header.score;
    return BestOnDisk::Score;
}

// Takes the mutex itself, so it must not be called with g_table_mutex held. The slot is not
// checked here: callers pass one in range.
void Note(int slot, bool taken) {
    std::lock_guard<std::mutex> lock(g_table_mutex);
    g_table.taken[slot] = taken;
}

}  // namespace

void ScanReplaySlots(const std::string& folder) {
    // Filled as a local and copied in at the end, so the mutex is not held during file reads and
    // other threads never see a half-scanned table.
    SlotTable table{};
    table.folder = folder;
    if (!folder.empty()) {
        for (int slot = REPLAY_SLOT_KEPT_FIRST; slot < REPLAY_SLOTS; ++slot) {
            table.taken[slot] = NameTaken(ReadFrom::Game, folder + ReplaySlotName(slot));
        }
        table.taken[REPLAY_SLOT_LAST] =
            NameTaken(ReadFrom::Game, folder + ReplaySlotName(REPLAY_SLOT_LAST));
        const std::string best_path = folder + ReplaySlotName(REPLAY_SLOT_BEST);
        std::int32_t score = 0;
        std::string error;
        switch (ReadBest(ReadFrom::Game, best_path, &score, &error)) {
            case BestOnDisk::None:
                break;
            case BestOnDisk::Score:
                table.taken[REPLAY_SLOT_BEST] = true;
                break;
            case BestOnDisk::Bad:
                SetAsideBadFile(best_path, error.c_str());
                break;
        }
    }
    std::lock_guard<std::mutex> lock(g_table_mutex);
    g_table = table;
}

bool ReplaySlotsScanned(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_table_mutex);
    // The emptiness test matters after ForgetReplaySlots: without it an empty `folder` would match
    // the cleared table.
    return !g_table.folder.empty() && g_table.folder == folder;
}

void ForgetReplaySlots() {
    std::lock_guard<std::mutex> lock(g_table_mutex);
    g_table = SlotTable{};
}

bool ReplaySlotTaken(int slot) {
    std::lock_guard<std::mutex> lock(g_table_mutex);
    return slot >= 0 && slot < REPLAY_SLOTS && g_table.taken[slot];
}

void NoteReplaySlotWritten(int slot) {
    if (slot < 0 || slot >= REPLAY_SLOTS) return;
    Note(slot, true);
}

std::string ReplayFolderLock(const std::string& folder) {
    // Plain joining, as for the slot paths, so `folder` must end with its separator.
    return folder + "slots.lock";
}

UserFileChoice ChooseKeptSlot(const std::string& folder) {
    UserFileChoice choice;
    // Every slot is looked at, so that the table learns what another copy filled.
    for (int slot = REPLAY_SLOT_KEPT_FIRST; slot < REPLAY_SLOTS; ++slot) {
        const std::string path = folder + ReplaySlotName(slot);
        const bool taken = NameTaken(ReadFrom::Writer, path);
        // The first free slot wins: with the first two taken and the third free, the third is
        // chosen and the later ones are only noted.
        if (!taken && choice.path.empty()) {
            choice.path = path;
            choice.written = std::string("kept replay written to ") + ReplaySlotName(slot);
            // Noted as taken when chosen, before the file exists.
            Note(slot, true);
            continue;
        }
        Note(slot, taken);
    }
    if (choice.path.empty()) {
        choice.note = "all " + std::to_string(REPLAY_KEPT_MAX) +
                      " kept replay slots are taken: the game was not kept";
    }
    return choice;
}

UserFileChoice ChooseBestReplay(const std::string& folder, std::int32_t score) {
    UserFileChoice choice;
    const std::string path = folder + ReplaySlotName(REPLAY_SLOT_BEST);
    std::int32_t best = 0;
    std::string error;
    switch (ReadBest(ReadFrom::Writer, path, &best, &error)) {
        case BestOnDisk::Score:
            // A tie keeps the old file: against a best of 5000, 5000 returns an empty path and
            // 5001 replaces it.
            if (score <= best) {
                Note(REPLAY_SLOT_BEST, true);  // perhaps another copy's better game
                return choice;
            }
            break;
        case BestOnDisk::Bad: {
            const std::string aside = MoveAsideBadFile(path);
            choice.note = path + ": " + error + "; " +
                          (aside.empty() ? "it could not be moved aside" : "kept as " + aside);
            break;
        }
        case BestOnDisk::None:
            break;
    }
    Note(REPLAY_SLOT_BEST, true);
    choice.path = path;
    choice.written = "a new best replay of " + std::to_string(score) + " points written to " +
                     ReplaySlotName(REPLAY_SLOT_BEST);
    return choice;
}
