/*
 * Checks carried values in two ways: one passes them through the replay encoder and decoder and
 * compares, the other plays each practice phase in turn from a given set. That play runs inside
 * GameMain(), driven by two hooks that share g_play. At the title the begin hook starts the next
 * phase; after that it presses keys and records the phase's counter and pattern length. The end
 * hook decides when to go back to the title, and ends the run after the last phase.
 */
#include "carry_check.h"

#include <cstdint>

#include "boss/boss.h"
#include "core/game_state.h"
#include "core/scene.h"
#include "input/key_codes.h"
#include "main/game_loop.h"
#include "platform/platform_control.h"
#include "replay/new_game_carry.h"
#include "replay/replay_file.h"
#include "ui/menus.h"

// Returns an empty string on success, the decoder's message if decoding fails, or else the first
// mismatch. Rows whose rule is not Carried are skipped, so a difference there goes unreported.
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
        if (kCarryRows[row].rule != CarryRule::Carried) continue;
        if (back.header.carry.value[row] != header.carry.value[row]) {
            return std::string("carry.") + kCarryRows[row].name + " reads back as " +
                   std::to_string(back.header.carry.value[row]) + " instead of " +
                   std::to_string(header.carry.value[row]);
        }
    }
    return std::string();
}

namespace {

constexpr int kBombHeldPasses = 40;  // the carried bomb's square grows on these
constexpr int kTapEvery = 8;         // Z on the dialogue and the game-over menu
// Beyond its pattern, a phase takes its entry and the pause before the pattern.
constexpr int kPassesBeyondPattern = 1200;

struct PhasesPlay {
    CarryValues carry;
    int target[PRACTICE_PHASE_COUNT] = {};
    CarriedPhaseRun run;
    int phase = -1;             // the phase being played; -1 before the first
    bool counter_back = false;  // its counter holds the carried value again
    int game_passes = 0;
    bool done = false;
};
// File-wide because the hooks are plain functions with no context argument; PlayCarriedPhases()
// resets it before each run.
PhasesPlay g_play;

// Indexed by phase number, so the order must follow boss.phase, and the names must match those in
// kCarryRows.
const char* const kPhaseCounter[PRACTICE_PHASE_COUNT] = {
    "spray_count", "floor_count", "burst_count", "rain_count", "fan_count", "laser_count"};

void PhasesPassBegin(int pass) {
    PhasesPlay& p = g_play;
    std::uint8_t keys[256] = {};
    if (func_state == STATE_TITLE && !p.done) {
        p.phase += 1;
        p.counter_back = false;
        p.game_passes = 0;
        RestoreCarry(p.carry);
        practice_start = GAME_START_PHASE_FIRST + p.phase;
        RequestScene(Scene::NewGame);
    } else if (func_state == STATE_PLAY) {
        const int row = PhaseCounterRow(p.phase);
        // Once per phase, on its first pass in play: writing it on later passes too would undo the
        // game's own counting.
        if (!p.counter_back) {
            *kCarryRows[row].whole = static_cast<std::int32_t>(p.carry.value[row]);
            p.counter_back = true;
        }
        if (p.game_passes < kBombHeldPasses) keys[KEY_X] = 1;
        // The pattern starts on the pass that ends the pause before it, so
        // what the counter holds during the pause is what the pattern meets.
        const bool ours = boss.active == 1 && boss.phase == p.phase;
        // Overwritten on each waiting pass, so the value kept is the one from the last pass of the
        // pause.
        if (ours && boss.state == BOSS_WAITING)
            p.run.counter_at_start[p.phase] = *kCarryRows[row].whole;
        if (ours && boss.state == BOSS_ATTACKING && boss.hp > 0) {
            p.run.pattern_passes[p.phase] = boss_shot.frame;
        }
    } else if (func_state == STATE_GAME_OVER && over_cursor != 0) {
        // The menu may open on any line (its cursor is carried): up to CONTINUE.
        if (pass % 2 == 0) keys[KEY_UP] = 1;
    } else if ((func_state == STATE_STORY || func_state == STATE_GAME_OVER) &&
               pass % kTapEvery == 0) {
        keys[KEY_Z] = 1;
    }
    if (func_state >= STATE_PLAY) p.game_passes += 1;
    SetScriptedKeys(keys);
}

bool PhasesPassEnd(int) {
    PhasesPlay& p = g_play;
    // Back on the title the finished phase's numbers still stand and would read as played again,
    // so nothing is judged there.
    if (p.phase < 0 || func_state == STATE_TITLE || func_state == STATE_NEW_GAME) return true;
    const bool played = p.run.pattern_passes[p.phase] >= p.target[p.phase];
    // Gives up on a phase that never reaches its target: with a target of 300, on the 1501st
    // counted pass. Its pattern_passes then stays below the target.
    const bool stuck = p.game_passes > p.target[p.phase] + kPassesBeyondPattern;
    if (played || stuck || func_state == STATE_CLEAR) {
        if (p.phase + 1 == PRACTICE_PHASE_COUNT) {
            p.done = true;
            return false;
        }
        RequestScene(Scene::Title);
    }
    return true;
}

}  // namespace

int PhaseCounterRow(int phase) {
    return phase >= 0 && phase < PRACTICE_PHASE_COUNT ? CarryRowIndex(kPhaseCounter[phase]) : -1;
}

CarriedPhaseRun PlayCarriedPhases(const CarryValues& carry,
                                  const int (&pattern_passes)[PRACTICE_PHASE_COUNT]) {
    g_play = PhasesPlay{};
    g_play.carry = carry;
    for (int phase = 0; phase < PRACTICE_PHASE_COUNT; ++phase) {
        g_play.target[phase] = pattern_passes[phase];
    }
    LoopHooks hooks;
    hooks.pass_begin = PhasesPassBegin;
    hooks.pass_end = PhasesPassEnd;
    SetLoopHooks(hooks);
    // Put back after the run, because the begin hook changes practice_start for each phase.
    const std::int32_t practice_before = practice_start;
    func_state = STATE_STARTUP;
    GameMain();
    practice_start = practice_before;
    return g_play.run;
}
