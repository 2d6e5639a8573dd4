#include "replay/replay_list.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "core/scene.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/user_files.h"
#include "profile/high_scores.h"
#include "replay/replay.h"
#include "ui/list_menu.h"
#include "ui/scores_page.h"

int replay_cursor;
bool replay_scores_shown;

namespace {

constexpr int LINE_SIZE = 160;
constexpr int KEEP_TEXT_X = 432;  // the keep prompt, in the panel under GRAZE, clear of the results
constexpr int KEEP_TEXT_Y = 236;
constexpr char kRankLetters[kReplayRanks + 1] = "SABCDE";

enum SlotState { SLOT_EMPTY, SLOT_READY, SLOT_BAD };

// What the list shows of a slot, made when the menu opens.
struct SlotLine {
    SlotState state;
    char text[LINE_SIZE];
    ReplayHeader header;  // when SLOT_READY
};
SlotLine g_slots[REPLAY_SLOTS];
bool g_score_has_replay[HIGH_SCORE_COUNT];
// A line about the last choice: a damaged file, or other data files.
char g_message[LINE_SIZE];
bool g_confirm_other_data;  // the chosen replay was made with other data: a second press plays it
bool g_keep_cursor;         // the list opens on the line it was left on

// The slot's name without ".qrp".
std::string ShortName(int slot) {
    const std::string name = ReplaySlotName(slot);
    return name.substr(0, name.size() - 4);
}

// Reads and checks one slot. A file that cannot be used is logged and moved
// aside, and `error` says why.
bool ReadSlot(int slot, Replay* replay, std::string* error) {
    const std::string folder = ReplayFolder();
    if (folder.empty()) {
        *error = "no data folder";
        return false;
    }
    const std::string path = folder + ReplaySlotName(slot);
    std::string bytes;
    const ReadResult read = ReadUserFile(path, kReplayMaxBytes, &bytes);
    if (read == READ_MISSING) {
        *error = "";
        return false;
    }
    if (read == READ_OK && DecodeReplay(bytes.data(), bytes.size(), replay, error)) return true;
    if (read != READ_OK)
        *error = read == READ_TOO_BIG ? "the file is too large" : "unreadable file";
    WriteLog("replay %s: %s\n", path.c_str(), error->c_str());
    SetAsideBadFile(path, error->c_str());
    return false;
}

void DescribeSlot(int slot) {
    SlotLine& line = g_slots[slot];
    Replay replay;
    std::string error;
    if (!ReadSlot(slot, &replay, &error)) {
        line.state = error.empty() ? SLOT_EMPTY : SLOT_BAD;
        std::snprintf(line.text, sizeof line.text, "%-7s %s", ShortName(slot).c_str(),
                      error.empty() ? "-" : error.c_str());
        return;
    }
    const ReplayHeader& h = replay.header;
    line.header = h;
    char date[32] = "?";
    const std::time_t when = static_cast<std::time_t>(h.date);
    std::tm local{};
    if (localtime_r(&when, &local)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    static constexpr const char* kStartNames[kGameStartCount] = {"",
                                                                 " practice/boss 1",
                                                                 " practice/boss 2",
                                                                 " practice/phase 1",
                                                                 " practice/phase 2",
                                                                 " practice/phase 3",
                                                                 " practice/phase 4",
                                                                 " practice/phase 5",
                                                                 " practice/phase 6"};
    std::snprintf(
        line.text, sizeof line.text, "%-7s %s  %9d  rank %c  %s%s%s", ShortName(slot).c_str(), date,
        h.score, h.rank >= 0 ? kRankLetters[h.rank] : '-', h.cleared ? "cleared" : "not cleared",
        h.practice && h.start == GAME_START_STAGE ? " practice" : "", kStartNames[h.start]);
    line.state = SLOT_READY;
}

// A kept result and a replay are one game when the replay is of a whole game
// (not practice) and both have the same score, rank and clear, and the
// replay ended on the result's day (local time). The table keeps no more
// than that, so two games alike in all of it on one day cannot be told
// apart: each replay marks one result, the first alike.
bool SameGame(const HighScore& e, const ReplayHeader& h) {
    if (h.practice || h.start != GAME_START_STAGE || h.score != e.score) return false;
    if ((h.cleared ? 1 : 0) != e.cleared) return false;
    if ((h.rank >= 0 && h.rank < kReplayRanks ? kRankLetters[h.rank] : '-') != e.rank) return false;
    char day[16] = "";
    const std::time_t when = static_cast<std::time_t>(h.date);
    std::tm local{};
    if (!localtime_r(&when, &local) || std::strftime(day, sizeof day, "%Y-%m-%d", &local) != 10) {
        return false;
    }
    return std::string(day) == e.date;
}

void MatchScoresToReplays() {
    bool used[REPLAY_SLOTS] = {};
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
        g_score_has_replay[i] = false;
        for (int slot = 0; i < high_score_count && slot < REPLAY_SLOTS; ++slot) {
            if (used[slot] || g_slots[slot].state != SLOT_READY ||
                !SameGame(high_scores[i], g_slots[slot].header)) {
                continue;
            }
            used[slot] = true;
            g_score_has_replay[i] = true;
            break;
        }
    }
}

void Choose() {
    if (g_slots[replay_cursor].state != SLOT_READY) return;
    Replay replay;
    std::string error;
    if (!ReadSlot(replay_cursor, &replay, &error)) {
        // Changed or removed since the list was made.
        g_slots[replay_cursor].state = error.empty() ? SLOT_EMPTY : SLOT_BAD;
        std::snprintf(g_message, sizeof g_message, "%s", error.empty() ? "gone" : error.c_str());
        return;
    }
    if (replay.header.data_digest != DataFilesDigest() && !g_confirm_other_data) {
        g_confirm_other_data = true;
        std::snprintf(g_message, sizeof g_message,
                      "Made with another enemy schedule or story: it may not play the same. "
                      "Z again to watch.");
        WriteLog("replay %s was made with other data files\n", ReplaySlotName(replay_cursor));
        return;
    }
    se_request[SE_DECIDE] = 1;
    StartReplay(replay);
}

}  // namespace

