// The replay file: what is written reads back the same, and every damaged,
// cut or foreign file is refused with a message instead of being played.
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void SetCarry(ReplayHeader& h, const char* name, double value) {
    const int row = CarryRowIndex(name);
    ASSERT_GE(row, 0) << name;
    h.carry.value[row] = value;
}

// A small replay with every field away from its default, runs that need a
// multi-byte length and a last checkpoint on the last pass.
struct Fixture {
    ReplayHeader header;
    std::vector<ReplayRun> runs;
    std::vector<ReplayCheckpoint> checkpoints;

    Fixture() {
        header.start = GAME_START_PHASE_FIRST + 5;  // the last phase alone: the highest start
        header.practice = true;
        header.cleared = true;
        header.seed = 0xdeadbeef;
        header.random_draws = 0x123456789abull;  // more than an old file may ask for
        header.random.seed = header.seed;
        header.random.draws = header.random_draws;
        for (int i = 0; i < RANDOM_STATE_WORDS; ++i)
            header.random.words[i] = 0x9e3779b9u * static_cast<std::uint32_t>(i + 1);
        header.random.position = 17;
        header.date = 1797000000;
        header.score = 118754;
        header.rank = 2;
        header.data_digest = 0x0123456789abcdefull;
        header.start_hold[4] = 2;  // shot held since the title
        // A later game of a sitting: values the earlier games left behind,
        // the phase-change flash's last step below nothing among them.
        const struct {
            const char* name;
            double value;
        } carry[] = {
            {"frame_count", 11630}, {"fade_active", 0},   {"fade_count", 61},  {"fade_kind", 0},
            {"fade_length", 30},    {"fade_alpha", -8.5}, {"result_timer", 1}, {"result_open", 0},
            {"pause_slide", -1},    {"pause_cursor", 2},  {"nudge_offset", 6}, {"nudge_count", 5},
            {"burst_count", 91236}, {"rain_count", 4410}, {"fan_count", 90},   {"laser_count", 7},
            {"bomb_reach", 13.95},
        };
        for (const auto& c : carry) SetCarry(header, c.name, c.value);
        runs = {{1u << 4, 1}, {(1u << 4) | (1u << 0), 300}, {0, 127}, {kReplayButtonMask, 20000}};
        header.passes = 1 + 300 + 127 + 20000;
        checkpoints = {{119, 0x1111}, {239, 0x2222}, {header.passes - 1, 0x3333}};
    }
    std::string Bytes() const {
        return EncodeReplay(header, runs.data(), runs.size(), checkpoints.data(),
                            checkpoints.size());
    }
};

