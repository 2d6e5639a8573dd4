#include "replay/replay_list.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "assets/catalogue.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "core/scene.h"
#include "input/bindings.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "platform/platform.h"
#include "platform/user_files.h"
#include "profile/high_scores.h"
#include "replay/replay.h"
#include "ui/list_menu.h"
#include "ui/name_entry.h"
#include "ui/scores_page.h"
#include "ui/screen_text.h"

int replay_cursor;
bool replay_scores_shown;

namespace {

constexpr int LINE_SIZE = 160;
constexpr int KEEP_TEXT_X = 432;  // the keep prompt, in the panel under GRAZE, clear of the results
constexpr int KEEP_TEXT_Y = 236;
constexpr char kRankLetters[kReplayRanks + 1] = "SABCDE";

// The columns of a slot's line, as window x: the name (or the slot's own
// name while it has none), the date, the score (right-aligned), the rank
// ("-": not cleared) and what was played. The widest line there can be (a
// name of eight Ws, the largest score, a practice phase) ends before the
// panel's edge in both languages (tests/replay_list_test.cpp measures it).
constexpr int COLUMN_NAME_X = SCREEN_TEXT_X;
constexpr int COLUMN_DATE_X = 194;
constexpr int COLUMN_SCORE_RIGHT = 420;
constexpr int COLUMN_RANK_X = 430;
constexpr int COLUMN_KIND_X = 450;
// Naming a kept replay: the prompt and the name's boxes under the list.
constexpr int WATCHING_KEYS_X = 140;  // the viewer's keys, on the heading's line
constexpr int WATCHING_KEYS_Y = 58;
constexpr int NAMING_Y = 380;
constexpr int NAMING_BOXES_X = 240;
constexpr int NAMING_HINT_Y = 414;

enum SlotState { SLOT_EMPTY, SLOT_READY, SLOT_BAD };

// What the list shows of a slot, made when the menu opens.
struct SlotLine {
    SlotState state;
    char name[16];  // the replay's name, else the slot's
    char date[64];  // or why the slot cannot be watched
    char score[16];
    char rank[4];
    char kind[48];
    ReplayHeader header;  // when SLOT_READY
};
SlotLine g_slots[REPLAY_SLOTS];
bool g_score_has_replay[HIGH_SCORE_COUNT];
// Up to two lines about the last choice: a damaged file, or other data files.
char g_message[2][LINE_SIZE];
bool g_confirm_other_data;  // the chosen replay was made with other data: a second press plays it
bool g_keep_cursor;         // the list opens on the line it was left on
int g_naming = -1;          // the kept slot whose name is being typed, or -1

// The slot's name without ".qrp".
std::string ShortName(int slot) {
    const std::string name = ReplaySlotName(slot);
    return name.substr(0, name.size() - 4);
}

void SetMessage(const char* first, const char* second) {
    std::snprintf(g_message[0], sizeof g_message[0], "%s", first);
    std::snprintf(g_message[1], sizeof g_message[1], "%s", second);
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

// What was played, in the language in force: nothing for a whole game.
const char* KindOf(const ReplayHeader& h) {
    static constexpr const char* kEnglish[kGameStartCount] = {
        "practice",         "practice boss 1",  "practice boss 2",
        "practice phase 1", "practice phase 2", "practice phase 3",
        "practice phase 4", "practice phase 5", "practice phase 6"};
    static constexpr const char* kJapanese[kGameStartCount] = {
        "練習 ステージ",  "練習 ボス1回目", "練習 ボス2回目", "練習 フェーズ1", "練習 フェーズ2",
        "練習 フェーズ3", "練習 フェーズ4", "練習 フェーズ5", "練習 フェーズ6"};
    if (!h.practice) return "";
    return InLanguage(kJapanese[h.start], kEnglish[h.start]);
}

void DescribeSlot(int slot) {
    SlotLine& line = g_slots[slot];
    line = SlotLine{};
    std::snprintf(line.name, sizeof line.name, "%s", ShortName(slot).c_str());
    Replay replay;
    std::string error;
    if (!ReadSlot(slot, &replay, &error)) {
        line.state = error.empty() ? SLOT_EMPTY : SLOT_BAD;
        // The reason is in Log.txt: a line of the list cannot hold it.
        std::snprintf(line.date, sizeof line.date, "%s",
                      error.empty() ? "-"
                                    : InLanguage("読めないファイル（Log.txt に理由）",
                                                 "damaged (see Log.txt)"));
        return;
    }
    const ReplayHeader& h = replay.header;
    line.header = h;
    if (h.name[0] != '\0') std::snprintf(line.name, sizeof line.name, "%s", h.name);
    std::snprintf(line.date, sizeof line.date, "?");
    const std::time_t when = static_cast<std::time_t>(h.date);
    std::tm local{};
    if (localtime_r(&when, &local)) {
        std::strftime(line.date, sizeof line.date, "%Y-%m-%d %H:%M", &local);
    }
    std::snprintf(line.score, sizeof line.score, "%d", h.score);
    line.rank[0] = h.cleared && h.rank >= 0 ? kRankLetters[h.rank] : '-';
    std::snprintf(line.kind, sizeof line.kind, "%s", KindOf(h));
    line.state = SLOT_READY;
}

void DrawSlotLine(int slot) {
    const SlotLine& line = g_slots[slot];
    const ScreenCell cells[] = {{COLUMN_NAME_X, false, line.name},
                                {COLUMN_DATE_X, false, line.date},
                                {COLUMN_SCORE_RIGHT, true, line.score},
                                {COLUMN_RANK_X, false, line.rank},
                                {COLUMN_KIND_X, false, line.kind}};
    DrawScreenCells(slot, slot == replay_cursor, cells, sizeof cells / sizeof cells[0]);
}

// The column headings, between the heading and the first line.
void DrawColumnHeadings() {
    const int y = SCREEN_FIRST_LINE_Y - SCREEN_LINE_HEIGHT;
    const int score_heading_w = InEnglish() ? 50 : 32;
    DrawScreenText(COLUMN_NAME_X, y, SCREEN_TEXT_NOTE, InLanguage("名前", "NAME"));
    DrawScreenText(COLUMN_DATE_X, y, SCREEN_TEXT_NOTE, InLanguage("日時", "DATE"));
    DrawScreenText(COLUMN_SCORE_RIGHT - score_heading_w, y, SCREEN_TEXT_NOTE,
                   InLanguage("得点", "SCORE"));
    DrawScreenText(COLUMN_RANK_X - 4, y, SCREEN_TEXT_NOTE, InLanguage("評価", "RANK"));
    DrawScreenText(COLUMN_KIND_X + 28, y, SCREEN_TEXT_NOTE, InLanguage("内容", "GAME"));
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
        DescribeSlot(replay_cursor);
        SetMessage("", error.empty() ? InLanguage("このリプレイはもうありません。", "It is gone.")
                                     : InLanguage("このリプレイは読めません（Log.txt に理由）。",
                                                  "It cannot be read (see Log.txt)."));
        return;
    }
    if (replay.header.data_digest != DataFilesDigest() && !g_confirm_other_data) {
        g_confirm_other_data = true;
        SetMessage(InLanguage("別の敵の配置か台本で作られたリプレイです。",
                              "Made with another enemy schedule or story:"),
                   InLanguage("同じには進まないかもしれません。もう一度押すと再生します。",
                              "it may not play the same. Press again to watch."));
        WriteLog("replay %s was made with other data files\n", ReplaySlotName(replay_cursor));
        return;
    }
    se_request[SE_DECIDE] = 1;
    StartReplay(replay, ReplayOrigin::List);
}

bool Nameable(int slot) {
    return slot >= REPLAY_SLOT_KEPT_FIRST && slot < REPLAY_SLOTS &&
           g_slots[slot].state == SLOT_READY;
}

void BeginNaming() {
    if (!Nameable(replay_cursor)) {
        SetMessage("", InLanguage("名前を付けられるのは保存したリプレイ（save01-save10）だけです。",
                                  "Only kept replays (save01-save10) take a name."));
        return;
    }
    g_naming = replay_cursor;
    SetMessage("", "");
    BeginNameEntry(g_slots[g_naming].header.name);
    StartTextInput();
    se_request[SE_DECIDE] = 1;
}

void EndNaming() {
    g_naming = -1;
    StopTextInput();
}

// The name typed goes into the slot's file, which is written again whole
// (as version 6); an empty name takes the name away.
void NameSlot(const char* typed) {
    const int slot = g_naming;
    EndNaming();
    char name[kReplayNameMax + 1] = "";
    const char* from = typed;
    while (*from == ' ') ++from;
    std::snprintf(name, sizeof name, "%s", from);
    for (std::size_t n = std::strlen(name); n > 0 && name[n - 1] == ' '; --n) name[n - 1] = '\0';
    Replay replay;
    std::string error;
    if (!ReadSlot(slot, &replay, &error)) {
        DescribeSlot(slot);
        SetMessage("", InLanguage("このリプレイはもうありません。", "It is gone."));
        return;
    }
    std::snprintf(replay.header.name, sizeof replay.header.name, "%s", name);
    QueueUserFileWrite(ReplayFolder() + ReplaySlotName(slot),
                       EncodeReplay(replay.header, replay.runs.data(), replay.runs.size(),
                                    replay.checkpoints.data(), replay.checkpoints.size()));
    g_slots[slot].header = replay.header;
    std::snprintf(g_slots[slot].name, sizeof g_slots[slot].name, "%s",
                  name[0] != '\0' ? name : ShortName(slot).c_str());
    se_request[SE_DECIDE] = 1;
}

// One frame of typing a kept replay's name: Enter (or the pad's shot
// button) keeps it, Escape leaves the name as it was.
void NamingFrame() {
    // The slot's file name without ".qrp", with nothing allocated.
    const char* file = ReplaySlotName(g_naming);
    const int stem = static_cast<int>(std::strlen(file)) - 4;
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, InLanguage("%.*s の名前：", "Name for %.*s:"), stem, file);
    DrawScreenText(SCREEN_TEXT_X, NAMING_Y, SCREEN_TEXT_HEADING, prompt);
    DrawNameEntry(NAMING_BOXES_X, NAMING_Y);
    DrawScreenText(SCREEN_TEXT_X, NAMING_HINT_Y, SCREEN_TEXT_NOTE,
                   InLanguage("Enter: 決定   Backspace: 消す   Esc: やめる（名前はそのまま）",
                              "Enter: done   Backspace: delete   Esc: leave it as it was"));
    if (KeyPressed(KEY_ESCAPE)) {
        EndNaming();
        se_request[SE_CURSOR] = 1;
        return;
    }
    if (NameEntryInput()) NameSlot(name_entry.text);
}

}  // namespace

