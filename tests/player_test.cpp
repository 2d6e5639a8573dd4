/*
 * Checks the ship's movement, its loss and return, and its shots by calling the step functions one
 * frame at a time. A test writes the hold counters and the global player, shot and item state,
 * calls a step, then compares the globals that step changed; no frame loop runs in between.
 * Positions, limits and volley shapes come from case tables with one test body each, while timing
 * rules are counted call by call. Starting values a test does not set, such as the ship at 192,
 * 336 with three lives, are in place before its body runs.
 */
#include "player/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "assets/defaults.h"
#include "audio/sound.h"
#include "input/input.h"
#include "player/items.h"
#include "player/player_shots.h"
#include "test_world.h"

namespace {

enum Button { LEFT, RIGHT, UP, DOWN, SLOW, SHOT };

// Ship and shot tests drive the steps directly with the hold counters, as
// ReadPadButtons would leave them.
class PlayerFixture : public TestWorld {
protected:
    // Returns a reference, so Hold can write the counter in place. The index comes from
    // button_map, so the tests press whatever pad bit the game has mapped to that action.
    static std::int32_t& Pad(Button b) {
        switch (b) {
            case LEFT:
                return pad_hold[button_map.left];
            case RIGHT:
                return pad_hold[button_map.right];
            case UP:
                return pad_hold[button_map.up];
            case DOWN:
                return pad_hold[button_map.down];
            case SLOW:
                return pad_hold[button_map.slow];
            case SHOT:
                return pad_hold[button_map.shot];
        }
        // Reached only by a value outside the enumerators; it gives every path a reference to
        // return.
        return pad_hold[0];
    }
    // Holds exactly these buttons (counts go up while held, as in play).
    static void Hold(const std::vector<Button>& held) {
        // Walks all six buttons, not just the held ones, because a button missing from the list
        // must drop to 0 as on a release. Calling Hold({SHOT}) three times leaves the shot counter
        // at 3 if it began at 0.
        for (Button b : {LEFT, RIGHT, UP, DOWN, SLOW, SHOT}) {
            bool on = false;
            for (Button h : held) on = on || h == b;
            Pad(b) = on ? Pad(b) + 1 : 0;
        }
    }
    // Returns slot numbers in ascending order rather than a count, so the layout test can also
    // check which slots a volley took.
    static std::vector<int> LiveShots() {
        std::vector<int> live;
        for (int i = 0; i < PLAYER_SHOT_MAX; ++i) {
            if (player_shot[i].in_use == 1) live.push_back(i);
        }
        return live;
    }
};

// ---- movement ------------------------------------------------------------------

struct MoveCase {
    // Also becomes the suffix of the test's name, so it must be unique within its suite and hold
    // only letters, digits and underscores.
    const char* name;
    double x, y;
    std::vector<Button> held;
    double want_x, want_y;
    int want_row;  // 0 straight, 4 bank right, 8 bank left
};
// Parameterised tests print a case by its name, not its bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

// A diagonal step keeps the total speed at 4 pixels: 4 / 1.414 is about 2.83 on each axis.
const double kDiag = 4.0 / std::sqrt(2.0);

class PlayerMoveTest : public PlayerFixture, public ::testing::WithParamInterface<MoveCase> {};

// Makes one step from a given place. The base cell 2 is set by hand because MovePlayer only adds
// the bank row to it: banking left gives 2 + 8 = 10.
TEST_P(PlayerMoveTest, StepsAndLimits) {
    const MoveCase& c = GetParam();
    player.x = c.x;
    player.y = c.y;
    player.image = 2;  // base cell from UpdatePlayerState
    Hold(c.held);
    MovePlayer();
    EXPECT_DOUBLE_EQ(player.x, c.want_x);
    EXPECT_DOUBLE_EQ(player.y, c.want_y);
    EXPECT_EQ(player.image, 2 + c.want_row);
}

// A step is taken whole or not at all, and each limit has a case on both sides: 380 + 4 = 384 is
// taken but 381 + 4 = 385 is refused, 9 - 4 = 5 is taken but 8 - 4 = 4 is refused. The bank row
// follows the button even when the step is refused. With left and right both held, each step is
// tested by itself, so from 12 the left step to 8 fails and the right one still reaches 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerMoveTest,
    ::testing::Values(
        MoveCase{"Left", 100, 200, {LEFT}, 96, 200, 8},
        MoveCase{"Right", 100, 200, {RIGHT}, 104, 200, 4},
        MoveCase{"Up", 100, 200, {UP}, 100, 196, 0},
        MoveCase{"Down", 100, 200, {DOWN}, 100, 204, 0},
        MoveCase{"SlowRight", 100, 200, {RIGHT, SLOW}, 100 + 4.0 / 3.0, 200, 4},
        MoveCase{"Diagonal", 100, 200, {RIGHT, DOWN}, 100 + kDiag, 200 + kDiag, 4},
        MoveCase{"SlowDiagonal",
                 100,
                 200,
                 {LEFT, UP, SLOW},
                 100 - 4.0 / 3.0 / std::sqrt(2.0),
                 200 - 4.0 / 3.0 / std::sqrt(2.0),
                 8},
        // x 11: the candidate 7 is refused; no sliding to 10.
        MoveCase{"LeftAt11Stays", 11, 200, {LEFT}, 11, 200, 8},
        MoveCase{"LeftAt14ReachesTen", 14, 200, {LEFT}, 10, 200, 8},
        MoveCase{"LeftAt12Refused", 12, 200, {LEFT}, 12, 200, 8},
        // Both sides held: both steps apply, the bank-left row shows.
        MoveCase{"LeftRightCancel", 100, 200, {LEFT, RIGHT}, 100, 200, 8},
        MoveCase{"LeftRightAt12MovesRight", 12, 200, {LEFT, RIGHT}, 16, 200, 8},
        // The right limit is the full field width.
        MoveCase{"RightTo384", 380, 200, {RIGHT}, 384, 200, 4},
        MoveCase{"RightPast384", 381, 200, {RIGHT}, 381, 200, 4},
        MoveCase{"UpTo5", 100, 9, {UP}, 100, 5, 0}, MoveCase{"UpPast5", 100, 8, {UP}, 100, 8, 0},
        MoveCase{"DownTo443", 100, 439, {DOWN}, 100, 443, 0},
        MoveCase{"DownPast443", 100, 440, {DOWN}, 100, 440, 0},
        // Diagonal into a wall: the blocked axis stays, the other keeps the diagonal speed.
        MoveCase{"DiagonalIntoLeftWall", 11, 200, {LEFT, UP}, 11, 200 - kDiag, 8},
        MoveCase{"DiagonalIntoFloor", 100, 442, {RIGHT, DOWN}, 100 + kDiag, 442, 4}),
    [](const ::testing::TestParamInfo<MoveCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(PlayerFixture, StruckShipNeitherMovesNorBanks) {
    player.state = PLAYER_HIT;
    player.image = 1;
    Hold({LEFT, UP});
    MovePlayer();
    EXPECT_EQ(player.x, 192.0);
    EXPECT_EQ(player.y, 336.0);
    EXPECT_EQ(player.image, 1);
}

// The right counter is written directly, since Hold would itself index pad_hold with the 99. The
// ship still moves from 192 to 196, so one bad entry does not stop the other directions.
TEST_F(PlayerFixture, BadButtonMapEntryCountsAsNotHeldAndLogs) {
    button_map.left = 99;
    pad_hold[button_map.right] = 5;
    MovePlayer();
    EXPECT_DOUBLE_EQ(player.x, 196.0);
    EXPECT_NE(LogText().find("CheckStatePadに渡した値が不正です"), std::string::npos);
}

// ---- struck, down, re-entry, invincibility -----------------------------------------

TEST_F(PlayerFixture, StruckShipGoesDownOnThe27thFrameAndReentersSafeFor149Frames) {
    player.state = PLAYER_HIT;  // as the hit test leaves it in the frame of the hit
    player.frame = 0;
    int down_call = 0;
    // Call n finds frame n - 1, so these 26 calls see frames 0 to 25. Throughout them the world
    // stays dimmed, no life is taken and item slot 0 is still free, meaning nothing has been
    // dropped.
    for (int call = 1; call <= 26; ++call) {
        UpdatePlayerState();
        ASSERT_EQ(player.state, PLAYER_HIT) << "call " << call;
        ASSERT_EQ(world_brightness, WORLD_DIMMED);
        ASSERT_EQ(player.lives, 3);
        ASSERT_EQ(FindFreeItem(), 0);
    }
    UpdatePlayerState();  // call 27 finds frame 26
    down_call = 27;
    EXPECT_EQ(player.state, PLAYER_RESPAWN);
    EXPECT_EQ(player.lives, 2);
    // The frame count starts again within the call that takes the ship down, and has already
    // advanced to 1 when it returns.
    EXPECT_EQ(player.frame, 1);
    EXPECT_EQ(world_brightness, WORLD_BRIGHT);
    EXPECT_EQ(player.invincible, 0);
    EXPECT_EQ(player.x, 192.0);  // still where it was struck
    EXPECT_EQ(player.y, 336.0);
    // Four big power items stay behind, the first exactly where the ship was.
    int drops = 0;
    for (const Item& it : item) {
        if (it.in_use == 0) continue;
        ++drops;
        EXPECT_EQ(it.kind, ITEM_POWER_BIG);
    }
    EXPECT_EQ(drops, 4);
    EXPECT_EQ(item[0].x, 192.0);
    EXPECT_EQ(item[0].y, 336.0);

    // Re-entry takes a call of its own: only now does the ship move from where it was struck to
    // the respawn point.
    UpdatePlayerState();  // re-entry
    EXPECT_EQ(player.state, PLAYER_ALIVE);
    EXPECT_EQ(player.x, PLAYER_RESPAWN_X);
    EXPECT_EQ(player.y, PLAYER_RESPAWN_Y);
    EXPECT_EQ(player.invincible, 2);

    // Starts at 1 for the re-entry call, which left the counter at 2. The next 148 calls bring it
    // to 150 and one more clears it, so safe_calls ends at 150.
    int safe_calls = 1;
    while (player.invincible != 0) {
        UpdatePlayerState();
        ++safe_calls;
        // Ends the test with a failure instead of looping forever if the counter never returns to
        // 0.
        ASSERT_LT(safe_calls, 400);
    }
    // Invincible from the re-entry call through the one that makes it 150.
    EXPECT_EQ(safe_calls - 1, 149);
    // 27 calls up to going down plus 150 from re-entry until the ship can be struck again.
    EXPECT_EQ(down_call + safe_calls, 177);
}

TEST_F(PlayerFixture, LastShipStruckLeavesNoLives) {
    player.lives = 1;
    player.state = PLAYER_HIT;
    for (int call = 0; call < 27; ++call) UpdatePlayerState();
    EXPECT_EQ(player.lives, 0);
}

// Re-entry adds to the counter instead of setting it: 100 becomes 102, just as 0 becomes 2 in the
// test above.
TEST_F(PlayerFixture, InvincibilityAlreadyRunningIsNotRestartedByReentry) {
    player.state = PLAYER_RESPAWN;
    player.invincible = 100;
    UpdatePlayerState();
    EXPECT_EQ(player.invincible, 102);
}

// The cell after call n is n / 6 modulo 4, so the first run of zeros is only five long: calls 1 to
// 5 give 0, call 6 gives 1 and call 24 is back at 0.
TEST_F(PlayerFixture, AnimationBaseCyclesEverySixFramesWhileAliveOrStruck) {
    for (PlayerState state : {PLAYER_ALIVE, PLAYER_HIT}) {
        player.state = state;
        player.frame = 0;
        std::vector<int> cells;
        for (int call = 0; call < 24; ++call) {
            UpdatePlayerState();
            cells.push_back(player.image);
            // Leaves after call 21, so the struck ship is compared with the first 21 wanted cells
            // only.
            if (state == PLAYER_HIT && player.frame > 20) break;  // before it goes down
        }
        const std::vector<int> want = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2,
                                       2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 0};
        EXPECT_EQ(cells, std::vector<int>(want.begin(), want.begin() + cells.size()))
            << "state " << state;
    }
}

// ---- shots -----------------------------------------------------------------------

TEST_F(PlayerFixture, VolleyLeavesOnEveryThirdFrameOfHoldingAndReleaseRestarts) {
    std::vector<int> volley_frames;
    for (int f = 1; f <= 10; ++f) {
        // Cleared before each frame, so a request found afterwards belongs to this frame's volley.
        se_request[SE_SHOT] = 0;
        Hold({SHOT});
        FirePlayerShots();
        if (se_request[SE_SHOT]) volley_frames.push_back(f);
    }
    EXPECT_EQ(volley_frames, (std::vector<int>{3, 6, 9}));
    // Nothing moves the shots here, so all three volleys of four are still in the table.
    EXPECT_EQ(LiveShots().size(), 3u * 4u);

    // The first hold stopped at frame 10, one past a volley. Had the count gone on, the next
    // volley would come on the second new frame; coming on the third shows it began again.
    Hold({});
    FirePlayerShots();
    EXPECT_EQ(player.fire_frame, 0);
    volley_frames.clear();
    for (int f = 1; f <= 3; ++f) {
        se_request[SE_SHOT] = 0;
        Hold({SHOT});
        FirePlayerShots();
        if (se_request[SE_SHOT]) volley_frames.push_back(f);
    }
    EXPECT_EQ(volley_frames, (std::vector<int>{3}));
}

// Offsets are relative to the ship and listed in the order the shots are fired, which is also the
// slot order.
struct LayoutCase {
    const char* name;
    int power;
    bool slow;
    std::vector<ShotOffset> offsets;
};
// Parameterised tests print a case by its name, not its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class ShotLayoutTest : public PlayerFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ShotLayoutTest, VolleyShape) {
    const LayoutCase& c = GetParam();
    player.power = c.power;
    player.x = 100.0;
    player.y = 300.0;
    // Three held frames give exactly one volley, so each live shot belongs to the shape under
    // test.
    for (int f = 0; f < 3; ++f) {
        if (c.slow) {
            Hold({SHOT, SLOW});
        } else {
            Hold({SHOT});
        }
        FirePlayerShots();
    }
    const std::vector<int> live = LiveShots();
    ASSERT_EQ(live.size(), c.offsets.size());
    for (size_t i = 0; i < live.size(); ++i) {
        const PlayerShot& s = player_shot[live[i]];
        EXPECT_EQ(live[i], static_cast<int>(i));  // lowest slots first
        EXPECT_DOUBLE_EQ(s.x, 100.0 + c.offsets[i].dx) << "shot " << i;
        EXPECT_DOUBLE_EQ(s.y, 300.0 + c.offsets[i].dy) << "shot " << i;
        EXPECT_EQ(s.damage, 23);
        EXPECT_EQ(s.frame, 0);
        EXPECT_EQ(s.kind, 0);
        EXPECT_DOUBLE_EQ(s.speed, 20.0);
        // Minus a quarter turn points up, because y grows downwards.
        EXPECT_DOUBLE_EQ(s.angle, -3.1415926535898 / 2);
    }
}

