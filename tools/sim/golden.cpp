/*
 * Condenses a run's trace records into blocks of hashes and checks them against expected blocks,
 * naming the pass and fields that differ. AddPass takes one record per pass and Finish ends the
 * run; CloseBlock turns the running hashes into a GoldenBlock and hands it to Compare when there
 * is one to match. The first message put in mismatch_ stops further passes. With no expected
 * blocks the same path only collects, in the form FormatGolden writes and ParseGolden reads.
 * Separately, pictures are averaged down to thumbnails and compared within tolerances.
 */
#include "golden.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// FNV-1a over the bytes of text, continuing from h, so chained calls give a hash that depends on
// field order.
std::uint64_t Fnv(std::uint64_t h, const char* text) {
    for (; *text; ++text) {
        h ^= static_cast<unsigned char>(*text);
        h *= kFnvPrime;
    }
    h ^= 0xff;  // field separator: "1","23" never hashes like "12","3"
    return h * kFnvPrime;
}

// A renderer that draws the same scene may move edges by a pixel and round
// blends differently; a missing or misplaced sprite moves far more.
constexpr double kMeanTolerance = 2.0;
// A black-and-white edge moving one pixel across a 4x4 cell adds 4 * 255 = 1020 to its sum, which
// MakeThumbnail turns into 64: just allowed.
constexpr int kMaxTolerance = 64;

// Only lower-case digits are accepted, as FormatGolden writes them. Up to 16 digits fit the
// result, and *value is left alone on failure.
bool ParseHex(const std::string& text, size_t from, size_t digits, std::uint64_t* value) {
    if (from + digits > text.size()) return false;
    std::uint64_t v = 0;
    for (size_t i = from; i < from + digits; ++i) {
        const char c = text[i];
        int d = 0;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            return false;
        }
        v = v << 4 | static_cast<std::uint64_t>(d);
    }
    *value = v;
    return true;
}

// A field's value for a message; "(none)" when the record lacks it.
std::string ValueOf(const TraceRecord& record, const std::string& name) {
    const char* value = TraceValue(record, name.c_str());
    return value ? value : "(none)";
}

}  // namespace

std::vector<std::string> DefaultGoldenFields(const TraceRecord& record) {
    std::vector<std::string> fields;
    for (int i = 0; i < record.count; ++i) fields.push_back(record.name[i]);
    return fields;
}

// The first word of a line decides how the rest is read. The fields line must come before the
// block lines, whose field hashes are counted against it. After a failure, header and blocks keep
// what was read before it.
bool ParseGolden(const std::string& text, GoldenHeader* header, std::vector<GoldenBlock>* blocks,
                 std::string* error) {
    *header = GoldenHeader{};
    blocks->clear();
    std::istringstream in(text);
    std::string line;
    int line_number = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(line_number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty()) continue;
        if (line[0] == '#') {
            header->comments.push_back(line);
            continue;
        }
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "args") {
            std::getline(words >> std::ws, header->args);
        } else if (key == "fields") {
            for (std::string f; words >> f;) header->fields.push_back(f);
        } else if (key == "block") {
            if (!(words >> header->block) || header->block < 1 || header->block > 4096) {
                return fail("bad block size");
            }
        } else if (key == "passes") {
            if (!(words >> header->passes) || header->passes < 0) return fail("bad pass count");
        } else if (key == "thumb") {
            GoldenThumb t;
            if (!(words >> t.pass >> t.file)) return fail("expected thumb PASS FILE [DRAW_FROM]");
            // A failed read can leave 0, which FormatGolden would write out as a real value; -1
            // marks it absent.
            if (!(words >> t.draw_from)) t.draw_from = -1;
            header->thumbs.push_back(t);
        } else if (key == "b") {
            GoldenBlock b;
            std::string digest, passes, fields;
            if (!(words >> b.first_pass >> digest >> passes >> fields))
                return fail("short block line");
            std::uint64_t v = 0;
            if (digest.size() != 16 || !ParseHex(digest, 0, 16, &v))
                return fail("bad block digest");
            b.digest = v;
            if (passes.size() % 2 != 0) return fail("bad pass hashes");
            for (size_t i = 0; i < passes.size(); i += 2) {
                if (!ParseHex(passes, i, 2, &v)) return fail("bad pass hashes");
                b.pass_hash.push_back(static_cast<std::uint8_t>(v));
            }
            // Four hex digits per field: two fields need a word of exactly 8.
            if (fields.size() != header->fields.size() * 4) return fail("bad field hashes");
            for (size_t i = 0; i < fields.size(); i += 4) {
                if (!ParseHex(fields, i, 4, &v)) return fail("bad field hashes");
                b.field_hash.push_back(static_cast<std::uint16_t>(v));
            }
            blocks->push_back(std::move(b));
        } else {
            return fail("unknown line \"" + key + "\"");
        }
    }
    if (header->fields.empty()) return fail("no fields line");
    return true;
}