void OpenReplayMenu() {
    const bool back_from_replay = g_keep_cursor;
    if (!g_keep_cursor || replay_cursor < 0 || replay_cursor >= REPLAY_SLOTS) replay_cursor = 0;
    g_keep_cursor = false;
    SetMessage("", "");
    if (g_naming >= 0) EndNaming();
    // A replay that stopped following its file says so where it ends.
    const ReplayVerdict& verdict = LastReplayVerdict();
    if (back_from_replay && verdict.desync) {
        char line[LINE_SIZE];
        std::snprintf(line, sizeof line,
                      InLanguage("パス %u から記録どおりに進まなくなりました。",
                                 "Out of step from pass %u: it did not play as it was played."),
                      verdict.bad_pass);
        SetMessage("", line);
    }
    g_confirm_other_data = false;
    replay_scores_shown = false;
    for (int slot = 0; slot < REPLAY_SLOTS; ++slot) DescribeSlot(slot);
    RefreshHighScores();
    MatchScoresToReplays();
}

const char* ReplayLineName(int slot) {
    return slot >= 0 && slot < REPLAY_SLOTS ? g_slots[slot].name : "";
}

bool ReplayNamingOpen() {
    return g_naming >= 0;
}

bool KeptScoreHasReplay(int index) {
    return index >= 0 && index < high_score_count && g_score_has_replay[index];
}

