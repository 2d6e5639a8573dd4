// A random but plausible player of a whole sitting: it reads the screen the
// game shows (the scene, the menus' cursors, whether a replay is watched)
// each pass and chooses the words of an input script for it, so that what it
// played can be played again by quorvel-sim --input. It walks the title's
// pages, plays games and practices (mostly through the built-in player, so
// they reach the boss and the clear, sometimes standing still to lose ships),
// pauses, loses the window's focus, continues, retries and leaves for the
// title, names its results, watches replays at every speed, and at the end
// quits or closes the window. The same seed gives the same sitting.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

// What a sitting may do; each can be left out on its own.
enum SittingKind : unsigned {
    SITTING_FOCUS = 1u << 0,             // the window loses its focus and gets it back
    SITTING_RETRY_AFTER_NAME = 1u << 1,  // RETRY on a game that still asks its name
    SITTING_RETRY = 1u << 2,             // RETRY on the pause and game-over menus at all
    SITTING_CLOSE = 1u << 3,             // the window closed at the end instead of QUIT
    SITTING_TYPING = 1u << 4,            // names typed on the name page (else accepted as shown)
    SITTING_VIEWER = 1u << 5,            // a watched replay's speeds, pause, steps and jumps
    SITTING_OPTIONS = 1u << 6,           // OPTION visited and its rows changed
    SITTING_PAUSE = 1u << 7,             // the pause button in play
    SITTING_ALL = (1u << 8) - 1,
};

// The kind of a name (focus, retry-after-name, ...), or 0 for an unknown one.
unsigned SittingKindFromName(const std::string& name);
// Every kind's name, comma-separated.
std::string SittingKindNames();

// A small random source of the tool's own: the same numbers on every
// machine and standard library.
class SittingRandom {
public:
    explicit SittingRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    int Below(int n);              // 0..n-1
    int Range(int low, int high);  // low..high
    bool Chance(int percent);

private:
    std::uint64_t state_;
};

class SittingPlayer {
public:
    // `budget`: passes of the sitting before it heads for its end; past
    // twice the budget the window is closed wherever the game is.
    SittingPlayer(std::uint64_t seed, int budget, unsigned kinds);

    // The script words for this pass ("" for none): key names, TEXT and what it types, AUTO,
    // UNFOCUSED, CLOSE.
    std::string Choose(int pass);

private:
    struct Step {
        std::string words;
        int passes;
    };

    void Enter();
    void Plan(int pass);
    void PlanTitle();
    void PlanPracticeList();
    void PlanReplayList();
    void PlanOption();
    void PlanMusicRoom();
    void PlanPlay(int pass);
    void PlanPause();
    void PlanGameOver();
    void PlanClear();
    void PlanScoreName();
    void PlanWatching(int pass);

    bool Allowed(unsigned kind) const { return (kinds_ & kind) != 0; }
    // RETRY may be chosen now (never, or not while the run waits for its name).
    bool RetryAllowed() const;
    void Tap(const char* key, int gap_low = 1, int gap_high = 6);
    void Hold(const std::string& words, int passes);
    void Wait(int passes) { Hold("", passes); }
    // Taps toward `target` on a menu whose cursor is `cursor`, or the choice
    // key once it is there.
    void MoveTo(int cursor, int target, const char* choose = "Z");

    SittingRandom random_;
    int budget_;
    unsigned kinds_;
    std::deque<Step> queue_;
    int scene_key_ = -1;       // the screen the queue was planned for
    bool ending_ = false;      // past the budget: on the way to QUIT or a close
    int close_at_ = -1;        // the pass the window is closed, once chosen
    int unfocused_until_ = 0;  // the window lacks the focus before this pass
    // Choices kept for one visit of a screen.
    int target_ = -1;
    int attempts_ = 0;
};