std::string DecodeError(const std::string& bytes) {
    Replay r;
    std::string error;
    if (DecodeReplay(bytes.data(), bytes.size(), &r, &error)) return "";
    return error;
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// Offsets of the layout documented in docs/replay-format.md.
constexpr std::size_t AT_VERSION = 4, AT_START = 6, AT_FLAGS = 7, AT_SCORE = 28, AT_RANK = 32,
                      AT_PASSES = 44, AT_HOLDS = 48, AT_CARRY = 88, AT_FADE_COUNT = 96,
                      AT_FADE_KIND = 100, AT_FADE_LENGTH = 104, AT_FADE_ALPHA = 108,
                      AT_RESULT_TIMER = 116, AT_PAUSE_CURSOR = 128, AT_FAN_COUNT = 168,
                      AT_BOMB_REACH = 176, AT_RANDOM_STATE = 184,
                      AT_RANDOM_POSITION = 184 + 4 * 624, AT_RUN_COUNT = 2682, AT_FIRST_RUN = 2686,
                      AT_DRAWS = 12;
constexpr std::size_t RANDOM_STATE_BYTES = AT_RUN_COUNT - AT_RANDOM_STATE;
constexpr std::size_t VERSION1_CARRY_BYTES = 44;  // nine i32 and one f64

// The bytes of an unnamed file of the newest version as an older `version`
// writes them: the version, and no name after the checkpoints.
std::string OfVersion(std::string bytes, std::uint16_t version) {
    bytes[AT_VERSION] = static_cast<char>(version);
    if (version < kReplayVersionNamed) bytes.pop_back();  // the name's length, 0
    return bytes;
}

void PutF64(std::string& bytes, std::size_t at, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>(bits >> (8 * i));
}

TEST(ReplayFile, RoundTripKeepsEveryField) {
    const Fixture f;
    const std::string bytes = f.Bytes();
    Replay r;
    std::string error;
    ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), &r, &error)) << error;
    const ReplayHeader& h = r.header;
    EXPECT_EQ(h.start, f.header.start);
    EXPECT_TRUE(h.practice);
    EXPECT_TRUE(h.cleared);
    EXPECT_EQ(h.seed, f.header.seed);
    EXPECT_EQ(h.random_draws, f.header.random_draws);
    EXPECT_EQ(h.random.seed, f.header.seed);
    EXPECT_EQ(h.random.draws, f.header.random_draws);
    EXPECT_EQ(0, std::memcmp(h.random.words, f.header.random.words, sizeof h.random.words));
    EXPECT_EQ(h.random.position, 17);
    EXPECT_EQ(h.date, f.header.date);
    EXPECT_EQ(h.score, f.header.score);
    EXPECT_EQ(h.rank, f.header.rank);
    EXPECT_EQ(h.data_digest, f.header.data_digest);
    EXPECT_EQ(h.passes, f.header.passes);
    EXPECT_EQ(0, std::memcmp(h.start_hold, f.header.start_hold, sizeof h.start_hold));
    EXPECT_EQ(h.version, kReplayVersion);
    for (int row = 0; row < CARRY_ROWS; ++row) {
        EXPECT_EQ(h.carry.value[row], f.header.carry.value[row]) << kCarryRows[row].name;
    }
    ASSERT_EQ(r.runs.size(), f.runs.size());
    for (std::size_t i = 0; i < f.runs.size(); ++i) {
        EXPECT_EQ(r.runs[i].buttons, f.runs[i].buttons) << i;
        EXPECT_EQ(r.runs[i].passes, f.runs[i].passes) << i;
    }
    ASSERT_EQ(r.checkpoints.size(), f.checkpoints.size());
    EXPECT_EQ(r.checkpoints.back().pass, f.header.passes - 1);
    EXPECT_EQ(r.checkpoints.back().digest, 0x3333u);
    // Written again, the same bytes: nothing is lost or invented.
    EXPECT_EQ(
        EncodeReplay(h, r.runs.data(), r.runs.size(), r.checkpoints.data(), r.checkpoints.size()),
        bytes);
}

TEST(ReplayFile, LayoutIsLittleEndianAtTheDocumentedOffsets) {
    const std::string bytes = Fixture().Bytes();
    EXPECT_EQ(bytes.substr(0, 4), "QRPL");
    EXPECT_EQ(bytes[AT_VERSION], 6);
    EXPECT_EQ(bytes[AT_VERSION + 1], 0);
    EXPECT_EQ(bytes.back(), 0) << "no name: its length, 0, ends the file";
    EXPECT_EQ(bytes[AT_START], 8);  // the sixth phase alone
    EXPECT_EQ(bytes[AT_FLAGS], 3);
    EXPECT_EQ(static_cast<unsigned char>(bytes[AT_SCORE]), 118754 & 0xff);
    EXPECT_EQ(bytes[AT_HOLDS + 4 * 4], 2);
    EXPECT_EQ(static_cast<unsigned char>(bytes[AT_CARRY]), 11630 & 0xff);
    EXPECT_EQ(bytes[AT_FAN_COUNT], 90);
    EXPECT_EQ(static_cast<unsigned char>(bytes[AT_RANDOM_STATE]), 0xb9);  // the first word
    EXPECT_EQ(bytes[AT_RANDOM_POSITION], 17);
    EXPECT_EQ(bytes[AT_RUN_COUNT], 4);
    // First run: shot (bit 4) for one pass, the length in one byte.
    EXPECT_EQ(bytes[AT_FIRST_RUN], 0x10);
    EXPECT_EQ(bytes[AT_FIRST_RUN + 1], 0);
    EXPECT_EQ(bytes[AT_FIRST_RUN + 2], 1);
    // Second run: 300 passes is two LEB128 bytes, 0xac 0x02.
    EXPECT_EQ(static_cast<unsigned char>(bytes[AT_FIRST_RUN + 5]), 0xac);
    EXPECT_EQ(bytes[AT_FIRST_RUN + 6], 2);
}

TEST(ReplayFile, EveryCutShortFileIsRefusedAsTruncated) {
    const std::string bytes = Fixture().Bytes();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::string error = DecodeError(bytes.substr(0, n));
        EXPECT_NE(error.find("truncated replay"), std::string::npos)
            << "cut at " << n << ": " << error;
    }
}

