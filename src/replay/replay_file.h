// The replay file: everything needed to play a game again exactly as it was
// played: where the random source stood, what the game inherited from before
// it began, and the logical buttons of every pass, run-length encoded. Digests
// of the game state at a few passes let a player of the file notice the first
// pass where it no longer follows. The layout is in docs/replay-format.md.
//
// Encoding and decoding touch no file and no global: the caller reads and
// writes the bytes, so the reader can be tested and fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_start.h"
#include "input/input.h"
#include "platform/platform.h"
#include "profile/high_scores.h"
#include "replay/new_game_carry.h"

constexpr char kReplayMagic[4] = {'Q', 'R', 'P', 'L'};
// Version 5 has the layout of version 4; its game moved by the game's own
// sine, cosine and arc tangent (core/play_maths.h), older ones by the C
// library's. Version 4 keeps the events of each pass (a pause for the window's lost
// focus) in the bits of its run above the buttons; older files hold none.
// Version 3 keeps the random source's whole state, put back in one copy;
// versions 1 and 2 kept only the count of draws since the seed, which the
// source steps through again. Version 2 keeps every carried row of the
// new-game carry table; version 1 kept ten of them (the others then start
// from their start-up values) and its digests leave the carried values out.
// Version 6 has the layout of version 5 and after the checkpoints the name
// the player gave the replay (none when it was never named).
constexpr std::uint16_t kReplayVersion = 6;
// The first version that keeps a name.
constexpr std::uint16_t kReplayVersionNamed = 6;
// The first version played with the game's own maths.
constexpr std::uint16_t kReplayVersionOwnMaths = 5;
constexpr std::uint16_t kReplayVersionOldest = 1;
constexpr int kReplayButtons = 10;  // logical buttons, in the button map's field order
constexpr std::uint16_t kReplayButtonMask = (1u << kReplayButtons) - 1;
// A run's events (PassEvent bits of the pass input) sit above its buttons.
constexpr std::uint16_t kReplayEvents = PASS_EVENT_FOCUS_PAUSE;
constexpr std::uint16_t kReplayEventMask = kReplayEvents << kReplayButtons;
constexpr std::uint16_t kReplayInputMask = kReplayButtonMask | kReplayEventMask;
// A replay's name is made as a score's name is (profile/high_scores.h).
constexpr int kReplayNameMax = SCORE_NAME_MAX;
constexpr int kReplayRanks = 6;  // rank cells S, A, B, C, D, E; -1 is no rank
// Longest game a file may hold: four hours of passes.
constexpr std::uint32_t kReplayMaxPasses = 4u * 60u * 60u * 60u;
// Largest file the game reads; a whole stage takes a few kilobytes.
constexpr std::size_t kReplayMaxBytes = 4u << 20;
// Most draws an old file (version 1 or 2) may ask the random source to step
// through before its first pass: far more than an evening of games makes,
// and stepped through in well under a second.
constexpr std::uint64_t kReplayMaxOldDraws = 1ull << 27;

struct ReplayHeader {
    std::uint16_t version = kReplayVersion;  // format the file was read from; written as the newest
    std::uint8_t start = GAME_START_STAGE;   // GameStart
    bool practice = false;                   // a practice game (never the best run)
    bool cleared = false;                    // the results screen was reached
    std::uint32_t seed = 0;                  // seed of the random source
    std::uint64_t random_draws = 0;          // draws made from it before the first pass
    // From version 3: the source's whole state before the first pass (its
    // seed and draws are the two fields above).
    RandomState random;
    std::int64_t date = 0;          // end of the game, seconds since 1970 UTC
    std::int32_t score = 0;         // score when the game ended
    std::int32_t rank = -1;         // rank cell earned, -1 when not cleared
    std::uint64_t data_digest = 0;  // digest of the enemy schedule and story files
    std::uint32_t passes = 0;       // loop passes recorded, from the new-game pass
    // What the game inherited from before it began: the carried rows of the
    // new-game carry table (the Reset rows are not stored and keep their
    // start-up values here).
    CarryValues carry = StartUpCarry();
    // Hold counts of the logical buttons on the first pass (a button held
    // since the title menu counts on from there).
    std::int32_t start_hold[kReplayButtons] = {};
    // The name the player gave it (ValidScoreName), empty when none; from
    // version 6, after the checkpoints.
    char name[kReplayNameMax + 1] = {};
};

// `passes` consecutive passes on which exactly the logical buttons in
// `buttons` (bit i: field i of the button map) were down, and exactly the
// events above them (kReplayEventMask) happened.
struct ReplayRun {
    std::uint16_t buttons;
    std::uint32_t passes;
};

// Digest of the game state at the end of pass `pass` (0 is the new-game pass).
struct ReplayCheckpoint {
    std::uint32_t pass;
    std::uint64_t digest;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayRun> runs;
    std::vector<ReplayCheckpoint> checkpoints;
};

// The bytes of a replay file. The runs must cover header.passes exactly.
std::string EncodeReplay(const ReplayHeader& header, const ReplayRun* runs, std::size_t run_count,
                         const ReplayCheckpoint* checkpoints, std::size_t checkpoint_count);

// Reads a replay file, checking every field. On failure returns false, leaves
// `out` in an unspecified state and sets `error` to one line for a player:
// what is wrong and where.
bool DecodeReplay(const void* data, std::size_t size, Replay* out, std::string* error);

// FNV-1a, 64 bits: the digest of the data files and of the game state.
constexpr std::uint64_t kDigestStart = 0xcbf29ce484222325ull;
inline std::uint64_t DigestBytes(std::uint64_t digest, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        digest ^= p[i];
        digest *= 0x100000001b3ull;
    }
    return digest;
}
