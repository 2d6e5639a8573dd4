// Golden runs: a whole run of the game kept as digests, so that any change in
// what the game does shows up as the first pass and field that differ.
//
// A golden file is text. Its header says how to make the run again ("args"),
// which trace fields are kept ("fields", timing never), the block size, the
// number of passes and the thumbnails ("thumb PASS FILE [DRAW_FROM]", 160 x 120
// PNG files beside it). Then one line a block of passes:
//   b FIRST_PASS BLOCK_DIGEST PASS_HASHES FIELD_HASHES
// BLOCK_DIGEST is 64 bits over every kept field of every pass of the block;
// PASS_HASHES holds 8 bits a pass (names the first pass that differs);
// FIELD_HASHES 16 bits a field over the block (names the fields that differ).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trace.h"

struct GoldenThumb {
    int pass = 0;
    std::string file;    // relative to the golden file's folder
    int draw_from = -1;  // with --no-render, drawing starts here (a pause picture needs the
                         // frame its snapshot was taken from); -1: only the pass itself
};

struct GoldenHeader {
    std::vector<std::string> comments;  // "# ..." lines, kept when rewritten
    std::string args;                   // quorvel-sim arguments that make the run
    std::vector<std::string> fields;
    int block = 64;
    int passes = 0;
    std::vector<GoldenThumb> thumbs;
};

struct GoldenBlock {
    int first_pass = 0;
    std::uint64_t digest = 0;
    std::vector<std::uint8_t> pass_hash;
    std::vector<std::uint16_t> field_hash;
};

// Parses a golden file. False with `error` set when it is malformed.
bool ParseGolden(const std::string& text, GoldenHeader* header, std::vector<GoldenBlock>* blocks,
                 std::string* error);
std::string FormatGolden(const GoldenHeader& header, const std::vector<GoldenBlock>& blocks);

// The fields a new golden file keeps: every trace field.
std::vector<std::string> DefaultGoldenFields(const TraceRecord& record);

// Folds passes into blocks, and in check mode compares each finished block
// with the expected one.
class GoldenRun {
public:
    // `expected` empty: record only.
    GoldenRun(GoldenHeader header, std::vector<GoldenBlock> expected);
    // False once a difference has been found (the run may stop).
    bool AddPass(const TraceRecord& record);
    // Closes the last block; false if the run differs from the expected one.
    bool Finish(int passes);
    const std::string& Mismatch() const { return mismatch_; }
    const std::vector<GoldenBlock>& Blocks() const { return blocks_; }
    const GoldenHeader& Header() const { return header_; }

private:
    void CloseBlock();
    void Compare(const GoldenBlock& got, const GoldenBlock& want);

    GoldenHeader header_;
    std::vector<GoldenBlock> expected_;
    std::vector<GoldenBlock> blocks_;
    GoldenBlock current_;
    std::vector<std::uint64_t> field_state_;  // running hash of each field in this block
    std::vector<TraceRecord> block_records_;  // this block's passes, to report values
    std::string mismatch_;
};

// Thumbnails: the 640 x 480 picture averaged down 4 x 4 to 160 x 120.
constexpr int kThumbW = 160;
constexpr int kThumbH = 120;
void MakeThumbnail(const std::uint32_t* picture, std::uint32_t* thumb);

struct ThumbDifference {
    double mean[3] = {};  // mean absolute difference of red, green, blue (0-255)
    int max[3] = {};      // largest absolute difference of each channel
};
ThumbDifference CompareThumbnails(const std::uint32_t* a, const std::uint32_t* b);
// What a renderer change that looks the same stays within.
bool ThumbWithinTolerance(const ThumbDifference& d);
std::string DescribeThumbDifference(const ThumbDifference& d);
