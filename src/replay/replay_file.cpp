/*
 * Turns a replay into bytes and back, with no file access of its own. EncodeReplay appends the
 * fields to a Writer in one fixed order: header, button runs, checkpoints, name. DecodeReplay
 * takes a Reader through the same order in four steps, each relying on what the earlier ones
 * checked: the runs are measured against the header's pass count, and so are the checkpoints. The
 * Reader holds the shared position and the first error, so a step that fails simply returns false
 * and the message survives to the end. A change to the order or width of a field has to be made on
 * both sides, with a branch on the version for files already written.
 */
#include "replay/replay_file.h"

#include <cmath>
#include <cstring>

namespace {

// These bits are stored in the file, so their values must stay as they are. A cleared practice
// game has flags 3; a file with 4 set is refused, because that bit has no meaning here.
constexpr std::uint8_t FLAG_CLEARED = 1;
constexpr std::uint8_t FLAG_PRACTICE = 2;
constexpr std::uint8_t FLAGS_KNOWN = FLAG_CLEARED | FLAG_PRACTICE;
constexpr int RUN_MIN_BYTES = 3;      // buttons (2) and a one-byte length
constexpr int CHECKPOINT_BYTES = 12;  // pass (4) and digest (8)
// Each byte carries 7 bits of the value, so four bytes hold 28 bits and a 32-bit length can need a
// fifth.
constexpr int VARINT_MAX_BYTES = 5;   // a 32-bit length
// Builds the file in memory, low byte first whatever the byte order of the machine, because values
// are split by shifts and not copied from memory.
class Writer {
public:
    void Bytes(const void* data, std::size_t n) { out_.append(static_cast<const char*>(data), n); }
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Unsigned(v, 2); }
    void U32(std::uint32_t v) { Unsigned(v, 4); }
    void U64(std::uint64_t v) { Unsigned(v, 8); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    // Stores the bit pattern and not a rounded text or integer, so the value read back is exactly
    // the one the game had.
    void F64(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
    // Writes 7 bits at a time, lowest first, with the top bit set on every byte but the last. 300
    // becomes AC 02: the low seven bits are 2C, marked with 80, and 300 >> 7 leaves 2. Runs
    // shorter than 128 passes take one byte.
    void Varint(std::uint32_t v) {
        while (v >= 0x80) {
            U8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<std::uint8_t>(v));
    }
    // Moves the bytes out, so this must be the last call on the writer.
    std::string Take() { return std::move(out_); }

private:
    void Unsigned(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::string out_;
};

// Reads little-endian fields; the first failure is kept with the name of the
// field and its offset, and every later read fails too.
class Reader {
public:
    // Keeps a pointer to the caller's bytes without copying them: the buffer must outlive the
    // reader.
    Reader(const void* data, std::size_t size)
        : p_(static_cast<const unsigned char*>(data)), size_(size) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Cannot wrap below zero, because the position moves on only after a check that enough bytes
    // remain.
    std::size_t left() const { return size_ - at_; }
    std::size_t at() const { return at_; }

    bool U8(const char* what, std::uint8_t* v) {
        std::uint64_t x = 0;
        if (!Unsigned(what, 1, &x)) return false;
        *v = static_cast<std::uint8_t>(x);
        return true;
    }
    bool U16(const char* what, std::uint16_t* v) {
        std::uint64_t x = 0;
        if (!Unsigned(what, 2, &x)) return false;
        *v = static_cast<std::uint16_t>(x);
        return true;
    }
    bool U32(const char* what, std::uint32_t* v) {
        std::uint64_t x = 0;
        if (!Unsigned(what, 4, &x)) return false;
        *v = static_cast<std::uint32_t>(x);
        return true;
    }
    bool U64(const char* what, std::uint64_t* v) { return Unsigned(what, 8, v); }
    bool I32(const char* what, std::int32_t* v) {
        std::uint32_t x = 0;
        if (!U32(what, &x)) return false;
        *v = static_cast<std::int32_t>(x);
        return true;
    }
    bool I64(const char* what, std::int64_t* v) {
        std::uint64_t x = 0;
        if (!U64(what, &x)) return false;
        *v = static_cast<std::int64_t>(x);
        return true;
    }
    bool F64(const char* what, double* v) {
        std::uint64_t bits = 0;
        if (!U64(what, &bits)) return false;
        std::memcpy(v, &bits, sizeof bits);
        return true;
    }
    // Undoes Writer::Varint: AC 02 gives 2C + (2 << 7) = 44 + 256 = 300. Five bytes can carry 35
    // bits, so the sum is kept in 64 bits and checked against 32 before it is narrowed. A fifth
    // byte that still has its top bit set is refused.
    bool Varint(const char* what, std::uint32_t* v) {
        std::uint64_t value = 0;
        for (int i = 0; i < VARINT_MAX_BYTES; ++i) {
            std::uint8_t byte;
            if (!U8(what, &byte)) return false;
            value |= static_cast<std::uint64_t>(byte & 0x7f) << (7 * i);
            if ((byte & 0x80) == 0) {
                if (value > 0xffffffffull) return Fail(what, "is larger than 32 bits");
                *v = static_cast<std::uint32_t>(value);
                return true;
            }
        }
        return Fail(what, "is longer than 5 bytes");
    }
    bool Magic(const char* expected, std::size_t n) {
        if (left() < n) return Truncated("the magic number");
        if (std::memcmp(p_ + at_, expected, n) != 0) {
            error_ = "not a Quorvel replay (the file does not start with \"QRPL\")";
            return false;
        }
        at_ += n;
        return true;
    }
    // Records a damaged field, naming where it starts.
    bool Fail(const char* what, const std::string& why, std::size_t field_start) {
        // Keeps the first error: a later failure is often a result of it and would name the wrong
        // place. Returning false lets callers write "return r.Fail(...)".
        if (ok())
            error_ = std::string("damaged replay: ") + what + " " + why + " (byte " +
                     std::to_string(field_start) + ")";
        return false;
    }
    // Uses the start of the last integer read, which is right just after reading the field being
    // judged. A check made after further reads must pass its own offset.
    bool Fail(const char* what, const std::string& why) { return Fail(what, why, last_start_); }

    bool Truncated(const char* what) {
        if (ok())
            error_ = std::string("truncated replay: the file ends inside ") + what + " (byte " +
                     std::to_string(size_) + ")";
        return false;
    }

private:
    // Every integer read ends here, so the error check, the bounds check and the noted start hold
    // for all of them. On failure neither the position nor *v changes. The bytes 34 12 read as two
    // give 0x1234.
    bool Unsigned(const char* what, int bytes, std::uint64_t* v) {
        if (!ok()) return false;
        if (left() < static_cast<std::size_t>(bytes)) return Truncated(what);
        last_start_ = at_;
        std::uint64_t x = 0;
        for (int i = 0; i < bytes; ++i) x |= static_cast<std::uint64_t>(p_[at_ + i]) << (8 * i);
        at_ += bytes;
        *v = x;
        return true;
    }

    const unsigned char* p_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::size_t last_start_ = 0;
    std::string error_;
};

// The rows a version-1 file kept, in its order.
constexpr const char* kVersion1Rows[] = {
    "frame_count", "fade_active",  "fade_count",  "fade_kind",   "fade_length",
    "fade_alpha",  "result_timer", "result_open", "pause_slide", "pause_cursor",
};

// Where each carried row starts in the file being read (0: not kept), so a
// row that disagrees with another is named where it lies.
struct CarryOffsets {
    std::size_t at[CARRY_ROWS];
};

// Notes the row's offset before reading it, then stores the value only once it is in range. Whole
// rows take 4 bytes in the file and the others 8, though both end up as doubles in memory.
bool ReadCarryRow(Reader& r, int row, CarryValues* c, CarryOffsets* offsets) {
    const CarryRow& info = kCarryRows[row];
    offsets->at[row] = r.at();
    double value = 0.0;
    if (info.whole) {
        std::int32_t whole = 0;
        if (!r.I32(info.what, &whole)) return false;
        value = whole;
    } else if (!r.F64(info.what, &value)) {
        return false;
    }
    if (!CarryValueValid(row, value)) return r.Fail(info.what, "is out of range");
    c->value[row] = value;
    return true;
}

// Rows the file does not keep stay at their start-up values.
bool ReadCarry(Reader& r, std::uint16_t version, CarryValues* c, CarryOffsets* offsets) {
    *c = StartUpCarry();
    *offsets = CarryOffsets{};
    // Version 1 has its own list of names because its order is fixed by old files, whatever the
    // order of the table now.
    if (version == 1) {
        for (const char* name : kVersion1Rows) {
            if (!ReadCarryRow(r, CarryRowIndex(name), c, offsets)) return false;
        }
        return true;
    }
    // From version 2 the file follows the table's own order, as EncodeReplay does. Moving a row,
    // or changing its rule or its whole flag, therefore changes the file layout.
    for (int row = 0; row < CARRY_ROWS; ++row) {
        if (kCarryRows[row].rule == CarryRule::Carried && !ReadCarryRow(r, row, c, offsets)) {
            return false;
        }
    }
    return true;
}

// Reads the fixed fields in file order and judges each one as soon as it can, so that the error
// names the right byte. The version comes first because it decides which later fields exist.
bool ReadHeader(Reader& r, ReplayHeader* h) {
    if (!r.Magic(kReplayMagic, sizeof kReplayMagic)) return false;
    std::uint16_t version;
    if (!r.U16("the format version", &version)) return false;
    if (version > kReplayVersion) {
        return r.Fail("the format version", std::to_string(version) +
                                                " is newer than this game reads (" +
                                                std::to_string(kReplayVersion) + ")");
    }
    if (version < kReplayVersionOldest) {
        return r.Fail("the format version", std::to_string(version) + " is unknown");
    }
    h->version = version;
    if (!r.U8("the start point", &h->start)) return false;
    if (h->start >= kGameStartCount) return r.Fail("the start point", "is unknown");
    std::uint8_t flags;
    if (!r.U8("the flags", &flags)) return false;
    if (flags & ~FLAGS_KNOWN) return r.Fail("the flags", "hold unknown bits");
    h->cleared = (flags & FLAG_CLEARED) != 0;
    h->practice = (flags & FLAG_PRACTICE) != 0;
    // A game that is not practice can only begin at the stage's beginning, so any other start
    // point needs the practice flag.
    if (h->start != GAME_START_STAGE && !h->practice) {
        return r.Fail("the start point", "is not the stage's beginning outside practice");
    }
    if (!r.U32("the seed", &h->seed) || !r.U64("the random draws", &h->random_draws) ||
        !r.I64("the date", &h->date))
        return false;
    // The date has been read by now, so the offset is given by hand: 4 bytes of magic, 2 of
    // version, 1 of start, 1 of flags and 4 of seed put the draws at byte 12.
    if (version < 3 && h->random_draws > kReplayMaxOldDraws) {
        return r.Fail("the random draws", "are more than a game makes", 12);
    }
    if (h->date < 0) return r.Fail("the date", "is before 1970");
    if (!r.I32("the score", &h->score)) return false;
    if (h->score < 0) return r.Fail("the score", "is negative");
    if (!r.I32("the rank", &h->rank)) return false;
    if (h->rank < -1 || h->rank >= kReplayRanks) return r.Fail("the rank", "is unknown");
    // A rank needs a cleared game, but a cleared game with rank -1 is accepted.
    if (h->rank >= 0 && !h->cleared) return r.Fail("the rank", "is set for a game not cleared");
    if (!r.U64("the data digest", &h->data_digest)) return false;
    if (!r.U32("the pass count", &h->passes)) return false;
    if (h->passes == 0 || h->passes > kReplayMaxPasses) {
        return r.Fail("the pass count", std::to_string(h->passes) + " is out of range");
    }
    for (std::int32_t& hold : h->start_hold) {
        if (!r.I32("the starting hold counts", &hold)) return false;
        if (hold < 0) return r.Fail("the starting hold counts", "hold a negative count");
    }
    CarryOffsets offsets;
    if (!ReadCarry(r, version, &h->carry, &offsets)) return false;
    // Rows can be judged against each other only when all are loaded. By then the last read lies
    // at another row, which is why the offsets were kept.
    if (const int row = CarryValuesInconsistent(h->carry); row >= 0) {
        return r.Fail(kCarryRows[row].what, "does not fit the running veil", offsets.at[row]);
    }
    // Seed and draws are copied from the header fields, as the file stores them once. Before
    // version 3 the words and position stay at their defaults, since the file has none.
    h->random = RandomState{};
    h->random.seed = h->seed;
    h->random.draws = h->random_draws;
    if (version < 3) return true;
    for (std::uint32_t& word : h->random.words) {
        if (!r.U32("the random state", &word)) return false;
    }
    if (!r.U16("the random state", &h->random.position)) return false;
    // A position equal to the number of words is valid: it stands just past the last one.
    if (h->random.position > RANDOM_STATE_WORDS) {
        return r.Fail("the random state", "points past its words", r.at() - 2);
    }
    return true;
}

// Rebuilds the run list and checks that it covers the header's pass count exactly, neither short
// nor over. The header must have been read before, for its version, pass count and hold counts.
bool ReadRuns(Reader& r, Replay* out) {
    const ReplayHeader& h = out->header;
    std::uint32_t count;
    if (!r.U32("the run count", &count)) return false;
    const std::size_t count_at = r.at() - 4;
    // Each run covers at least one pass, so there cannot be more runs than passes.
    if (count == 0 || count > h.passes) {
        return r.Fail("the run count", std::to_string(count) + " is out of range", count_at);
    }
    // Checked before the resize, so a damaged count cannot ask for far more memory than the file
    // could fill. With 2999 bytes left at most 999 runs fit, and a count of 1000 is reported as
    // truncated.
    if (count > r.left() / RUN_MIN_BYTES) return r.Truncated("the input section");
    out->runs.resize(count);
    std::uint64_t covered = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        ReplayRun& run = out->runs[i];
        if (!r.U16("the input section", &run.buttons)) return false;
        const std::size_t run_at = r.at() - 2;
        // Events above the buttons exist from version 4; in an older file those bits are an error.
        if (run.buttons & ~(h.version >= 4 ? kReplayInputMask : kReplayButtonMask)) {
            return r.Fail("the input section", "holds an unknown button", run_at);
        }
        if (!r.Varint("the input section", &run.passes)) return false;
        if (run.passes == 0) return r.Fail("the input section", "holds an empty run", run_at);
        // The sum is 64 bits wide and compared after each run, so a huge length is caught here
        // instead of wrapping round to a small total.
        covered += run.passes;
        if (covered > h.passes) {
            return r.Fail("the input section", "runs past the pass count", run_at);
        }
    }
    if (covered != h.passes) {
        return r.Fail("the input section", "ends before the pass count", count_at);
    }
    // The hold counts include the first pass: a button down on it has a count of at least 1, and
    // one that is up has 0. The run list is not empty here, as a count of 0 was refused above.
    for (int b = 0; b < kReplayButtons; ++b) {
        const bool down = (out->runs[0].buttons >> b) & 1;
        if (down != (h.start_hold[b] > 0)) {
            return r.Fail("the starting hold counts", "disagree with the first pass", count_at);
        }
    }
    return true;
}

// Checkpoints must lie inside the game and rise strictly, so passes 120, 240, 240 are refused at
// the third. None at all is allowed.
bool ReadCheckpoints(Reader& r, Replay* out) {
    std::uint32_t count;
    if (!r.U32("the checkpoint count", &count)) return false;
    if (count > out->header.passes) {
        return r.Fail("the checkpoint count", std::to_string(count) + " is out of range");
    }
    if (count > r.left() / CHECKPOINT_BYTES) return r.Truncated("the checkpoints");
    out->checkpoints.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        ReplayCheckpoint& cp = out->checkpoints[i];
        if (!r.U32("a checkpoint", &cp.pass) || !r.U64("a checkpoint", &cp.digest)) return false;
        if (cp.pass >= out->header.passes || (i > 0 && cp.pass <= out->checkpoints[i - 1].pass)) {
            // Both fields have been read, so stepping back 12 bytes names the start of this
            // checkpoint.
            return r.Fail("a checkpoint", "is out of order", r.at() - CHECKPOINT_BYTES);
        }
    }
    return true;
}

// From version 6: the name's length (0 to 8) and its characters.
bool ReadName(Reader& r, ReplayHeader* h) {
    h->name[0] = '\0';
    if (h->version < kReplayVersionNamed) return true;
    std::uint8_t length;
    if (!r.U8("the name", &length)) return false;
    const std::size_t name_at = r.at() - 1;
    if (length == 0) return true;
    if (length > kReplayNameMax) return r.Fail("the name", "is longer than 8 characters");
    if (r.left() < length) return r.Truncated("the name");
    for (std::uint8_t i = 0; i < length; ++i) {
        // The result needs no check, since the bytes left were compared with the length above.
        std::uint8_t c = 0;
        r.U8("the name", &c);
        h->name[i] = static_cast<char>(c);
    }
    h->name[length] = '\0';
    if (!ValidScoreName(h->name)) {
        h->name[0] = '\0';
        return r.Fail("the name", "holds a character a name may not", name_at);
    }
    return true;
}

}  // namespace

