#include "replay/replay.h"

#include <climits>
#include <ctime>
#include <memory>

#include "audio/sound.h"
#include "core/game_start.h"
#include "core/game_state.h"
#include "core/play_maths.h"
#include "core/scene.h"
#include "enemy/schedule.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/user_files.h"
#include "player/player.h"
#include "player/run_result.h"
#include "replay/new_game_carry.h"
#include "replay/replay_list.h"
#include "replay/replay_slots.h"
#include "replay/replay_viewer.h"
#include "replay/state_digest.h"
#include "story/story.h"
#include "ui/menus.h"

static_assert(kReplayButtons == sizeof kDefaultButtonKeys / sizeof kDefaultButtonKeys[0],
              "one replay button per field of the button map");

namespace {

enum ReplayMode {
    MODE_IDLE,       // between games, or inside one started before recording was possible
    MODE_RECORDING,  // a game is being recorded
    MODE_ARMED,      // a replay starts on the next new-game pass
    MODE_PLAYING,    // a replay feeds the buttons
};

// The recording: fixed tables filled pass by pass, so a playing frame
// allocates nothing; a game too long for them is not kept.
struct Recording {
    ReplayHeader header;
    ReplayRun runs[REPLAY_RUNS_MAX];
    int run_count;
    ReplayCheckpoint checkpoints[REPLAY_CHECKPOINTS_MAX];
    int checkpoint_count;
    bool overflow;
    bool keep;  // also write it to the first free kept slot
};

// What watching a replay touches outside the game it plays, kept when the
// replay is chosen and put back when it ends, so that whatever follows plays
// exactly as if it had never been watched.
struct ViewerState {
    CarryValues carry;
    int practice_start;
};

// The replay being played: read from its file before it starts.
struct Playback {
    Replay replay;
    ViewerState viewer;
    DigestCarry digest;                 // what the file's checkpoints cover
    std::size_t run;                    // run feeding the current pass
    std::uint32_t run_left;             // passes that run still feeds
    std::size_t checkpoint;             // next checkpoint to compare
    std::int32_t hold[kReplayButtons];  // the logical buttons' hold counts
    std::uint16_t buttons;              // the logical buttons down on the last pass fed
    ReplayOrigin origin;                // where the player goes back to when stopping it
};

ReplayMode g_mode = MODE_IDLE;
std::uint32_t g_pass = 0;  // passes of the current recording or playback so far
Recording g_recording;
Playback g_playback;
ReplayVerdict g_verdict;
ReplaySaving g_saving;

const char* const kSlotNames[REPLAY_SLOTS] = {
    "last.qrp",   "best.qrp",   "save01.qrp", "save02.qrp", "save03.qrp", "save04.qrp",
    "save05.qrp", "save06.qrp", "save07.qrp", "save08.qrp", "save09.qrp", "save10.qrp",
};

// The pad bit of logical button i, or -1 for a broken map entry.
// Everything below reads and writes the pass input only: the live devices
// are the loop's and the viewer's.
std::int32_t ButtonBit(int i) {
    const std::int32_t bit = button_map.*kDefaultButtonKeys[i].button;
    return bit >= 0 && bit < 16 ? bit : -1;
}

std::uint16_t DownButtons() {
    std::uint16_t mask = 0;
    for (int i = 0; i < kReplayButtons; ++i) {
        const std::int32_t bit = ButtonBit(i);
        if (bit >= 0 && pad_hold[bit] > 0) mask |= static_cast<std::uint16_t>(1u << i);
    }
    return mask;
}

// ---- recording -------------------------------------------------------------

void BeginRecording() {
    Recording& r = g_recording;
    r.header = ReplayHeader{};
    r.header.practice = practice_start != PRACTICE_NONE;
    r.header.start =
        static_cast<std::uint8_t>(r.header.practice ? practice_start : GAME_START_STAGE);
    r.header.random = RandomCapture();
    r.header.seed = r.header.random.seed;
    r.header.random_draws = r.header.random.draws;
    r.header.data_digest = DataFilesDigest();
    r.header.carry = CaptureCarry();
    for (int i = 0; i < kReplayButtons; ++i) {
        const std::int32_t bit = ButtonBit(i);
        r.header.start_hold[i] = bit >= 0 ? pad_hold[bit] : 0;
    }
    r.run_count = 0;
    r.checkpoint_count = 0;
    r.overflow = false;
    r.keep = false;
    g_pass = 0;
    g_mode = MODE_RECORDING;
}

void RecordButtons() {
    Recording& r = g_recording;
    const std::uint16_t events = pass_input.events & kReplayEvents;
    const std::uint16_t buttons =
        static_cast<std::uint16_t>(DownButtons() | (events << kReplayButtons));
    if (r.run_count > 0 && r.runs[r.run_count - 1].buttons == buttons) {
        ++r.runs[r.run_count - 1].passes;
    } else if (r.run_count < REPLAY_RUNS_MAX) {
        r.runs[r.run_count++] = ReplayRun{buttons, 1};
    } else {
        r.overflow = true;
    }
    ++g_pass;
}

void AddCheckpoint() {
    Recording& r = g_recording;
    const std::uint32_t pass = g_pass - 1;
    if (r.checkpoint_count > 0 && r.checkpoints[r.checkpoint_count - 1].pass == pass) return;
    if (r.checkpoint_count == REPLAY_CHECKPOINTS_MAX) {
        r.overflow = true;
        return;
    }
    r.checkpoints[r.checkpoint_count++] = ReplayCheckpoint{pass, GameStateDigest()};
}

// The replay files go to the platform's writer thread (which retries and logs
// a write that fails). last.qrp is simply the last game written, by whichever
// copy of the game wrote last.
using ReplayBytes = std::shared_ptr<const std::string>;

void WriteReplay(const std::string& folder, int slot, const ReplayBytes& bytes) {
    QueueUserFileWrite(folder + kSlotNames[slot], bytes);
    NoteReplaySlotWritten(slot);
}

// best.qrp and the kept slots are decided as they are written, under the
// folder's lock, from what is on disk then: another copy of the game on the
// same folder may have kept a better best or filled a slot since start-up,
// and neither is ever written over.
void WriteBestReplay(const std::string& folder, const ReplayBytes& bytes, std::int32_t score) {
    QueueUserFileChosen(ReplayFolderLock(folder), bytes,
                        [folder, score] { return ChooseBestReplay(folder, score); });
}

// A kept game takes the first slot without a file; when all are taken it is
// not kept, and the log says so (the player removes one to make room).
void KeepInFreeSlot(const std::string& folder, const ReplayBytes& bytes) {
    QueueUserFileChosen(ReplayFolderLock(folder), bytes,
                        [folder] { return ChooseKeptSlot(folder); });
}

void SaveRecording() {
    Recording& r = g_recording;
    if (r.overflow) {
        WriteLog("the game was too long to keep as a replay\n");
        return;
    }
    // The one copy of the game's bytes, shared by every file it goes to.
    const ReplayBytes bytes = std::make_shared<const std::string>(
        EncodeReplay(r.header, r.runs, r.run_count, r.checkpoints, r.checkpoint_count));
    if (!g_saving.record_path.empty()) QueueUserFileWrite(g_saving.record_path, bytes);
    if (!g_saving.user_folder) return;
    const std::string folder = ReplayFolder();
    if (folder.empty()) return;
    // Scanned at start-up; a loop that skipped the start-up pass scans now.
    if (!ReplaySlotsScanned(folder)) ScanReplaySlots(folder);
    WriteReplay(folder, REPLAY_SLOT_LAST, bytes);
    if (!r.header.practice) WriteBestReplay(folder, bytes, r.header.score);
    if (r.keep) KeepInFreeSlot(folder, bytes);
}

void EndRecording() {
    Recording& r = g_recording;
    AddCheckpoint();
    r.header.passes = g_pass;
    r.header.date = static_cast<std::int64_t>(std::time(nullptr));
    r.header.score = player.score;
    r.header.rank = r.header.cleared ? ResultRank(ResultTotal()) : -1;
    if (r.header.rank >= kReplayRanks) r.header.rank = -1;
    g_mode = MODE_IDLE;
    SaveRecording();
}

// ---- playback ----------------------------------------------------------------

void BeginPlayback() {
    Playback& p = g_playback;
    const ReplayHeader& h = p.replay.header;
    // The reader checked the state (and bounded an old file's count of draws).
    if (h.version >= 3) {
        RandomRestore(h.random);
    } else {
        RandomRestart(h.seed, h.random_draws);
    }
    // The Reset rows are put back by the new-game pass itself.
    RestoreCarry(h.carry);
    practice_start = h.practice ? h.start : PRACTICE_NONE;
    play_maths = h.version >= kReplayVersionOwnMaths ? PLAY_MATHS_OWN : PLAY_MATHS_C_LIBRARY;
    p.run = 0;
    p.run_left = p.replay.runs[0].passes;
    p.checkpoint = 0;
    p.buttons = 0;
    g_pass = 0;
    g_verdict = ReplayVerdict{};
    g_verdict.total = static_cast<int>(p.replay.checkpoints.size());
    g_mode = MODE_PLAYING;
}

// Out of the replay, with everything it touched as it was before it was
// chosen: to the title, or back to the REPLAY list.
void LeavePlayback(bool to_list) {
    g_mode = MODE_IDLE;
    play_maths = PLAY_MATHS_OWN;
    const ViewerState& viewer = g_playback.viewer;
    RestoreCarry(viewer.carry);
    RestoreRandomSource();
    practice_start = viewer.practice_start;
    if (func_state == STATE_TITLE && !to_list) return;
    FreeSound(music_sound);
    FreeSnapshot();
    if (to_list) {
        ReopenReplayList();
    } else {
        RequestScene(Scene::Title);
    }
}

// The replay's input replaces the pass's whole: hold counts and events.
void FeedButtons() {
    Playback& p = g_playback;
    const std::uint16_t input = p.replay.runs[p.run].buttons;
    const std::uint16_t buttons = input & kReplayButtonMask;
    p.buttons = buttons;
    for (int i = 0; i < kReplayButtons; ++i) {
        if (g_pass == 0) {
            p.hold[i] = p.replay.header.start_hold[i];
        } else if ((buttons >> i) & 1) {
            if (p.hold[i] < INT32_MAX) ++p.hold[i];
        } else {
            p.hold[i] = 0;
        }
    }
    PassInput fed = {};
    fed.events = static_cast<std::uint16_t>((input & kReplayEventMask) >> kReplayButtons);
    // Two buttons on one pad bit share its counter, as they do in play.
    for (int i = 0; i < kReplayButtons; ++i) {
        const std::int32_t bit = ButtonBit(i);
        if (bit >= 0 && p.hold[i] > fed.hold[bit]) fed.hold[bit] = p.hold[i];
    }
    pass_input = fed;
    if (--p.run_left == 0 && p.run + 1 < p.replay.runs.size()) {
        ++p.run;
        p.run_left = p.replay.runs[p.run].passes;
    }
    ++g_pass;
}

// The replay ends with its game: the pass that leaves it (for the title or a
// new game) is its last, whatever the file holds after it, so a replay never
// drives the title's menus. A game that went to the title stays there, as
// the recorded player chose; any other end comes back to the REPLAY list.
void CheckPlaybackPass(bool game_left) {
    Playback& p = g_playback;
    const std::uint32_t pass = g_pass - 1;
    const auto& checkpoints = p.replay.checkpoints;
    if (p.checkpoint < checkpoints.size() && checkpoints[p.checkpoint].pass == pass) {
        const std::uint64_t found = GameStateDigest(p.digest);
        if (found != checkpoints[p.checkpoint].digest && !g_verdict.desync) {
            g_verdict.desync = true;
            g_verdict.first_bad = static_cast<int>(p.checkpoint);
            g_verdict.bad_pass = pass;
            g_verdict.expected = checkpoints[p.checkpoint].digest;
            g_verdict.found = found;
            WriteLog("replay out of step from checkpoint %d (pass %u)\n", g_verdict.first_bad,
                     pass);
        }
        ++g_verdict.checked;
        ++p.checkpoint;
    }
    const bool all_played = g_pass >= p.replay.header.passes;
    if (!all_played && !game_left) return;
    g_verdict.finished = all_played;
    if (!all_played) {
        g_verdict.cut = true;
        WriteLog("replay: its game ended at pass %u of %u; the rest of the file is not played\n",
                 g_pass, p.replay.header.passes);
    } else if (!g_verdict.desync) {
        WriteLog("replay matched at all %d checkpoints\n", g_verdict.checked);
    }
    LeavePlayback(!(game_left && func_state == STATE_TITLE));
}

// ---- data digest -------------------------------------------------------------

std::uint64_t DigestDataFile(std::uint64_t digest, const char* path) {
    digest = DigestBytes(digest, path, std::char_traits<char>::length(path) + 1);
    const int file = OpenDataFile(path);
    if (file == 0) return digest;
    for (int c = ReadDataByte(file); c >= 0; c = ReadDataByte(file)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        digest = DigestBytes(digest, &byte, 1);
    }
    CloseDataFile(file);
    return digest;
}

}  // namespace