TEST(ReplayFile, ForeignAndOtherVersionFilesSaySo) {
    const std::string good = Fixture().Bytes();
    std::string png = good;
    png.replace(0, 4, "\x89PNG");
    EXPECT_NE(DecodeError(png).find("not a Quorvel replay"), std::string::npos);

    std::string newer = good;
    newer[AT_VERSION] = 7;
    EXPECT_NE(DecodeError(newer).find("7 is newer than this game reads (6)"), std::string::npos);

    std::string zero = good;
    zero[AT_VERSION] = 0;
    EXPECT_NE(DecodeError(zero).find("0 is unknown"), std::string::npos);

    EXPECT_NE(DecodeError(good + "x").find("goes on after the last checkpoint"), std::string::npos);
}

// The bit above the buttons is the pass's focus pause from version 4 on (5
// has the same layout); a
// version 3 file (the same layout) never held it and is refused with it.
TEST(ReplayFile, APassEventReadsFromVersionFourOnly) {
    struct Case {
        std::uint16_t version;
        std::uint16_t first_run;
        bool reads;
    } cases[] = {
        {4, 0x0410, true}, {5, 0x0410, true},  {6, 0x0410, true},  {3, 0x0410, false},
        {3, 0x0010, true}, {4, 0x0c10, false}, {5, 0x0c10, false}, {6, 0x0c10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " run " << c.first_run);
        std::string bytes = OfVersion(Fixture().Bytes(), c.version);
        bytes[AT_FIRST_RUN] = static_cast<char>(c.first_run);
        bytes[AT_FIRST_RUN + 1] = static_cast<char>(c.first_run >> 8);
        Replay r;
        std::string error;
        ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), &r, &error), c.reads) << error;
        if (c.reads) {
            EXPECT_EQ(r.runs[0].buttons, c.first_run);
        } else {
            EXPECT_NE(error.find("holds an unknown button (byte 2686)"), std::string::npos)
                << error;
        }
    }
}

// From version 6 a replay keeps the name the player gave it after its
// checkpoints, its length first; older files have none, and a name a player
// could not have typed is a damaged file.
TEST(ReplayFile, ANameIsKeptFromVersionSixOnAndReadAsTyped) {
    Fixture f;
    const std::string unnamed = f.Bytes();
    std::snprintf(f.header.name, sizeof f.header.name, "%s", "MY BEST!");
    const std::string named = f.Bytes();
    ASSERT_EQ(named.size(), unnamed.size() + 8);
    EXPECT_EQ(named.substr(unnamed.size() - 1), std::string("\x08") + "MY BEST!");
    Replay r;
    std::string error;
    ASSERT_TRUE(DecodeReplay(named.data(), named.size(), &r, &error)) << error;
    EXPECT_STREQ(r.header.name, "MY BEST!");
    for (std::size_t n = unnamed.size(); n < named.size(); ++n) {
        EXPECT_NE(DecodeError(named.substr(0, n)).find("ends inside the name"), std::string::npos)
            << n;
    }

    const std::size_t at_name = unnamed.size() - 1;
    const std::string before = unnamed.substr(0, at_name);
    const struct {
        const char* what;
        std::string tail;   // the name's length and characters
        const char* error;  // "" when read
        const char* name;
    } cases[] = {
        {"one character", std::string("\x01") + "Q", "", "Q"},
        {"nine", std::string("\x09") + "ABCDEFGHI", "is longer than 8 characters", ""},
        {"lower case", std::string("\x03") + "abc", "holds a character a name may not", ""},
        {"opening with a space", std::string("\x02") + " A", "holds a character a name may not",
         ""},
        {"a byte beyond ASCII", std::string("\x02") + "A\xE9", "holds a character a name may not",
         ""},
        {"something after it", std::string("\x01") + "AB", "goes on after", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = before + c.tail;
        const std::string got = DecodeError(bytes);
        if (*c.error == '\0') {
            ASSERT_EQ(got, "");
            ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), &r, &error));
            EXPECT_STREQ(r.header.name, c.name);
        } else {
            EXPECT_NE(got.find(c.error), std::string::npos) << got;
        }
    }
    const std::string too_long = DecodeError(before + std::string("\x09") + "ABCDEFGHI");
    EXPECT_NE(too_long.find("(byte " + std::to_string(at_name) + ")"), std::string::npos)
        << too_long;

    // A version 5 file ends with its checkpoints: no name, and a name's bytes
    // after them are not one.
    const std::string v5 = OfVersion(unnamed, 5);
    ASSERT_TRUE(DecodeReplay(v5.data(), v5.size(), &r, &error)) << error;
    EXPECT_EQ(r.header.version, 5);
    EXPECT_STREQ(r.header.name, "");
    EXPECT_NE(DecodeError(v5 + "\x01Q").find("goes on after the last checkpoint"),
              std::string::npos);
}

