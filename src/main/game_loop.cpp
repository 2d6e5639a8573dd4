#include "main/game_loop.h"

#include "audio/sound.h"
#include "boss/boss.h"
#include "core/game_start.h"
#include "core/game_state.h"
#include "core/pacing.h"
#include "core/scene.h"
#include "input/input.h"
#include "main/scenes.h"
#include "platform/platform.h"
#include "profile/high_scores.h"
#include "profile/practice_history.h"
#include "profile/settings.h"
#include "replay/replay.h"
#include "replay/replay_viewer.h"
#include "ui/score_name_page.h"

namespace {

LoopHooks g_hooks;
std::int32_t g_seen_state = STATE_STARTUP;  // func_state as the last pass began

// Before the scene runs, the loop tells the kept scores what the last pass's
// change of scene meant for the run: a new game, its end at the clear or the
// game-over screen, or the results screen left.
// The practice history hears the same, and whether the ship was struck: a
// phase practised alone ends at the clear with that phase, at the game-over
// screen, or when the game is left for the title.
void RaiseRunEvents() {
    WatchPracticeAttempt();
    const std::int32_t before = g_seen_state;
    g_seen_state = func_state;
    if (func_state == before) return;
    if (func_state == STATE_NEW_GAME) {
        BeginScoredRun(practice_start == PRACTICE_NONE && !ReplayPlaying());
        BeginPracticeAttempt(ReplayPlaying() ? -1 : PracticedPhase(practice_start));
    } else if (func_state == STATE_CLEAR) {
        EndScoredRun(true);
        EndPracticeAttempt(true, BOSS_PHASE_FRAMES - boss.time_left);
    } else if (func_state == STATE_GAME_OVER) {
        EndScoredRun(false);
        EndPracticeAttempt(false, 0);
    } else if (before == STATE_CLEAR) {
        ResultsLeft();
    } else if (func_state == STATE_TITLE) {
        EndPracticeAttempt(false, 0);
    }
}

}  // namespace

void SetLoopHooks(const LoopHooks& hooks) {
    g_hooks = hooks;
}

namespace {

int g_pass = 0;  // the pass under way, from 0 as the loop starts

// A pass whose picture is not shown (a watched replay hurrying) waits for no frame.
bool PassDue() {
    return !ReplayNextPassShown() || FrameDue();
}

// One pass of the loop: false when the loop ends.
bool RunPass() {
    const int pass = g_pass;
    // The wait comes first: the keys are read, the pass worked and its
    // picture shown straight after it, by the frame's slot.
    if (ReplayNextPassShown()) WaitFrame();
    if (g_hooks.pass_begin) g_hooks.pass_begin(pass);
    if (PumpMessages() != 0) return false;
    ReadKeys();
    ReadPadButtons();
    const bool focus_lost = TakeFocusLoss();
    // A watched replay may hold its picture for this pass (paused, or
    // slowed down) and leave out the picture of the passes it hurries.
    const bool runs = ReplayViewerInput();
    if (runs) {
        ApplySceneRequest();
        // The pass's input, from the live devices: the one door into the
        // game. A recording keeps it; a watched replay replaces it.
        TakeLiveInput(FocusLossPauses(focus_lost) ? PASS_EVENT_FOCUS_PAUSE : 0);
        if (CurrentScene() == Scene::NewGame) ReplayGameBegins();
        ReplayPassInput();
    }
    CheckWindowKeys();
    ReplayViewerFocusCheck(FocusLossPauses(focus_lost));
    const ReplayFrame frame = ReplayFrameNow();
    SkipPicture(!frame.drawn);
    if (runs) {
        if (ClearBackBuffer() != 0) return false;
        RaiseRunEvents();
        for (std::int32_t& request : se_request) request = 0;
        RunScene();
        OverlayDispatch();
        if (frame.shown) PlaySoundRequests();
    }
    DrawReplayViewer();
    if (g_hooks.before_present) g_hooks.before_present(pass);
    if (frame.shown) {
        FrameReady();
        PresentFrame();
        FrameShown(VsyncInForce());
    }
    if (runs) {
        if (func_state < STATE_PAUSE) ++frame_count;
        const SceneRow& ended_in = SceneRowOf(CurrentScene());
        ReplayPassEnd(ended_in.scene == Scene::Clear, !ended_in.in_game);
        ReplayViewerPassEnd();
        OpenDueNamePage(!ended_in.in_game);
        ApplySceneRequest();
    }
    const bool go_on = !g_hooks.pass_end || g_hooks.pass_end(pass);
    if (func_state == STATE_QUIT || !go_on) return false;
    ++g_pass;
    return true;
}

void EndLoop() {
    SkipPicture(false);
    ReplayLoopEnd();
    EndPracticeAttempt(false, 0);  // the window closed in the middle of one
    EndPlatform();
}

}  // namespace

int GameMain() {
    SetWindowTitle("Quorvel");
    SetWindowedMode(true);
    if (InitPlatform() == -1) return -1;
    if (SelectBackBuffer() != 0) return -1;
    StartPacing();
    g_pass = 0;
    PassLoop loop;
    loop.due = PassDue;
    loop.pass = RunPass;
    loop.end = EndLoop;
    RunPassLoop(loop);
    return 0;
}
