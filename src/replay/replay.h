// Recording and playing back games. Every game is recorded from its new-game
// pass: the logical buttons of each pass after the button map, and a digest
// of the game state every few seconds. When the game ends (back to the title,
// a retry, or the program closing) the recording is kept as a replay file.
// A replay plays back through the same loop: its buttons replace the
// player's, and each stored digest is checked as its pass ends.
#pragma once

#include <cstdint>
#include <string>

#include "replay/replay_file.h"

constexpr int REPLAY_RUNS_MAX = 262144;       // button runs one recording can hold
constexpr int REPLAY_CHECKPOINTS_MAX = 8192;  // checkpoints one recording can hold
constexpr int REPLAY_CHECKPOINT_EVERY = 120;  // passes between two checkpoints
constexpr int REPLAY_KEPT_MAX = 10;           // games a player can keep besides last and best
// Files of the replay folder: last, best, then the kept ones.
constexpr int REPLAY_SLOTS = 2 + REPLAY_KEPT_MAX;
constexpr int REPLAY_SLOT_LAST = 0;
constexpr int REPLAY_SLOT_BEST = 1;
constexpr int REPLAY_SLOT_KEPT_FIRST = 2;

// Where finished recordings go. Both off at start-up, so a test or a tool
// running the loop writes nothing unless it asks to.
struct ReplaySaving {
    bool user_folder =
        false;  // last.qrp, and best.qrp for a new best, in replays/ of the data folder
    std::string record_path;  // also every finished game here (last one wins)
};
void ConfigureReplaySaving(const ReplaySaving& saving);
// Start-up: when replays go to the player's folder, notes which slots hold a
// file and the score of best.qrp, so the end of a game reads nothing.
void ScanReplayFolder();

// The loop's calls, in the order of a pass (the viewer's own calls are in
// replay/replay_viewer.h). On the new-game pass the start of a recording or
// of the armed playback, then the buttons recorded or fed. After the pass's
// work: whether the scene the pass ends in is the clear, and whether it lies
// outside a game (the title, a new game, quitting), which ends a recording
// and a playback. After the loop has ended.
void ReplayGameBegins();
void ReplayPassInput();
void ReplayPassEnd(bool cleared, bool game_left);
void ReplayLoopEnd();

// Where a replay was chosen: stopping it goes back there.
enum class ReplayOrigin {
    Title,  // the title (the headless driver's --replay)
    List,   // the REPLAY list, back on the line of the replay watched
};
// Plays `replay` from the next pass on (asks for the new-game scene); the
// viewer (replay/replay_viewer.h) starts at normal speed.
void StartReplay(const Replay& replay, ReplayOrigin origin = ReplayOrigin::Title);
bool ReplayPlaying();  // armed or playing
bool ReplayWatched();  // playing: its buttons drive the game
// The replay being watched plays again from its first pass (asks for the
// new-game scene): how the viewer goes back.
void RestartReplay();
// Stops the replay being watched (the viewer's pause button): back where it
// was chosen, the REPLAY list or the title.
void StopReplay();
// Where it stands: passes played of the file's length, and the logical
// buttons (bit i: field i of the button map) down on the last pass played.
std::uint32_t ReplayPassesPlayed();
std::uint32_t ReplayLength();
std::uint16_t ReplayButtonsDown();

// How the last playback went.
struct ReplayVerdict {
    bool finished = false;       // every recorded pass was played
    bool stopped = false;        // the player stopped it early
    bool cut = false;            // its game ended before the file's last pass: the rest not played
    int checked = 0;             // checkpoints compared
    int total = 0;               // checkpoints in the file
    bool desync = false;         // one of them differed
    int first_bad = -1;          // index of the first that differed
    std::uint32_t bad_pass = 0;  // its pass
    std::uint64_t expected = 0;  // digest in the file
    std::uint64_t found = 0;     // digest of the game
};
const ReplayVerdict& LastReplayVerdict();

// Asks that the game being recorded is also written to the first free kept
// slot when it ends. False when no game is being recorded or nothing is
// saved to the player's folder (the headless driver without --data).
bool KeepCurrentRecording();
bool RecordingCanBeKept();
bool RecordingKept();

// File name of a slot: "last.qrp", "best.qrp", "save01.qrp" ... "save10.qrp".
const char* ReplaySlotName(int slot);

// Digest of the enemy schedule and the story files, read once.
std::uint64_t DataFilesDigest();
// "<data folder>/replays/", or empty when there is no data folder.
std::string ReplayFolder();