TEST(ReplayFile, DamagedFieldsAreNamedWithTheirOffset) {
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;  // written as 4 bytes, or 1 byte for the one-byte fields
        bool one_byte;
        const char* message;
    } cases[] = {
        {"start point past the last phase", AT_START, 9, true,
         "the start point is unknown (byte 6)"},
        {"unknown flag", AT_FLAGS, 0x83, true, "the flags hold unknown bits (byte 7)"},
        {"boss start outside practice", AT_FLAGS, 1, true, "outside practice"},
        {"negative score", AT_SCORE, 0xffffffffu, false, "the score is negative (byte 28)"},
        {"rank past E", AT_RANK, 6, false, "the rank is unknown"},
        {"no passes", AT_PASSES, 0, false, "the pass count 0 is out of range"},
        {"passes past four hours", AT_PASSES, 864001, false, "out of range"},
        {"negative hold", AT_HOLDS, 0xfffffffeu, false, "negative count"},
        {"hold that the first run lacks", AT_HOLDS + 4, 5, false, "disagree with the first pass"},
        {"unknown veil", AT_FADE_KIND, 7, false, "the veil kind is out of range (byte 100)"},
        {"results timer", AT_RESULT_TIMER, 501, false, "the results timer is out of range"},
        {"pause cursor", AT_PAUSE_CURSOR, 3, false, "the pause cursor is out of range"},
        {"fan counter past a cut-short volley", AT_FAN_COUNT, 91, false,
         "the boss's fan counter is out of range (byte 168)"},
        {"frame clock too near the top to play on", AT_CARRY, 0x7fff0000u, false,
         "the frame clock is out of range (byte 88)"},
        {"running flash past its two slopes", AT_CARRY + 4, 1, false,
         "the veil frame does not fit the running veil (byte 96)"},
        {"random state past its words", AT_RANDOM_POSITION, 625, false,
         "the random state points past its words (byte 2680)"},
        {"run count zero", AT_RUN_COUNT, 0, false, "the run count 0 is out of range (byte 2682)"},
        {"run count past the passes", AT_RUN_COUNT, 0x7fffffff, false, "is out of range"},
        {"unknown button", AT_FIRST_RUN, 0x0810, false, "holds an unknown button (byte 2686)"},
    };
    for (const Case& c : cases) {
        std::string bytes = Fixture().Bytes();
        if (c.one_byte) {
            bytes[c.at] = static_cast<char>(c.value);
        } else if (c.at == AT_FIRST_RUN) {
            bytes[c.at] = static_cast<char>(c.value);
            bytes[c.at + 1] = static_cast<char>(c.value >> 8);
        } else {
            PutU32(bytes, c.at, c.value);
        }
        const std::string error = DecodeError(bytes);
        EXPECT_NE(error.find("damaged replay"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// A running veil whose values disagree names the one that does not fit,
// where it lies.
TEST(ReplayFile, VeilValuesThatDisagreeAreNamedWhereTheyLie) {
    struct Case {
        const char* name;
        const char* row;
        double value;
        const char* message;
    } cases[] = {
        {"a flash of a fade-out's slope", "fade_length", 90,
         "the veil length does not fit the running veil (byte 104)"},
        {"a fade-out of a flash's slope", "fade_kind", 1,
         "the veil length does not fit the running veil (byte 104)"},
        {"a flash past its two slopes", "fade_count", 61,
         "the veil frame does not fit the running veil (byte 96)"},
    };
    for (const Case& c : cases) {
        Fixture f;
        SetCarry(f.header, "fade_active", 1);
        SetCarry(f.header, "fade_count", 10);
        SetCarry(f.header, c.row, c.value);
        const std::string error = DecodeError(f.Bytes());
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
    // The offsets are those of the layout.
    const std::string bytes = Fixture().Bytes();
    EXPECT_EQ(bytes[AT_FADE_LENGTH], 30);
    EXPECT_EQ(bytes[AT_FADE_COUNT], 61);
}

TEST(ReplayFile, RealCarryValuesOutsideWhatTheGameMakesAreRefused) {
    struct Case {
        const char* name;
        std::size_t at;
        double value;
        const char* message;
    } cases[] = {
        {"veil below the flash's last step", AT_FADE_ALPHA, -8.75,
         "the veil strength is out of range (byte 108)"},
        {"veil above full", AT_FADE_ALPHA, 255.5, "the veil strength is out of range"},
        {"veil not a number", AT_FADE_ALPHA, std::nan(""), "the veil strength is out of range"},
        {"negative bomb reach", AT_BOMB_REACH, -0.015,
         "the bomb's reach is out of range (byte 176)"},
        {"endless bomb reach", AT_BOMB_REACH, HUGE_VAL, "the bomb's reach is out of range"},
    };
    for (const Case& c : cases) {
        std::string bytes = Fixture().Bytes();
        PutF64(bytes, c.at, c.value);
        EXPECT_NE(DecodeError(bytes).find(c.message), std::string::npos)
            << c.name << ": " << DecodeError(bytes);
    }
    // The lowest value a veil really reaches reads back.
    std::string lowest = Fixture().Bytes();
    PutF64(lowest, AT_FADE_ALPHA, -8.5);
    EXPECT_EQ(DecodeError(lowest), "");
}

// A file of the first version kept ten carried values; it still plays, with
// the values it lacks at their start-up values and digests without the carry.
TEST(ReplayFile, VersionOneFilesReadWithTheValuesTheyKept) {
    const Fixture f;
    const std::string v2 = OfVersion(f.Bytes(), 2);
    std::string carry1(VERSION1_CARRY_BYTES, '\0');
    PutU32(carry1, 0, 11630);                            // frame clock
    PutU32(carry1, 12, 1);                               // veil kind: fade-out
    PutU32(carry1, 16, 90);                              // veil length
    PutF64(carry1, 20, 200.5);                           // veil strength
    PutU32(carry1, 36, static_cast<std::uint32_t>(-1));  // pause slide
    PutU32(carry1, 40, 2);                               // pause cursor
    std::string v1 = v2.substr(0, AT_CARRY) + carry1 + v2.substr(AT_RUN_COUNT);
    v1[AT_VERSION] = 1;
    PutU32(v1, AT_DRAWS, 5000);  // an old file keeps a count of draws the game can step through
    PutU32(v1, AT_DRAWS + 4, 0);
    Replay r;
    std::string error;
    ASSERT_TRUE(DecodeReplay(v1.data(), v1.size(), &r, &error)) << error;
    EXPECT_EQ(r.header.version, 1);
    // The ten the file kept, then every other row at its start-up value.
    const struct {
        const char* name;
        double value;
    } kept[] = {
        {"frame_count", 11630}, {"fade_active", 0},    {"fade_count", 0},   {"fade_kind", 1},
        {"fade_length", 90},    {"fade_alpha", 200.5}, {"result_timer", 0}, {"result_open", 0},
        {"pause_slide", -1},    {"pause_cursor", 2},
    };
    CarryValues want = StartUpCarry();
    for (const auto& k : kept) want.value[CarryRowIndex(k.name)] = k.value;
    for (int row = 0; row < CARRY_ROWS; ++row) {
        EXPECT_EQ(r.header.carry.value[row], want.value[row]) << kCarryRows[row].name;
    }
    EXPECT_EQ(r.runs.size(), f.runs.size());
    EXPECT_EQ(r.checkpoints.size(), f.checkpoints.size());
}

// A file of the second version kept no random state: the source is seeded
// again and steps through the stored count of draws, so that count is held
// to what a game makes (a flipped bit must not freeze the game).
TEST(ReplayFile, VersionTwoFilesKeepACountOfDrawsThatIsBounded) {
    const std::string v3 = OfVersion(Fixture().Bytes(), 3);
    std::string v2 = v3.substr(0, AT_RANDOM_STATE) + v3.substr(AT_RUN_COUNT);
    v2[AT_VERSION] = 2;
    const struct {
        std::uint64_t draws;
        const char* error;  // "" when read
    } cases[] = {
        {0, ""},
        {kReplayMaxOldDraws, ""},
        {kReplayMaxOldDraws + 1, "the random draws are more than a game makes (byte 12)"},
        {1ull << 63, "the random draws are more than a game makes"},
    };
    for (const auto& c : cases) {
        std::string bytes = v2;
        PutU32(bytes, AT_DRAWS, static_cast<std::uint32_t>(c.draws));
        PutU32(bytes, AT_DRAWS + 4, static_cast<std::uint32_t>(c.draws >> 32));
        Replay r;
        std::string error;
        const bool read = DecodeReplay(bytes.data(), bytes.size(), &r, &error);
        EXPECT_EQ(read, *c.error == '\0') << c.draws << ": " << error;
        if (read) {
            EXPECT_EQ(r.header.random_draws, c.draws);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // The version 3 file asks for any count: its state is put back in one copy.
    EXPECT_EQ(DecodeError(v3), "");
    EXPECT_EQ(v3.size() - v2.size(), RANDOM_STATE_BYTES);
}

TEST(ReplayFile, RunsMustCoverThePassesExactly) {
    struct Case {
        const char* name;
        std::vector<ReplayRun> runs;
        const char* message;
    } cases[] = {
        {"too few", {{1u << 4, 1}, {0, 10}}, "ends before the pass count"},
        {"too many", {{1u << 4, 1}, {0, 30000}}, "runs past the pass count"},
        {"an empty run", {{1u << 4, 1}, {0, 0}, {0, 20427}}, "holds an empty run"},
    };
    for (const Case& c : cases) {
        const Fixture f;
        const std::string bytes = EncodeReplay(f.header, c.runs.data(), c.runs.size(),
                                               f.checkpoints.data(), f.checkpoints.size());
        EXPECT_NE(DecodeError(bytes).find(c.message), std::string::npos)
            << c.name << ": " << DecodeError(bytes);
    }
}

TEST(ReplayFile, CheckpointsMustBeInOrderAndInsideTheGame) {
    struct Case {
        const char* name;
        std::vector<ReplayCheckpoint> checkpoints;
        const char* message;
    } cases[] = {
        {"backwards", {{239, 1}, {119, 2}}, "a checkpoint is out of order"},
        {"twice the same pass", {{119, 1}, {119, 2}}, "a checkpoint is out of order"},
        {"past the last pass", {{20428, 1}}, "a checkpoint is out of order"},
    };
    for (const Case& c : cases) {
        const Fixture f;
        const std::string bytes = EncodeReplay(f.header, f.runs.data(), f.runs.size(),
                                               c.checkpoints.data(), c.checkpoints.size());
        EXPECT_NE(DecodeError(bytes).find(c.message), std::string::npos)
            << c.name << ": " << DecodeError(bytes);
    }
    // Counts larger than what is left in the file: the file was cut short.
    std::string bytes = Fixture().Bytes();
    PutU32(bytes, bytes.size() - 3 * 12 - 4, 4);
    EXPECT_NE(DecodeError(bytes).find("truncated replay: the file ends inside the checkpoints"),
              std::string::npos)
        << DecodeError(bytes);
    bytes = Fixture().Bytes();
    PutU32(bytes, AT_RUN_COUNT, 20000);
    EXPECT_NE(DecodeError(bytes).find("truncated replay: the file ends inside the input section"),
              std::string::npos)
        << DecodeError(bytes);
    PutU32(bytes, AT_PASSES + 0,
           864000);  // a huge pass count does not let a huge run count through
    PutU32(bytes, AT_RUN_COUNT, 864001);
    EXPECT_NE(DecodeError(bytes).find("the run count 864001 is out of range"), std::string::npos)
        << DecodeError(bytes);
}

TEST(ReplayFile, OverlongAndOversizedLengthsAreRefused) {
    const Fixture f;
    const std::string good = f.Bytes();
    // The first run's one-byte length replaced by six continuation bytes.
    std::string overlong =
        good.substr(0, AT_FIRST_RUN + 2) + std::string(5, '\x81') + good.substr(AT_FIRST_RUN + 3);
    EXPECT_NE(DecodeError(overlong).find("is longer than 5 bytes"), std::string::npos)
        << DecodeError(overlong);
    // Five bytes whose value needs 35 bits.
    std::string wide =
        good.substr(0, AT_FIRST_RUN + 2) + "\xff\xff\xff\xff\x7f" + good.substr(AT_FIRST_RUN + 3);
    EXPECT_NE(DecodeError(wide).find("is larger than 32 bits"), std::string::npos)
        << DecodeError(wide);
}

}  // namespace