// Writes what it is given without the range checks of the reader: values DecodeReplay would refuse
// make a file that cannot be loaded. The caller keeps the runs matching the pass count and the
// checkpoints in order.
std::string EncodeReplay(const ReplayHeader& h, const ReplayRun* runs, std::size_t run_count,
                         const ReplayCheckpoint* checkpoints, std::size_t checkpoint_count) {
    Writer w;
    w.Bytes(kReplayMagic, sizeof kReplayMagic);
    w.U16(kReplayVersion);
    w.U8(h.start);
    w.U8(static_cast<std::uint8_t>((h.cleared ? FLAG_CLEARED : 0) |
                                   (h.practice ? FLAG_PRACTICE : 0)));
    w.U32(h.seed);
    w.U64(h.random_draws);
    w.I64(h.date);
    w.I32(h.score);
    w.I32(h.rank);
    w.U64(h.data_digest);
    w.U32(h.passes);
    for (std::int32_t hold : h.start_hold) w.I32(hold);
    for (int row = 0; row < CARRY_ROWS; ++row) {
        const CarryRow& info = kCarryRows[row];
        if (info.rule != CarryRule::Carried) continue;
        if (info.whole) {
            w.I32(static_cast<std::int32_t>(h.carry.value[row]));
        } else {
            w.F64(h.carry.value[row]);
        }
    }
    for (std::uint32_t word : h.random.words) w.U32(word);
    w.U16(h.random.position);
    w.U32(static_cast<std::uint32_t>(run_count));
    for (std::size_t i = 0; i < run_count; ++i) {
        w.U16(runs[i].buttons);
        w.Varint(runs[i].passes);
    }
    w.U32(static_cast<std::uint32_t>(checkpoint_count));
    for (std::size_t i = 0; i < checkpoint_count; ++i) {
        w.U32(checkpoints[i].pass);
        w.U64(checkpoints[i].digest);
    }
    // A name the file could not hold again is not written.
    const bool named = ValidScoreName(h.name);
    const std::size_t length = named ? std::strlen(h.name) : 0;
    w.U8(static_cast<std::uint8_t>(length));
    w.Bytes(h.name, length);
    return w.Take();
}

// The size is tested first, so an oversized file is refused before a byte is read. The steps are
// joined by &&, and the first failure skips the rest. `error` is written only on failure.
bool DecodeReplay(const void* data, std::size_t size, Replay* out, std::string* error) {
    Reader r(data, size);
    out->runs.clear();
    out->checkpoints.clear();
    bool ok = size <= kReplayMaxBytes || r.Fail("the file", "is larger than 4 MiB", 0);
    ok = ok && ReadHeader(r, &out->header) && ReadRuns(r, out) && ReadCheckpoints(r, out) &&
         ReadName(r, &out->header);
    // Bytes left over mean the file does not match its version: a version 5 file must end right
    // after its checkpoints, a version 6 file after its name.
    if (ok && r.left() != 0) {
        ok = r.Fail("the file", "goes on after the last checkpoint", r.at());
    }
    if (!ok) *error = r.error();
    return ok;
}
