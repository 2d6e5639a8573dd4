#include "sitting_player.h"

#include "core/game_state.h"
#include "core/scene.h"
#include "profile/high_scores.h"
#include "replay/replay.h"
#include "replay/replay_list.h"
#include "ui/menus.h"
#include "ui/music_room.h"
#include "ui/options_menu.h"
#include "ui/practice_menu.h"

namespace {

constexpr struct {
    const char* name;
    SittingKind kind;
} kKindNames[] = {
    {"focus", SITTING_FOCUS},     {"retry-after-name", SITTING_RETRY_AFTER_NAME},
    {"retry", SITTING_RETRY},     {"close", SITTING_CLOSE},
    {"typing", SITTING_TYPING},   {"viewer", SITTING_VIEWER},
    {"options", SITTING_OPTIONS}, {"pause", SITTING_PAUSE},
};

constexpr int kPracticeLines = 9;  // the stage, the boss's two appearances, its six phases

// OPTION rows a player may turn without losing a button or the screen: the
// button rows wait for a key, and the screen and frame-sync rows only matter
// in a window.
constexpr int kSafeOptionRows[] = {
    OPTION_MUSIC_VOLUME, OPTION_EFFECT_VOLUME, OPTION_SCALING,
    OPTION_FOCUS_PAUSE,  OPTION_SHIP_ON_TOP,   OPTION_BACKGROUND,
    OPTION_EFFECTS,      OPTION_COUNTERS,      OPTION_LANGUAGE,
};

// What the name page is typed with: characters of the name in either case,
// and one it leaves out. Z and X are letters there like any other.
constexpr char kTypedChars[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-!?*_[";
// Backspace, the pad's bomb button (X: delete) and the letter steppers.
constexpr const char* kNameEdits[] = {"BACKSPACE", "PAD6", "UP", "DOWN", "LEFT", "RIGHT"};

template <typename T, int N>
constexpr int Count(const T (&)[N]) {
    return N;
}

// Picks an index by weight.
int Pick(SittingRandom& random, std::initializer_list<int> weights) {
    int total = 0;
    for (int w : weights) total += w;
    int roll = random.Below(total);
    int index = 0;
    for (int w : weights) {
        if (roll < w) return index;
        roll -= w;
        ++index;
    }
    return 0;
}

}  // namespace

unsigned SittingKindFromName(const std::string& name) {
    for (const auto& k : kKindNames) {
        if (name == k.name) return k.kind;
    }
    return 0;
}

std::string SittingKindNames() {
    std::string names;
    for (const auto& k : kKindNames) names += (names.empty() ? "" : ",") + std::string(k.name);
    return names;
}

std::uint64_t SittingRandom::Next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SittingRandom::Below(int n) {
    return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

int SittingRandom::Range(int low, int high) {
    return low + Below(high - low + 1);
}

bool SittingRandom::Chance(int percent) {
    return Below(100) < percent;
}

SittingPlayer::SittingPlayer(std::uint64_t seed, int budget, unsigned kinds)
    : random_(seed), budget_(budget), kinds_(kinds) {}

bool SittingPlayer::RetryAllowed() const {
    if (!Allowed(SITTING_RETRY)) return false;
    return Allowed(SITTING_RETRY_AFTER_NAME) || !RunAsksForName();
}

void SittingPlayer::Hold(const std::string& words, int passes) {
    if (passes > 0) queue_.push_back({words, passes});
}

void SittingPlayer::Tap(const char* key, int gap_low, int gap_high) {
    Hold(key, 1);
    Wait(random_.Range(gap_low, gap_high));
}

void SittingPlayer::MoveTo(int cursor, int target, const char* choose) {
    if (cursor < target) {
        Tap("DOWN");
    } else if (cursor > target) {
        Tap("UP");
    } else {
        Tap(choose, 8, 30);
    }
}

std::string SittingPlayer::Choose(int pass) {
    if (pass >= 2 * budget_ || (close_at_ >= 0 && pass >= close_at_)) return "CLOSE";
    if (!ending_ && pass >= budget_) {
        ending_ = true;
        // Some sittings end with the window's close button, wherever they are.
        if (Allowed(SITTING_CLOSE) && random_.Chance(30)) close_at_ = pass + random_.Below(3000);
    }
    const int key = static_cast<int>(CurrentScene()) * 2 + (ReplayWatched() ? 1 : 0);
    if (key != scene_key_) {
        scene_key_ = key;
        queue_.clear();
        Enter();
    }
    if (queue_.empty()) Plan(pass);
    std::string words;
    if (!queue_.empty()) {
        Step& step = queue_.front();
        words = step.words;
        if (--step.passes <= 0) queue_.pop_front();
    }
    // Now and then the player looks at another window, whatever the game shows.
    if (Allowed(SITTING_FOCUS) && pass >= unfocused_until_ && random_.Below(4000) == 0) {
        unfocused_until_ = pass + random_.Range(1, 300);
    }
    if (pass < unfocused_until_) words += words.empty() ? "UNFOCUSED" : " UNFOCUSED";
    return words;
}

void SittingPlayer::Enter() {
    target_ = -1;
    attempts_ = 0;
}

void SittingPlayer::Plan(int pass) {
    if (ReplayWatched()) return PlanWatching(pass);
    if (ReplayPlaying()) return Wait(1);  // armed: its game begins next
    switch (CurrentScene()) {
        case Scene::Title:
            return PlanTitle();
        case Scene::PracticeList:
            return PlanPracticeList();
        case Scene::ReplayList:
            return PlanReplayList();
        case Scene::Option:
            return PlanOption();
        case Scene::MusicRoom:
            return PlanMusicRoom();
        case Scene::Story:
            // The built-in player reads the dialogue; sometimes it is skipped.
            if (random_.Chance(20)) return Hold("X", random_.Range(10, 60));
            return Hold("AUTO", random_.Range(20, 200));
        case Scene::Play:
            return PlanPlay(pass);
        case Scene::Pause:
            return PlanPause();
        case Scene::GameOver:
            return PlanGameOver();
        case Scene::Clear:
            return PlanClear();
        case Scene::ScoreName:
            return PlanScoreName();
        default:
            return Wait(1);
    }
}

void SittingPlayer::PlanTitle() {
    if (target_ < 0) {
        if (ending_) {
            target_ = TITLE_ITEM_QUIT;
            if (Allowed(SITTING_CLOSE) && random_.Chance(30)) return Hold("CLOSE", 1);
        } else {
            constexpr int kItems[] = {TITLE_ITEM_START, TITLE_ITEM_PRACTICE, TITLE_ITEM_REPLAY,
                                      TITLE_ITEM_OPTION, TITLE_ITEM_MUSIC_ROOM};
            target_ = kItems[Pick(random_, {4, 3, 5, Allowed(SITTING_OPTIONS) ? 1 : 0, 1})];
        }
    }
    MoveTo(title_cursor, target_);
}

void SittingPlayer::PlanPracticeList() {
    if (target_ < 0) target_ = random_.Chance(10) ? -2 : random_.Below(kPracticeLines);
    if (ending_ || target_ == -2 || ++attempts_ > 40) return Tap("X", 10, 30);
    MoveTo(practice_cursor, target_);
}

void SittingPlayer::PlanReplayList() {
    ++attempts_;
    if (replay_scores_shown) {
        // The SCORES page, read a while and turned back.
        Wait(random_.Range(20, 200));
        return Tap(random_.Chance(50) ? "LEFT" : "RIGHT", 5, 20);
    }
    if (ending_ || attempts_ > 4 || random_.Chance(10)) return Tap("X", 10, 30);
    // The first lines (last, best, the first kept slot) hold replays most often.
    const int moves = random_.Chance(50) ? 0 : random_.Range(1, 3);
    for (int m = moves; m > 0; --m) Tap(random_.Chance(70) ? "DOWN" : "UP");
    if (random_.Chance(30)) return Tap(random_.Chance(50) ? "LEFT" : "RIGHT", 5, 20);
    Tap("Z", 20, 40);
}

void SittingPlayer::PlanOption() {
    if (target_ == -1) attempts_ = random_.Range(1, 4);  // rows to change this visit
    if (ending_ || attempts_ <= 0) return Tap(random_.Chance(50) ? "X" : "ESC", 10, 30);
    if (target_ < 0) target_ = kSafeOptionRows[random_.Below(Count(kSafeOptionRows))];
    if (options_cursor != target_) return MoveTo(options_cursor, target_);
    for (int turns = random_.Range(1, 3); turns > 0; --turns) {
        Tap(random_.Chance(50) ? "LEFT" : "RIGHT", 2, 10);
    }
    --attempts_;
    target_ = -3;  // the next row is chosen on the next plan
}

void SittingPlayer::PlanMusicRoom() {
    if (ending_ || attempts_ > 0) return Tap("X", 10, 30);
    ++attempts_;
    for (int tracks = random_.Range(1, 2); tracks > 0; --tracks) {
        for (int moves = random_.Below(3); moves > 0; --moves) Tap("DOWN");
        Tap("Z", 30, 400);
    }
}

void SittingPlayer::PlanPlay(int pass) {
    if (ending_) {
        if (Allowed(SITTING_PAUSE) && random_.Chance(50)) return Tap("ESC", 1, 1);
        return Hold("AUTO", random_.Range(100, 600));
    }
    switch (
        Pick(random_, {12, Allowed(SITTING_PAUSE) ? 2 : 0, Allowed(SITTING_FOCUS) ? 2 : 0, 3, 1})) {
        case 0:  // the built-in player for a stretch
            return Hold("AUTO", random_.Range(200, 2500));
        case 1:  // the pause button
            Hold("AUTO", random_.Range(0, 30));
            return Tap("ESC", 1, 1);
        case 2:  // another window for a while
            unfocused_until_ = pass + random_.Range(1, 240);
            return Hold("AUTO", 30);
        case 3:  // the ship left standing: ships are lost, often every one
            return Wait(random_.Chance(50) ? random_.Range(60, 500) : random_.Range(800, 2000));
        default:  // shooting without moving
            return Hold("Z", random_.Range(60, 300));
    }
}

void SittingPlayer::PlanPause() {
    if (pause_slide >= 1) return Wait(1);
    if (target_ < 0) {
        const int choice = ending_ ? 3 : Pick(random_, {3, 2, RetryAllowed() ? 1 : 0, 1});
        if (choice == 0) return Hold("X", random_.Range(1, 4));  // bomb leaves the pause
        constexpr int kItems[] = {0, PAUSE_ITEM_RESUME, PAUSE_ITEM_RETRY, PAUSE_ITEM_TITLE};
        target_ = kItems[choice];
        Wait(random_.Range(0, 60));
    }
    MoveTo(pause_cursor, target_);
}

void SittingPlayer::PlanGameOver() {
    if (over_timer <= GAME_OVER_MENU_AFTER) return Wait(1);
    if (target_ < 0) {
        constexpr int kItems[] = {PAUSE_ITEM_RESUME, PAUSE_ITEM_RETRY, PAUSE_ITEM_TITLE};
        target_ =
            ending_ ? PAUSE_ITEM_TITLE : kItems[Pick(random_, {5, RetryAllowed() ? 3 : 0, 1})];
        Wait(random_.Range(0, 60));
        if (random_.Chance(40)) Tap("LCTRL", 5, 20);  // the lost game kept in a slot
    }
    MoveTo(over_cursor, target_);
}

void SittingPlayer::PlanClear() {
    if (attempts_++ == 0) {
        Wait(random_.Range(30, 150));
        if (random_.Chance(40)) Tap("LCTRL", 10, 20);  // kept in a slot
    }
    Tap("Z", 10, 30);
}

void SittingPlayer::PlanScoreName() {
    if (attempts_++ == 0) {
        Wait(random_.Range(5, 40));
        if (Allowed(SITTING_TYPING)) {
            for (int keys = random_.Below(11); keys > 0; --keys) {
                if (random_.Chance(15)) {
                    Tap(kNameEdits[random_.Below(Count(kNameEdits))], 1, 5);
                    continue;
                }
                std::string typed = "TEXT ";
                for (int n = random_.Range(1, 3); n > 0; --n) {
                    typed += kTypedChars[random_.Below(Count(kTypedChars) - 1)];
                }
                Tap(typed.c_str(), 1, 5);
            }
        }
    }
    Tap(random_.Chance(50) ? "ENTER" : "PAD4", 10, 30);  // Enter, or the pad's shot button (A)
}

void SittingPlayer::PlanWatching(int pass) {
    if (!Allowed(SITTING_VIEWER)) {
        // Watched to its end, or stopped when the sitting is over.
        if (ending_) return Tap("ESC", 10, 30);
        return Wait(random_.Range(60, 600));
    }
    switch (Pick(random_, {5, 3, 2, 2, 1, Allowed(SITTING_FOCUS) ? 1 : 0, ending_ ? 8 : 1})) {
        case 0:
            return Wait(random_.Range(30, 900));
        case 1:  // slower or faster
            return Tap(random_.Chance(50) ? "LEFT" : "RIGHT", 10, 120);
        case 2:  // paused, a few single passes, on again
            Tap("X", 5, 60);
            for (int steps = random_.Below(6); steps > 0; --steps) Tap("Z", 1, 10);
            return Tap("X", 5, 30);
        case 3:  // ten seconds on or back
            return Tap(random_.Chance(60) ? "UP" : "DOWN", 10, 120);
        case 4:  // the replay's buttons shown or hidden
            return Tap("LSHIFT", 10, 120);
        case 5:
            unfocused_until_ = pass + random_.Range(1, 200);
            return Wait(random_.Range(30, 300));
        default:  // stopped
            return Tap("ESC", 10, 30);
    }
}