void ConfigureReplaySaving(const ReplaySaving& saving) {
    g_saving = saving;
    ForgetReplaySlots();
}

void ScanReplayFolder() {
    if (g_saving.user_folder) ScanReplaySlots(ReplayFolder());
}

void ReplayGameBegins() {
    if (g_mode == MODE_ARMED) {
        BeginPlayback();
    } else if (g_mode != MODE_PLAYING) {
        BeginRecording();
    }
}

void ReplayPassInput() {
    if (g_mode == MODE_PLAYING) {
        FeedButtons();
    } else if (g_mode == MODE_RECORDING) {
        RecordButtons();
    }
}

void ReplayPassEnd(bool cleared, bool game_left) {
    if (g_mode == MODE_PLAYING) {
        CheckPlaybackPass(game_left);
        return;
    }
    if (g_mode != MODE_RECORDING) return;
    if (cleared) g_recording.header.cleared = true;
    if (game_left) {
        EndRecording();
    } else if (g_pass % REPLAY_CHECKPOINT_EVERY == 0) {
        AddCheckpoint();
    }
}

void ReplayLoopEnd() {
    if (g_mode == MODE_RECORDING) EndRecording();
    g_mode = MODE_IDLE;
    play_maths = PLAY_MATHS_OWN;
}

void StartReplay(const Replay& replay, ReplayOrigin origin) {
    if (g_mode == MODE_RECORDING) ReplayLoopEnd();
    g_playback.viewer = ViewerState{CaptureCarry(), practice_start};
    SaveRandomSource();
    g_playback.replay = replay;
    g_playback.origin = origin;
    g_playback.digest = replay.header.version >= 2 ? DigestCarry::With : DigestCarry::Without;
    g_mode = MODE_ARMED;
    RequestScene(Scene::NewGame);
    ResetReplayViewer();
}

