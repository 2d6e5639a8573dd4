/*
 * Ties a run of the game to a golden file: the file's args are spliced into the command line, each
 * pass's trace goes to a GoldenRun, and chosen frames are shrunk to thumbnails and saved or
 * compared. Prepare has to come before the options are parsed and Start after, since Start works
 * from the parsed options and creates run_. With no golden file named, run_ stays null and the
 * later calls let the run go on untouched. Thumbnail and carry failures are only noted as passes
 * go by; Finish reports them and folds them into the exit code.
 */
#include "golden_session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "carry_check.h"
#include "platform/platform_control.h"

namespace {

// False only when the file cannot be opened, with `text` left alone; an empty file gives true and
// an empty text, for the parser to judge.
bool ReadText(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

// Keeps the slash, so that a file name can be appended directly: "runs/a.txt" gives "runs/". A
// bare name gives "", which leaves thumbnail names relative to the current folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The run's own arguments, for the "args" line of a new golden file.
std::string RunArgs(const SimOptions& o) {
    std::string args;
    // Puts a space before each word but the first: seed 1 with 600 frames gives "--seed 1 --frames
    // 600".
    auto add = [&](const std::string& word) { args += (args.empty() ? "" : " ") + word; };
    if (o.autoplay) add("--autoplay");
    add("--seed " + std::to_string(o.seed));
    if (!o.input_path.empty()) add("--input " + o.input_path);
    // A negative number means the option was not given, so a limit of 0 is still written out.
    if (o.frames >= 0) add("--frames " + std::to_string(o.frames));
    if (o.close_at >= 0) add("--close-at " + std::to_string(o.close_at));
    if (o.no_render) add("--no-render");
    if (o.keep_replays) add("--keep-replays");
    return args;
}

}  // namespace

// Searches the raw words, because the file found here supplies options that are yet to be parsed.
// When a golden option is repeated, the last path counts.
bool GoldenSession::Prepare(std::vector<std::string>* args, std::string* error) {
    std::string path;
    for (size_t i = 0; i + 1 < args->size(); ++i) {
        if ((*args)[i] == "--golden" || (*args)[i] == "--golden-write") path = (*args)[i + 1];
    }
    std::string text;
    // A file that cannot be read is no error yet: Start refuses it for a check and begins a new
    // one for a write.
    if (path.empty() || !ReadText(path, &text)) return true;  // a new file takes the command line
    GoldenHeader header;
    std::vector<GoldenBlock> blocks;
    if (!ParseGolden(text, &header, &blocks, error)) {
        *error = path + ": " + *error;
        return false;
    }
    std::istringstream words(header.args);
    std::vector<std::string> from_file;
    for (std::string w; words >> w;) from_file.push_back(w);
    // The file's words go right after the program name, ahead of those typed: "sim --golden g"
    // with args "--seed 7" becomes "sim --seed 7 --golden g". A path was found, so there are at
    // least two words and begin() + 1 is valid.
    args->insert(args->begin() + 1, from_file.begin(), from_file.end());
    return true;
}

bool GoldenSession::Start(const SimOptions& options, std::string* error) {
    options_ = options;
    const bool check = !options.golden_check.empty();
    const std::string& path = check ? options.golden_check : options.golden_write;
    if (path.empty()) return true;
    dir_ = FolderOf(path);
    pictures_dir_ = options.golden_pictures.empty() ? dir_ : options.golden_pictures + "/";
    GoldenHeader header;
    std::vector<GoldenBlock> expected;
    std::string text;
    if (ReadText(path, &text)) {
        if (!ParseGolden(text, &header, &expected, error)) return false;
    } else if (check) {
        *error = "cannot read " + path;
        return false;
    } else {
        header.comments.push_back("# Golden run of quorvel-sim; remake with tools/update-golden.");
    }
    // Remaking a file keeps its comments, args, block size and thumbnail list. The fields are
    // taken afresh from the current trace, and the old blocks are dropped so that GoldenRun
    // records without comparing.
    if (!check) {
        header.args = header.args.empty() ? RunArgs(options) : header.args;
        PassFields names;  // every field of today's trace
        CollectTrace(0, &names);
        header.fields = DefaultGoldenFields(names);
        expected.clear();
    }
    run_ = std::make_unique<GoldenRun>(header, std::move(expected));
    // Picture fills these through bare pointers, so they need their full size before the first
    // pass. expected_ holds a stored thumbnail's pixels, not the expected blocks.
    picture_.resize(640 * 480);
    thumb_.resize(kThumbW * kThumbH);
    expected_.resize(kThumbW * kThumbH);
    return true;
}

// The result points into run_'s own header and lives as long as run_. If two entries name the same
// pass, the first is used.
const GoldenThumb* GoldenSession::ThumbAt(int pass) const {
    if (!run_) return nullptr;
    for (const GoldenThumb& t : run_->Header().thumbs) {
        if (t.pass == pass) return &t;
    }
    return nullptr;
}

// In a window a frame is drawn after the last one was shown, and showing it
// may leave the renderer in a state the next frame meets: the passes just
// before a thumbnail are drawn and shown too.
constexpr int kWindowLeadPasses = 2;

bool GoldenSession::WantsDrawing(int pass) const {
    if (!run_) return false;
    const int lead = options_.window ? kWindowLeadPasses : 0;
    for (const GoldenThumb& t : run_->Header().thumbs) {
        // An entry's own draw_from replaces the lead. For a thumbnail at pass 100, a window run
        // draws 98 to 100, a headless one only 100, and draw_from 90 gives 90 to 100 in both.
        const int from = t.draw_from >= 0 ? t.draw_from : t.pass - lead;
        if (pass >= from && pass <= t.pass) return true;
    }
    return false;
}

// A failure is noted and the run goes on, so one run can report several bad thumbnails.
void GoldenSession::Picture(int pass) {
    const GoldenThumb* t = ThumbAt(pass);
    if (!t) return;
    const std::string expected_path = pictures_dir_ + t->file;
    if (ReadScreen(picture_.data()) != 0) {
        thumb_failures_.push_back("pass " + std::to_string(pass) +
                                  ": the picture could not be read");
        return;
    }
    MakeThumbnail(picture_.data(), thumb_.data());
    // When writing, this run's thumbnail becomes the stored one and there is nothing to compare.
    if (!options_.golden_write.empty()) {
        if (SavePicturePng(expected_path.c_str(), kThumbW, kThumbH, thumb_.data()) != 0) {
            thumb_failures_.push_back("cannot write " + expected_path);
        }
        return;
    }
    if (LoadPicturePng(expected_path.c_str(), kThumbW, kThumbH, expected_.data()) != 0) {
        std::string failure = "pass " + std::to_string(pass) + ": cannot read " + expected_path;
        // A renderer's own set starts from a first run: look at it, then commit it.
        if (!options_.golden_pictures.empty() && !std::filesystem::exists(expected_path) &&
            SavePicturePng(expected_path.c_str(), kThumbW, kThumbH, thumb_.data()) == 0) {
            failure += "; this run's thumbnail is written there, look at it";
        }
        thumb_failures_.push_back(failure);
        return;
    }
    const ThumbDifference d = CompareThumbnails(thumb_.data(), expected_.data());
    if (ThumbWithinTolerance(d)) return;
    std::error_code ignored;  // a folder that cannot be made shows as the file not written
    std::filesystem::create_directories(options_.golden_out, ignored);
    const std::string out = options_.golden_out + "/" + t->file;
    // Swaps the four characters of ".png" for a longer ending: "golden-diff/boss.png" gives
    // "golden-diff/boss.full.png". Thumbnail names must therefore end in a four-character
    // extension.
    const std::string full = out.substr(0, out.size() - 4) + ".full.png";
    const bool kept = SavePicturePng(out.c_str(), kThumbW, kThumbH, thumb_.data()) == 0 &&
                      SavePicturePng(full.c_str(), 640, 480, picture_.data()) == 0;
    thumb_failures_.push_back("pass " + std::to_string(pass) + " picture " + t->file + ": " +
                              DescribeThumbDifference(d) +
                              (kept ? "; this run's thumbnail is " : "; could not write ") + out);
}

bool GoldenSession::AddPass(const PassFields& record) {
    if (!run_) return true;
    // Tested until the first failure, so the message names the earliest pass. A carry failure does
    // not stop the run; the return value speaks for the digests alone.
    if (carry_failure_.empty()) {
        const std::string error = CarryRoundTripError();
        if (!error.empty()) {
            carry_failure_ = "pass " + std::to_string(record.pass) +
                             ": the carry would not survive a replay file: " + error;
        }
    }
    return run_->AddPass(record);
}

int GoldenSession::Finish(int passes) {
    if (!run_) return 0;
    const bool check = !options_.golden_check.empty();
    // Needed in write mode too: it closes the last block, which Blocks() must hold before the file
    // is formatted.
    const bool same = run_->Finish(passes);
    if (!check) {
        const std::string text = FormatGolden(run_->Header(), run_->Blocks());
        std::ofstream out(options_.golden_write, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "quorvel-sim: cannot write %s\n", options_.golden_write.c_str());
            return 1;
        }
        // The golden file has been written by now; a failed thumbnail or carry still makes the
        // exit code 1.
        for (const std::string& f : thumb_failures_)
            std::fprintf(stderr, "quorvel-sim: %s\n", f.c_str());
        if (!carry_failure_.empty()) {
            std::fprintf(stderr, "quorvel-sim: %s\n", carry_failure_.c_str());
            return 1;
        }
        std::printf("golden: wrote %s (%d passes)\n", options_.golden_write.c_str(), passes);
        return thumb_failures_.empty() ? 0 : 1;
    }
    if (!same) {
        std::printf("golden: %s differs: %s\n", options_.golden_check.c_str(),
                    run_->Mismatch().c_str());
    }
    for (const std::string& f : thumb_failures_) {
        std::printf("golden: %s: %s\n", options_.golden_check.c_str(), f.c_str());
    }
    if (!carry_failure_.empty()) {
        std::printf("golden: %s: %s\n", options_.golden_check.c_str(), carry_failure_.c_str());
    }
    // A match needs all three: equal digests, no thumbnail failure and a carry that reads back.
    if (same && thumb_failures_.empty() && carry_failure_.empty()) {
        std::printf("golden: %s matches (%d passes)\n", options_.golden_check.c_str(), passes);
        return 0;
    }
    return 1;
}
