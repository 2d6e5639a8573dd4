// Every value a replay file may carry into its game, at each end of the range
// the reader accepts, played into each of the boss's six phases as a game
// that inherits it meets them, for a whole period of the phase's pattern. The
// game's arithmetic on a carried value must hold there: under the sanitizers
// an overflow stops the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "carry_check.h"
#include "core/game_start.h"
#include "fx/screen_effects.h"
#include "headless_platform.h"
#include "main/game_loop.h"
#include "platform/platform_control.h"
#include "replay/new_game_carry.h"
#include "replay/replay_file.h"

namespace {

namespace fs = std::filesystem;

// One period of each phase's pattern clock, so every volley it fires is fired.
constexpr int kPatternPeriod[PRACTICE_PHASE_COUNT] = {62, 100, 650, 850, 31, 420};

struct CarryEnd {
    int row;
    bool high;  // the row's highest accepted value, else its lowest
};

void PrintTo(const CarryEnd& end, std::ostream* os) {
    *os << kCarryRows[end.row].name << (end.high ? " at its highest" : " at its lowest");
}

std::vector<CarryEnd> EveryCarriedEnd() {
    std::vector<CarryEnd> ends;
    for (int row = 0; row < CARRY_ROWS; ++row) {
        if (kCarryRows[row].rule != CarryRule::Carried) continue;
        ends.push_back({row, false});
        ends.push_back({row, true});
    }
    return ends;
}

std::string EndName(const ::testing::TestParamInfo<CarryEnd>& info) {
    return std::string(kCarryRows[info.param.row].name) + (info.param.high ? "_high" : "_low");
}

// The start-up values with one row at its end; a running veil takes a
// flash's slope, as the reader asks of a veil that runs.
CarryValues WithEnd(const CarryEnd& end) {
    CarryValues carry = StartUpCarry();
    const CarryRow& row = kCarryRows[end.row];
    carry.value[end.row] = end.high ? row.high : row.low;
    if (carry.value[CarryRowIndex("fade_active")] != 0) {
        carry.value[CarryRowIndex("fade_length")] = FADE_FLASH_LENGTH;
    }
    return carry;
}

class CarryExtremes : public ::testing::TestWithParam<CarryEnd> {
protected:
    void SetUp() override {
        dir_ = FreshTestFolder("carry");
        ConfigureHeadlessGame(dir_, dir_);
    }
    void TearDown() override {
        SetLoopHooks(LoopHooks{});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_P(CarryExtremes, EveryBossPatternPlaysFromIt) {
    // The values as a replay file holds them: the reader must take them.
    ReplayHeader header;
    header.passes = 1;
    header.carry = WithEnd(GetParam());
    const ReplayRun run{0, 1};
    const std::string bytes = EncodeReplay(header, &run, 1, nullptr, 0);
    Replay file;
    std::string error;
    ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), &file, &error)) << error;

    const CarriedPhaseRun played = PlayCarriedPhases(file.header.carry, kPatternPeriod);
    for (int phase = 0; phase < PRACTICE_PHASE_COUNT; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase + 1));
        EXPECT_GE(played.pattern_passes[phase], kPatternPeriod[phase]);
        EXPECT_EQ(played.counter_at_start[phase], file.header.carry.value[PhaseCounterRow(phase)]);
    }
}

INSTANTIATE_TEST_SUITE_P(EachCarriedRow, CarryExtremes, ::testing::ValuesIn(EveryCarriedEnd()),
                         EndName);

}  // namespace