void RestartReplay() {
    if (g_mode != MODE_PLAYING) return;
    FreeSnapshot();
    g_mode = MODE_ARMED;
    RequestScene(Scene::NewGame);
}

void StopReplay() {
    if (g_mode != MODE_PLAYING) return;
    g_verdict.stopped = true;
    WriteLog("replay stopped by the player at pass %u\n", g_pass);
    LeavePlayback(g_playback.origin == ReplayOrigin::List);
}

bool ReplayWatched() {
    return g_mode == MODE_PLAYING;
}

std::uint32_t ReplayPassesPlayed() {
    return g_mode == MODE_PLAYING ? g_pass : 0;
}

std::uint32_t ReplayLength() {
    return g_mode == MODE_PLAYING ? g_playback.replay.header.passes : 0;
}

std::uint16_t ReplayButtonsDown() {
    return g_mode == MODE_PLAYING ? g_playback.buttons : 0;
}

bool KeepCurrentRecording() {
    if (!RecordingCanBeKept()) return false;
    g_recording.keep = true;
    return true;
}

bool RecordingCanBeKept() {
    return g_mode == MODE_RECORDING && g_saving.user_folder;
}
bool RecordingKept() {
    return g_mode == MODE_RECORDING && g_recording.keep;
}

const char* ReplaySlotName(int slot) {
    return slot >= 0 && slot < REPLAY_SLOTS ? kSlotNames[slot] : "";
}

bool ReplayPlaying() {
    return g_mode == MODE_ARMED || g_mode == MODE_PLAYING;
}

const ReplayVerdict& LastReplayVerdict() {
    return g_verdict;
}

std::uint64_t DataFilesDigest() {
    static const std::uint64_t digest =
        DigestDataFile(DigestDataFile(kDigestStart, SCHEDULE_PATH), STORY_FILE);
    return digest;
}

std::string ReplayFolder() {
    const std::string data = UserDirPath(UserDir::Data);
    return data.empty() ? std::string() : data + "replays/";
}