std::string FormatGolden(const GoldenHeader& header, const std::vector<GoldenBlock>& blocks) {
    std::string out;
    for (const std::string& c : header.comments) out += c + "\n";
    out += "args " + header.args + "\n";
    out += "fields";
    for (const std::string& f : header.fields) out += " " + f;
    out += "\nblock " + std::to_string(header.block) + "\n";
    out += "passes " + std::to_string(header.passes) + "\n";
    for (const GoldenThumb& t : header.thumbs) {
        out += "thumb " + std::to_string(t.pass) + " " + t.file;
        if (t.draw_from >= 0) out += " " + std::to_string(t.draw_from);
        out += "\n";
    }
    char hex[20];
    for (const GoldenBlock& b : blocks) {
        std::snprintf(hex, sizeof hex, "%016" PRIx64, b.digest);
        out += "b " + std::to_string(b.first_pass) + " " + hex + " ";
        for (std::uint8_t h : b.pass_hash) {
            // Zero padding keeps the width fixed, because ParseGolden cuts the joined digits by
            // position: 5 must be written 05.
            std::snprintf(hex, sizeof hex, "%02x", h);
            out += hex;
        }
        out += " ";
        for (std::uint16_t h : b.field_hash) {
            std::snprintf(hex, sizeof hex, "%04x", h);
            out += hex;
        }
        out += "\n";
    }
    return out;
}

// An empty expected list makes this a recording run, with nothing compared. Otherwise its field
// hashes must follow the order of header.fields, since Compare matches them by index.
GoldenRun::GoldenRun(GoldenHeader header, std::vector<GoldenBlock> expected)
    : header_(std::move(header)), expected_(std::move(expected)) {
    block_records_.reserve(static_cast<size_t>(header_.block));
}

// Feeds each value to three hashes: the digest of the whole block, the hash of this pass, and the
// field's own hash through the block. Comparison waits until the block closes, so false may come
// several passes after the change that caused it.
bool GoldenRun::AddPass(const TraceRecord& record) {
    if (!mismatch_.empty()) return false;
    const size_t fields = header_.fields.size();
    if (current_.pass_hash.empty()) {
        current_.first_pass = record.pass;
        current_.digest = kFnvOffset;
        field_state_.assign(fields, kFnvOffset);
        block_records_.clear();
    }
    std::uint64_t pass_hash = kFnvOffset;
    for (size_t i = 0; i < fields; ++i) {
        const char* value = TraceValue(record, header_.fields[i].c_str());
        if (!value) value = "(none)";
        current_.digest = Fnv(current_.digest, value);
        pass_hash = Fnv(pass_hash, value);
        field_state_[i] = Fnv(field_state_[i], value);
    }
    // Shifts bind before ^, so this keeps bits 0-7 xored with bits 32-39. Different passes can
    // share a byte by chance, so it only helps to locate a difference that the digest has shown.
    current_.pass_hash.push_back(static_cast<std::uint8_t>(pass_hash ^ pass_hash >> 32));
    block_records_.push_back(record);
    if (static_cast<int>(current_.pass_hash.size()) == header_.block) CloseBlock();
    return mismatch_.empty();
}

// Does nothing on an empty block, so Finish may call it right after a full one closed.
// block_records_ stays filled, because Finish still reads the last record from it.
void GoldenRun::CloseBlock() {
    if (current_.pass_hash.empty()) return;
    current_.field_hash.clear();
    for (std::uint64_t h : field_state_) {
        // Xors the four 16-bit quarters together: 0x0001000200040008 becomes 0x000f.
        current_.field_hash.push_back(static_cast<std::uint16_t>(h ^ h >> 16 ^ h >> 32 ^ h >> 48));
    }
    blocks_.push_back(current_);
    const size_t index = blocks_.size() - 1;
    if (!expected_.empty() && mismatch_.empty()) {
        if (index < expected_.size()) {
            Compare(blocks_[index], expected_[index]);
        } else {
            mismatch_ = "the run goes on past the golden run's last pass " +
                        std::to_string(header_.passes - 1) + "; pass " +
                        std::to_string(current_.first_pass) + " has func_state " +
                        ValueOf(block_records_.front(), "func_state");
        }
    }
    // The empty pass_hash tells the next AddPass to start a new block.
    current_ = GoldenBlock{};
}