void OpenReplayMenu() {
    const bool back_from_replay = g_keep_cursor;
    if (!g_keep_cursor || replay_cursor < 0 || replay_cursor >= REPLAY_SLOTS) replay_cursor = 0;
    g_keep_cursor = false;
    g_message[0] = '\0';
    // A replay that stopped following its file says so where it ends.
    const ReplayVerdict& verdict = LastReplayVerdict();
    if (back_from_replay && verdict.desync) {
        std::snprintf(g_message, sizeof g_message,
                      "Out of step from pass %u: it did not play as it was played.",
                      verdict.bad_pass);
    }
    g_confirm_other_data = false;
    replay_scores_shown = false;
    for (int slot = 0; slot < REPLAY_SLOTS; ++slot) DescribeSlot(slot);
    RefreshHighScores();
    MatchScoresToReplays();
}

bool KeptScoreHasReplay(int index) {
    return index >= 0 && index < high_score_count && g_score_has_replay[index];
}

void ReopenReplayList() {
    g_keep_cursor = true;
    RequestScene(Scene::ReplayList);
}

void ReplayMenu() {
    DrawImage(0, 0, PictureInLanguage(img_title), false);
    if (MenuPressed(button_map.left) || MenuPressed(button_map.right)) {
        replay_scores_shown = !replay_scores_shown;
        se_request[SE_CURSOR] = 1;
    }
    if (replay_scores_shown) {
        DrawScoresPage(g_score_has_replay);
        DrawBackHint("back");
        if (MenuPressed(button_map.bomb)) {
            se_request[SE_CURSOR] = 1;
            RequestScene(Scene::Title);
        }
        return;
    }
    DrawMenuPanel("REPLAY", "Left/Right: scores. Watching: arrows speed/jump, X pause, Z step.");
    const int before = replay_cursor;
    MoveMenuCursor(&replay_cursor, REPLAY_SLOTS, MenuLook::Lines);
    if (replay_cursor != before) {
        g_message[0] = '\0';
        g_confirm_other_data = false;
    }
    for (int slot = 0; slot < REPLAY_SLOTS; ++slot) {
        DrawMenuLine(slot, slot == replay_cursor, g_slots[slot].text);
    }
    if (g_message[0] != '\0') DrawMenuWarning(0, g_message);
    DrawChooseBackHint("watch", "back");
    if (MenuPressed(button_map.bomb)) {
        se_request[SE_CURSOR] = 1;
        RequestScene(Scene::Title);
        return;
    }
    if (MenuPressed(button_map.shot)) Choose();
}

void KeepReplayPrompt() {
    if (!RecordingCanBeKept()) return;
    if (!RecordingKept() && MenuPressed(button_map.spare2) && KeepCurrentRecording()) {
        se_request[SE_DECIDE] = 1;
    }
    PutText(KEEP_TEXT_X, KEEP_TEXT_Y,
            RecordingKept() ? "Kept: see REPLAY." : "Ctrl: keep this replay",
            MakeColor(200, 220, 255));
}
