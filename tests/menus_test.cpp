// Title, pause and game-over menus: cursor rules, the highlight nudge, the
// pause slide and game-over timings, every choice, and the frozen snapshot.
// Buttons are pressed by writing the hold counters directly, exactly as the
// input step would leave them for that frame.
#include "ui/menus.h"

#include <cstring>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "audio/sound.h"
#include "input/input.h"
#include "main/game_loop.h"
#include "player/player.h"
#include "replay/replay_list.h"
#include "test_world.h"
#include "ui/list_menu.h"
#include "ui/menus.h"
#include "ui/music_room.h"
#include "ui/options_menu.h"
#include "ui/practice_menu.h"
#include "wav_fixture.h"

namespace {

class MenuTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        title_cursor = pause_cursor = over_cursor = 0;
        pause_slide = PAUSE_SLIDE_START;
        over_timer = 0;
        nudge_offset = nudge_count = nudge_done = 0;
        snapshot = 0;
        // Handles left by other tests belong to a platform that has ended.
        img_title = img_pause = img_gameover = 0;
        for (int& cell : img_menu_on) cell = 0;
        for (int& cell : img_menu_off) cell = 0;
        stage_count = 100;
    }
    void TearDown() override {
        FreeSnapshot();
        TestWorld::TearDown();
    }
    // The hold counts of one frame: each listed button pressed on this frame.
    void Press(std::initializer_list<std::int32_t> buttons) {
        std::memset(pad_hold, 0, sizeof pad_hold);
        for (std::int32_t bit : buttons) pad_hold[bit] = 1;
    }
    // One frame of the overlay step with the given buttons pressed.
    void Frame(std::initializer_list<std::int32_t> buttons = {}) {
        Press(buttons);
        std::memset(se_request, 0, sizeof se_request);
        OverlayDispatch();
    }
    // A music track that is loaded and playing, to watch it being freed.
    void LoadMusic() {
        WriteFile("track.wav", WavBytes(20));
        music_sound = LoadSoundFile("track.wav", 3);
        ASSERT_GT(music_sound, 0);
    }
    static bool IsDeadSound(int handle) { return SetSoundVolume(255, handle) == -1; }
    static bool IsLiveImage(int image) {
        int w = 0, h = 0;
        return GetImageSize(image, &w, &h) == 0 && w == SNAPSHOT_W && h == SNAPSHOT_H;
    }
    // Enters the pause from play and runs it until the menu takes input.
    void EnterPauseAndWaitForMenu() {
        func_state = STATE_PLAY;
        Frame({button_map.pause});
        ASSERT_EQ(func_state, STATE_PAUSE);
        for (int i = 0; i < 18; ++i) Frame();
        ASSERT_LT(pause_slide, 1);
    }
    void EnterGameOverAndWaitForMenu() {
        func_state = STATE_PLAY;
        player.lives = 0;
        Frame();
        ASSERT_EQ(func_state, STATE_GAME_OVER);
        for (int i = 0; i < 61; ++i) Frame();
        ASSERT_GT(over_timer, 60);
    }
};

// ---- cursor movement ------------------------------------------------------------------

struct CursorCase {
    const char* name;
    int state;      // STATE_TITLE, STATE_PAUSE or STATE_GAME_OVER
    int start;      // cursor before the frame
    bool down, up;  // pressed on this frame
    int expected;   // cursor after the frame
};