void ReopenReplayList() {
    g_keep_cursor = true;
    RequestScene(Scene::ReplayList);
}

// The viewer's keys, the player's own, beside the heading: a replay being
// watched has no room for them.
void DrawWatchingKeys() {
    char line[128];
    std::snprintf(line, sizeof line,
                  InLanguage("再生中 %s/%s 速さ %s/%s 飛ばす %s 停止 %s コマ送り",
                             "Watching: %s/%s speed  %s/%s skip  %s pause  %s step"),
                  BoundKeyName(BIND_LEFT), BoundKeyName(BIND_RIGHT), BoundKeyName(BIND_UP),
                  BoundKeyName(BIND_DOWN), BoundKeyName(BIND_BOMB), BoundKeyName(BIND_SHOT));
    DrawScreenText(WATCHING_KEYS_X, WATCHING_KEYS_Y, SCREEN_TEXT_NOTE, line);
}

void ReplayMenu() {
    DrawImage(0, 0, PictureInLanguage(img_title), false);
    if (g_naming < 0 && (MenuPressed(button_map.left) || MenuPressed(button_map.right))) {
        replay_scores_shown = !replay_scores_shown;
        se_request[SE_CURSOR] = 1;
    }
    if (replay_scores_shown) {
        DrawScoresPage(g_score_has_replay);
        if (MenuPressed(button_map.bomb)) {
            se_request[SE_CURSOR] = 1;
            RequestScene(Scene::Title);
        }
        return;
    }
    DrawScreenPanel(InLanguage("リプレイ", "REPLAY"), "");
    DrawWatchingKeys();
    DrawColumnHeadings();
    if (g_naming < 0) {
        const int before = replay_cursor;
        MoveMenuCursor(&replay_cursor, REPLAY_SLOTS, MenuLook::Lines);
        if (replay_cursor != before) {
            SetMessage("", "");
            g_confirm_other_data = false;
        }
    }
    for (int slot = 0; slot < REPLAY_SLOTS; ++slot) DrawSlotLine(slot);
    if (g_naming >= 0) {
        NamingFrame();
        return;
    }
    for (int row = 0; row < 2; ++row) {
        if (g_message[row][0] != '\0') DrawScreenWarning(1 - row, g_message[row]);
    }
    char more[96];
    std::snprintf(more, sizeof more,
                  InLanguage("%s/%s: 得点表   %s: 名前を付ける", "%s/%s: scores   %s: name"),
                  BoundKeyName(BIND_LEFT), BoundKeyName(BIND_RIGHT), BoundKeyName(BIND_SLOW));
    DrawScreenHint(InLanguage("見る", "watch"), InLanguage("戻る", "back"), more);
    if (MenuPressed(button_map.bomb)) {
        se_request[SE_CURSOR] = 1;
        RequestScene(Scene::Title);
        return;
    }
    if (MenuPressed(button_map.slow)) {
        BeginNaming();
        return;
    }
    if (MenuPressed(button_map.shot)) Choose();
}

void KeepReplayPrompt() {
    if (!RecordingCanBeKept()) return;
    if (!RecordingKept() && MenuPressed(button_map.spare2) && KeepCurrentRecording()) {
        se_request[SE_DECIDE] = 1;
    }
    DrawScreenText(KEEP_TEXT_X, KEEP_TEXT_Y, 0xc8dcff,
                   RecordingKept()
                       ? InLanguage("保存しました（リプレイ）", "Kept: see REPLAY.")
                       : InLanguage("Ctrl: このリプレイを保存", "Ctrl: keep this replay"));
}