// The second pair of shots appears at power 200, hence the cases at 199 and 200 both normal and
// focused. 500 adds no more, and focusing draws the same number of shots closer to the ship.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShotLayoutTest,
    ::testing::Values(
        LayoutCase{"Power0Normal", 0, false, {{-10, -30}, {10, -30}}},
        LayoutCase{"Power199Normal", 199, false, {{-10, -30}, {10, -30}}},
        LayoutCase{"Power200Normal", 200, false, {{-10, -30}, {10, -30}, {-30, -10}, {30, -10}}},
        LayoutCase{"Power199Focused", 199, true, {{-3, -15}, {3, -15}}},
        LayoutCase{"Power200Focused", 200, true, {{-3, -15}, {3, -15}, {-10, -5}, {10, -5}}},
        LayoutCase{"Power500Focused", 500, true, {{-3, -15}, {3, -15}, {-10, -5}, {10, -5}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param_info) {
        return std::string(param_info.param.name);
    });

// Calls FireNormalShot directly, past the every-third-frame timing. The first shot of the volley,
// at x - 10, takes slot 150 and the others are dropped; with no slot left the sound is requested
// all the same.
TEST_F(PlayerFixture, FullShotTableFiresNothingButStillSounds) {
    for (PlayerShot& s : player_shot) s.in_use = 1;
    player_shot[150].in_use = 0;  // one free slot: only the first shot of the volley gets it
    FireNormalShot();
    EXPECT_EQ(player_shot[150].in_use, 1);
    EXPECT_DOUBLE_EQ(player_shot[150].x, 192.0 - 10);
    EXPECT_EQ(se_request[SE_SHOT], 1);
    se_request[SE_SHOT] = 0;
    FireNormalShot();
    EXPECT_EQ(FindFreePlayerShot(), -1);
    EXPECT_EQ(se_request[SE_SHOT], 1);
}

// The position is where the shot stands before its one 20 pixel move, not where it is tested.
struct LeaveCase {
    const char* name;
    double x, y, angle;
    bool survives;
};
// Parameterised tests print a case by its name, not its bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class ShotLeaveTest : public PlayerFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ShotLeaveTest, MarginOfTheField) {
    const LeaveCase& c = GetParam();
    // The values follow the member order of PlayerShot, so reordering its members would change
    // what this sets up.
    player_shot[0] = PlayerShot{1, 23, 0, 0, c.x, c.y, c.angle, 20.0};
    MovePlayerShots();
    EXPECT_EQ(player_shot[0].in_use, c.survives ? 1 : 0);
    // The frame count advances even in the call that removes the shot.
    EXPECT_EQ(player_shot[0].frame, 1);
}