TEST_F(MenuTest, CursorMovesAndWrapsInEveryMenu) {
    const CursorCase cases[] = {
        {"title down", STATE_TITLE, 2, true, false, 3},
        {"title down wraps", STATE_TITLE, 5, true, false, 0},
        {"title up wraps", STATE_TITLE, 0, false, true, 5},
        {"title both stay", STATE_TITLE, 4, true, true, 4},
        {"title both at the end", STATE_TITLE, 5, true, true, 5},
        {"pause down wraps", STATE_PAUSE, 2, true, false, 0},
        {"pause up wraps", STATE_PAUSE, 0, false, true, 2},
        {"pause up", STATE_PAUSE, 2, false, true, 1},
        {"game over down", STATE_GAME_OVER, 1, true, false, 2},
        {"game over up wraps", STATE_GAME_OVER, 0, false, true, 2},
        {"game over both stay", STATE_GAME_OVER, 0, true, true, 0},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        func_state = c.state;
        pause_slide = -1;  // pause words in place
        over_timer = GAME_OVER_TIMER_MAX;
        int* cursor = c.state == STATE_TITLE   ? &title_cursor
                      : c.state == STATE_PAUSE ? &pause_cursor
                                               : &over_cursor;
        *cursor = c.start;
        nudge_offset = nudge_count = 0;  // a settled nudge
        nudge_done = 1;
        Press({});
        if (c.down) pad_hold[button_map.down] = 1;
        if (c.up) pad_hold[button_map.up] = 1;
        std::memset(se_request, 0, sizeof se_request);
        OverlayDispatch();
        EXPECT_EQ(*cursor, c.expected);
        EXPECT_EQ(se_request[SE_CURSOR], 1);
        EXPECT_EQ(nudge_done, 0) << "a move starts the nudge again";
        EXPECT_EQ(nudge_offset, NUDGE_STEP);
        EXPECT_EQ(func_state, c.state);
    }
}

TEST_F(MenuTest, HeldDirectionMovesOnlyOnTheFrameItIsPressed) {
    func_state = STATE_TITLE;
    pad_hold[button_map.down] = 2;  // held since last frame
    OverlayDispatch();
    EXPECT_EQ(title_cursor, 0);
    EXPECT_EQ(se_request[SE_CURSOR], 0);
}

TEST_F(MenuTest, PauseAndGameOverCursorsWaitForTheirMenus) {
    func_state = STATE_PAUSE;
    pause_slide = 3;  // one more slide step leaves it at 1: not yet below 1
    Frame({button_map.down});
    EXPECT_EQ(pause_cursor, 0);
    func_state = STATE_GAME_OVER;
    over_timer = 59;  // becomes 60: not yet past it
    Frame({button_map.down});
    EXPECT_EQ(over_cursor, 0);
    EXPECT_EQ(se_request[SE_CURSOR], 0);
}

// ---- highlight nudge --------------------------------------------------------------------

TEST_F(MenuTest, NudgeFromRestDrawsTheWordAtItsOffsetsThenSettles) {
    // The offset each frame's highlighted word is drawn at, then the frame's step.
    const int drawn[] = {0, 3, 6, 9, 9, 6, 3, 0, 0, 0};
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(nudge_offset, drawn[frame]);
        UpdateNudge();
    }
    EXPECT_EQ(nudge_done, 1);
    EXPECT_EQ(nudge_count, 0);
}

TEST_F(MenuTest, CursorMoveMidNudgeCarriesOnFromTheCurrentStep) {
    func_state = STATE_TITLE;
    Frame();
    Frame();  // offsets 3, then 6
    ASSERT_EQ(nudge_offset, 6);
    Frame({button_map.down});
    EXPECT_EQ(nudge_offset, 9) << "the nudge is not restarted mid-way";
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(nudge_done, 1);
    Frame({button_map.down});  // after a finished nudge it begins again
    EXPECT_EQ(nudge_offset, 3);
}

TEST_F(MenuTest, HighlightedTitleWordIsDrawnNudgedToTheLeft) {
    // With a cell picture in place the highlighted word's pixels move with the nudge.
    const int word = CreateBlankImage(200, 60);
    ASSERT_GT(word, 0);
    // Paint the word white by capturing a white screen into it.
    ClearBackBuffer();
    DrawRect(0, 0, 640, 480, MakeColor(255, 255, 255), true);
    CaptureScreenRect(0, 0, 200, 60, word);
    for (int& cell : img_menu_on) cell = word;
    for (int& cell : img_menu_off) cell = 0;
    func_state = STATE_TITLE;
    title_cursor = 0;
    nudge_offset = 9;
    nudge_count = 3;  // the frame holds at 9
    ClearBackBuffer();
    Frame();
    // Item 0 is centred at (550 - 9, 230): its 200-pixel word spans x 441-640.
    EXPECT_EQ(ReadScreenPixel(441, 230), 0xFFFFFFu);
    EXPECT_EQ(ReadScreenPixel(440, 230), 0x000000u);
    for (int& cell : img_menu_on) cell = 0;
    FreeImage(word);
}