void GoldenRun::Compare(const GoldenBlock& got, const GoldenBlock& want) {
    if (got.digest == want.digest && got.pass_hash.size() == want.pass_hash.size()) return;
    const size_t passes = std::min(got.pass_hash.size(), want.pass_hash.size());
    size_t first = 0;
    while (first < passes && got.pass_hash[first] == want.pass_hash[first]) ++first;
    std::string where;
    const int last_got = got.first_pass + static_cast<int>(got.pass_hash.size()) - 1;
    const int last_want = want.first_pass + static_cast<int>(want.pass_hash.size()) - 1;
    // All shared passes agree but the run is longer: with 3 hashes against 2, first is 2, the
    // index of the first extra record.
    if (first == passes && got.pass_hash.size() > want.pass_hash.size()) {
        mismatch_ = "the run goes on past the golden run's last pass " + std::to_string(last_want) +
                    "; pass " + std::to_string(last_want + 1) + " has func_state " +
                    ValueOf(block_records_[first], "func_state");
        return;
    }
    if (first == passes && got.pass_hash.size() < want.pass_hash.size()) {
        where = "the run ended at pass " + std::to_string(last_got) + "; the golden run goes on to pass " +
                std::to_string(last_want);
    } else {
        if (first == passes) first = 0;  // every short hash agreed by chance: name the block
        where = "first difference at pass " + std::to_string(got.first_pass + static_cast<int>(first));
    }
    std::string fields;
    // When the run ended early, first equals the number of records, say 3 for records 0 to 2, so
    // the index is held to the last one.
    const TraceRecord& at = block_records_[std::min(first, block_records_.size() - 1)];
    for (size_t i = 0; i < header_.fields.size(); ++i) {
        // Field hashes cover the whole block, so a field listed here may have changed only after
        // the pass whose value is printed.
        if (got.field_hash[i] == want.field_hash[i]) continue;
        fields += (fields.empty() ? "" : ", ") + header_.fields[i] + " (now " +
                  ValueOf(at, header_.fields[i]) + ")";
    }
    mismatch_ =
        where + " (passes " + std::to_string(got.first_pass) + "-" +
        std::to_string(got.first_pass + static_cast<int>(got.pass_hash.size()) - 1) +
        "); fields that differ in these passes: " + (fields.empty() ? "(none named)" : fields);
}

bool GoldenRun::Finish(int passes) {
    // Must come before header_.passes is overwritten: CloseBlock quotes the golden run's last pass
    // from it.
    CloseBlock();
    header_.passes = passes;
    if (expected_.empty() || !mismatch_.empty()) return mismatch_.empty();
    // Compare catches a run cut short inside a block; this catches one that stops on a block
    // boundary. With blocks of 256 and a golden run of 600 passes from 0, stopping after 512
    // leaves 2 blocks against 3, and the message gives 512 + 88 = 600.
    if (blocks_.size() < expected_.size()) {
        mismatch_ =
            "the run ended after " + std::to_string(passes) + " passes; the golden run has " +
            std::to_string(expected_.size() > 0
                               ? expected_.back().first_pass +
                                     static_cast<int>(expected_.back().pass_hash.size())
                               : 0) +
            " (func_state now " +
            (block_records_.empty() ? "?" : ValueOf(block_records_.back(), "func_state")) + ")";
    }
    return mismatch_.empty();
}

// Averages each 4x4 cell, so picture must be 640 pixels wide with at least 4 * kThumbH rows. The
// top byte of a pixel is ignored and comes out as 0.
void MakeThumbnail(const std::uint32_t* picture, std::uint32_t* thumb) {
    for (int ty = 0; ty < kThumbH; ++ty) {
        for (int tx = 0; tx < kThumbW; ++tx) {
            unsigned sum[3] = {};
            for (int y = ty * 4; y < ty * 4 + 4; ++y) {
                for (int x = tx * 4; x < tx * 4 + 4; ++x) {
                    const std::uint32_t p = picture[y * 640 + x];
                    sum[0] += p >> 16 & 0xff;
                    sum[1] += p >> 8 & 0xff;
                    sum[2] += p & 0xff;
                }
            }
            // Adding 8 rounds to the nearest: a sum of 40 gives 3. The largest sum, 16 * 255 =
            // 4080, gives 255, so no channel spills into its neighbour.
            thumb[ty * kThumbW + tx] =
                (sum[0] + 8) / 16 << 16 | (sum[1] + 8) / 16 << 8 | (sum[2] + 8) / 16;
        }
    }
}

ThumbDifference CompareThumbnails(const std::uint32_t* a, const std::uint32_t* b) {
    ThumbDifference d;
    double total[3] = {};
    for (int i = 0; i < kThumbW * kThumbH; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            // Both channels become int before the subtraction, since an unsigned difference would
            // wrap when b is the brighter one.
            const int diff = std::abs(static_cast<int>(a[i] >> shift & 0xff) -
                                      static_cast<int>(b[i] >> shift & 0xff));
            total[c] += diff;
            d.max[c] = std::max(d.max[c], diff);
        }
    }
    for (int c = 0; c < 3; ++c) d.mean[c] = total[c] / (kThumbW * kThumbH);
    return d;
}

// Every channel must keep within both limits, which are themselves allowed. The mean shows a
// slight change spread over the picture; the largest shows a small spot that the mean would
// dilute.
bool ThumbWithinTolerance(const ThumbDifference& d) {
    for (int c = 0; c < 3; ++c) {
        if (d.mean[c] > kMeanTolerance || d.max[c] > kMaxTolerance) return false;
    }
    return true;
}

// The limits come from the constants ThumbWithinTolerance tests, so the message follows when they
// change.
std::string DescribeThumbDifference(const ThumbDifference& d) {
    char text[160];
    std::snprintf(
        text, sizeof text,
        "mean difference r %.2f g %.2f b %.2f (at most %.1f), largest r %d g %d b %d (at most %d)",
        d.mean[0], d.mean[1], d.mean[2], kMeanTolerance, d.max[0], d.max[1], d.max[2],
        kMaxTolerance);
    return text;
}