constexpr double kUp = -3.1415926535898 / 2;
// The shot moves first and is then tested. Left: -5 - 20 = -25 stays, -25.5 goes. Right: 389 + 20
// = 409 stays, 409.5 goes. Bottom: 475 + 20 = 495 stays, 495.5 goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShotLeaveTest,
    ::testing::Values(LeaveCase{"ReachesMinus47Point5", 100, -27.5, kUp, false},
                      LeaveCase{"ReachesMinus47", 100, -27.0, kUp, true},
                      LeaveCase{"LeftMargin", -5.5, 200, 3.1415926535898, false},
                      LeaveCase{"LeftMarginEdge", -5.0, 200, 3.1415926535898, true},
                      LeaveCase{"RightMargin", 389.5, 200, 0.0, false},
                      LeaveCase{"RightMarginEdge", 389.0, 200, 0.0, true},
                      LeaveCase{"BottomMargin", 100, 475.5, -kUp, false},
                      LeaveCase{"BottomMarginEdge", 100, 475.0, -kUp, true}),
    [](const ::testing::TestParamInfo<LeaveCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(PlayerFixture, ShotFlies20PixelsUpPerMoveAndNewShotsWaitAFrame) {
    player.x = 100.0;
    player.y = 300.0;
    for (int f = 0; f < 3; ++f) {
        Hold({SHOT});
        // Moving before firing is what makes a new shot wait: fired on the third frame at 300 - 30
        // = 270, it first moves on the next call, to 250. Swapping the two calls would move it at
        // once.
        MovePlayerShots();
        FirePlayerShots();
    }
    ASSERT_EQ(player_shot[0].in_use, 1);
    EXPECT_DOUBLE_EQ(player_shot[0].y, 270.0);  // fired this frame, not yet moved
    Hold({});
    MovePlayerShots();
    // Compared with a tolerance because the sine and cosine of the rounded angle can leave tiny
    // errors, also in x.
    EXPECT_NEAR(player_shot[0].y, 250.0, 1e-9);
    EXPECT_NEAR(player_shot[0].x, 90.0, 1e-9);
    EXPECT_EQ(player_shot[0].frame, 1);
}

}  // namespace