// ---- title menu ----------------------------------------------------------------------------

// Items 1 to 4 open their screens in the title's place; 0 starts a game, 5 quits.
TEST_F(MenuTest, TitleChoices) {
    struct Case {
        int cursor;
        int state;    // func_state after the choice
        Scene scene;  // the scene shown after it
    };
    const Case cases[] = {
        {0, STATE_NEW_GAME, Scene::NewGame}, {1, STATE_TITLE, Scene::PracticeList},
        {2, STATE_TITLE, Scene::ReplayList}, {3, STATE_TITLE, Scene::MusicRoom},
        {4, STATE_TITLE, Scene::Option},     {5, STATE_QUIT, Scene::Quit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        func_state = STATE_TITLE;
        title_page = Scene::Title;
        title_cursor = c.cursor;
        Frame({button_map.shot});
        EXPECT_EQ(func_state, c.state);
        EXPECT_EQ(CurrentScene(), c.scene);
        EXPECT_EQ(se_request[SE_DECIDE], 1);
        EXPECT_EQ(title_cursor, 0);
    }
    title_page = Scene::Title;
    EXPECT_EQ(LogText().find("不明なメニュー"), std::string::npos);
}

TEST_F(MenuTest, TitleCursorOutsideTheMenuLogsAndResets) {
    func_state = STATE_TITLE;
    title_cursor = 9;
    Frame({button_map.shot});
    EXPECT_EQ(func_state, STATE_TITLE);
    EXPECT_EQ(title_cursor, 0);
    EXPECT_NE(LogText().find("不明なメニューが選択されました\n"), std::string::npos);
}

// ---- pause ------------------------------------------------------------------------------------

TEST_F(MenuTest, PauseEntryTakesSnapshotAndRequestsPauseSound) {
    func_state = STATE_PLAY;
    Frame({button_map.pause});
    EXPECT_EQ(func_state, STATE_PAUSE);
    EXPECT_EQ(se_request[SE_PAUSE], 1);
    EXPECT_TRUE(IsLiveImage(snapshot));
}

TEST_F(MenuTest, PauseHeldOnAnyPlayingFramePauses) {
    func_state = STATE_PLAY;
    pad_hold[button_map.pause] = 40;  // held, not freshly pressed
    OverlayDispatch();
    EXPECT_EQ(func_state, STATE_PAUSE);
}

TEST_F(MenuTest, SnapshotHoldsTheFrameDrawnBeforeTheDispatch) {
    ClearBackBuffer();
    DrawRect(100, 100, 200, 200, MakeColor(200, 30, 40), true);
    func_state = STATE_PLAY;
    Frame({button_map.pause});
    ASSERT_TRUE(IsLiveImage(snapshot));
    ClearBackBuffer();
    DrawImage(0, 0, snapshot, false);
    EXPECT_EQ(ReadScreenPixel(150, 150), 0xC81E28u);
    EXPECT_EQ(ReadScreenPixel(50, 50), 0x000000u);
}

TEST_F(MenuTest, PauseWordsSlideForEighteenFramesBeforeShotCounts) {
    func_state = STATE_PLAY;
    Frame({button_map.pause});
    ASSERT_EQ(pause_slide, 35);
    for (int frame = 1; frame <= 17; ++frame) {
        SCOPED_TRACE(frame);
        Frame({button_map.shot});
        EXPECT_EQ(pause_slide, 35 - 2 * frame);
        EXPECT_EQ(func_state, STATE_PAUSE);
        EXPECT_EQ(se_request[SE_DECIDE], 0);
    }
    Frame({button_map.shot});  // 18th frame: slide -1, the menu answers
    EXPECT_EQ(func_state, STATE_PLAY);
    EXPECT_EQ(se_request[SE_DECIDE], 1);
    EXPECT_EQ(pause_slide, PAUSE_SLIDE_START);
    EXPECT_EQ(snapshot, 0);
}

TEST_F(MenuTest, PauseChoices) {
    struct Case {
        const char* name;
        int cursor;
        int state;         // func_state after the choice
        bool music_freed;  // the track is freed on the way to the title only
    };
    const Case cases[] = {
        {"resume", PAUSE_ITEM_RESUME, STATE_PLAY, false},
        {"retry", PAUSE_ITEM_RETRY, STATE_NEW_GAME, false},
        {"title", PAUSE_ITEM_TITLE, STATE_TITLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMusic();
        EnterPauseAndWaitForMenu();
        const int held = snapshot;
        pause_cursor = c.cursor;
        Frame({button_map.shot});
        EXPECT_EQ(func_state, c.state);
        EXPECT_EQ(se_request[SE_DECIDE], 1);
        EXPECT_EQ(pause_cursor, 0);
        EXPECT_EQ(pause_slide, PAUSE_SLIDE_START);
        EXPECT_EQ(snapshot, 0);
        EXPECT_FALSE(IsLiveImage(held)) << "the snapshot is freed";
        EXPECT_EQ(IsDeadSound(music_sound), c.music_freed);
        FreeSound(music_sound);
    }
}

TEST_F(MenuTest, BombHeldLeavesThePauseEvenOverAMenuChoice) {
    // Plain bomb exit, before the words have slid in.
    func_state = STATE_PLAY;
    Frame({button_map.pause});
    const int held = snapshot;
    pad_hold[button_map.bomb] = 5;
    OverlayDispatch();
    EXPECT_EQ(func_state, STATE_PLAY);
    EXPECT_EQ(snapshot, 0);
    EXPECT_FALSE(IsLiveImage(held));

    // Choosing "title" with bomb held still ends in play (the exit runs after the menu).
    LoadMusic();
    EnterPauseAndWaitForMenu();
    pause_cursor = PAUSE_ITEM_TITLE;
    Press({button_map.shot});
    pad_hold[button_map.bomb] = 3;
    OverlayDispatch();
    EXPECT_EQ(func_state, STATE_PLAY);
}

TEST_F(MenuTest, PauseWinsOverGameOverInTheSameFrame) {
    func_state = STATE_PLAY;
    player.lives = 0;
    Frame({button_map.pause});
    EXPECT_EQ(func_state, STATE_PAUSE);
    EXPECT_TRUE(IsLiveImage(snapshot));
}

TEST_F(MenuTest, BrokenPauseMappingLogsAndDoesNotPause) {
    func_state = STATE_PLAY;
    button_map.pause = 16;
    OverlayDispatch();
    EXPECT_EQ(func_state, STATE_PLAY);
    EXPECT_NE(LogText().find("CheckStatePadに渡した値が不正です\n"), std::string::npos);
}

// ---- game over -----------------------------------------------------------------------------

TEST_F(MenuTest, GameOverShowsItsMenuFromTheSixtyFirstFrame) {
    func_state = STATE_PLAY;
    player.lives = 0;
    Frame();
    ASSERT_EQ(func_state, STATE_GAME_OVER);
    EXPECT_EQ(se_request[SE_PAUSE], 0) << "the game over is silent";
    EXPECT_TRUE(IsLiveImage(snapshot));
    for (int frame = 1; frame <= 60; ++frame) {
        SCOPED_TRACE(frame);
        Frame({button_map.shot});
        EXPECT_EQ(over_timer, frame);
        EXPECT_EQ(func_state, STATE_GAME_OVER);
    }
    Frame({button_map.shot});
    EXPECT_EQ(func_state, STATE_PLAY);
    EXPECT_EQ(over_timer, 0);
}

TEST_F(MenuTest, GameOverTimerStopsAtSixtyTwo) {
    func_state = STATE_GAME_OVER;
    for (int frame = 0; frame < 80; ++frame) Frame();
    EXPECT_EQ(over_timer, GAME_OVER_TIMER_MAX);
}

TEST_F(MenuTest, GameOverVeilClearsFromBlack) {
    // The veil covers the playfield only; it starts opaque and ends at 255 - 124.
    const int white = CreateBlankImage(640, 480);
    ClearBackBuffer();
    DrawRect(0, 0, 640, 480, MakeColor(255, 255, 255), true);
    CaptureScreenRect(0, 0, 640, 480, white);
    struct Case {
        int timer;
        bool black;  // the playfield is fully black under the veil
    };
    for (const Case& c : {Case{0, true}, Case{62, false}}) {
        SCOPED_TRACE(c.timer);
        func_state = STATE_GAME_OVER;
        over_timer = c.timer;
        ClearBackBuffer();
        DrawImage(0, 0, white, false);
        Frame();
        const std::uint32_t inside = ReadScreenPixel(100, 400);
        EXPECT_EQ(inside == 0x000000u, c.black) << std::hex << inside;
        EXPECT_EQ(ReadScreenPixel(500, 400), 0xFFFFFFu) << "the panel is not veiled";
    }
    FreeImage(white);
}

TEST_F(MenuTest, ContinueRestoresExactlyWhatItNames) {
    EnterGameOverAndWaitForMenu();
    player.state = 3;
    player.frame = 17;
    player.power = 420;
    player.spell_gauge = 0.5;
    player.score = 98765;
    player.invincible = 4;
    player.point = 321;
    player.image = 5;
    player.x = 100.25;
    player.y = 300.5;
    player.fire_frame = 9;
    player.graze = 777;
    stage_count = 2345;
    Player expected;
    std::memcpy(&expected, &player, sizeof player);
    expected.lives = 3;
    expected.spell_gauge = 10.0;
    expected.graze = 0;
    expected.score = 0;

    over_cursor = PAUSE_ITEM_RESUME;
    Frame({button_map.shot});
    EXPECT_EQ(func_state, STATE_PLAY);
    EXPECT_EQ(se_request[SE_DECIDE], 1);
    EXPECT_EQ(std::memcmp(&expected, &player, sizeof player), 0)
        << "lives " << player.lives << " gauge " << player.spell_gauge << " power " << player.power
        << " point " << player.point << " x " << player.x;
    EXPECT_EQ(stage_count, 2345);
    EXPECT_EQ(over_timer, 0);
    EXPECT_EQ(over_cursor, 0);
    EXPECT_EQ(snapshot, 0);
}

TEST_F(MenuTest, GameOverRetryAndTitle) {
    struct Case {
        const char* name;
        int cursor;
        int state;
        bool music_freed;
    };
    const Case cases[] = {
        {"retry", PAUSE_ITEM_RETRY, STATE_NEW_GAME, false},
        {"title", PAUSE_ITEM_TITLE, STATE_TITLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMusic();
        player.lives = 0;
        player.score = 55;
        EnterGameOverAndWaitForMenu();
        over_cursor = c.cursor;
        Frame({button_map.shot});
        EXPECT_EQ(func_state, c.state);
        EXPECT_EQ(se_request[SE_DECIDE], 1);
        EXPECT_EQ(player.score, 55) << "only continue touches the player";
        EXPECT_EQ(over_cursor, 0);
        EXPECT_EQ(over_timer, 0);
        EXPECT_EQ(snapshot, 0);
        EXPECT_EQ(IsDeadSound(music_sound), c.music_freed);
        FreeSound(music_sound);
    }
}

}  // namespace
