// The driver's side of golden runs: reads the golden file (its "args" make
// the run), feeds every pass to the digests, pictures the thumbnail passes,
// and at the end writes the file or reports the first difference.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "golden.h"
#include "sim_options.h"

class GoldenSession {
public:
    // Reads the golden file named by the options, if any, and adds its
    // "args" to the command line. False with `error` set when it cannot.
    static bool Prepare(std::vector<std::string>* args, std::string* error);

    bool Active() const { return run_ != nullptr; }
    bool Start(const SimOptions& options, std::string* error);
    bool WantsDrawing(int pass) const;  // with --no-render: is this pass drawn?
    void Picture(int pass);             // the frame of a thumbnail pass, just before it is shown
    bool AddPass(const PassFields& record);  // false once the run differs
    int Finish(int passes);                  // exit code: 0 written or matching, 1 different

private:
    const GoldenThumb* ThumbAt(int pass) const;

    SimOptions options_;
    std::string dir_;           // folder of the golden file, ends with '/'
    std::string pictures_dir_;  // folder of the thumbnails, ends with '/'
    std::unique_ptr<GoldenRun> run_;
    std::vector<std::string> thumb_failures_;
    std::string carry_failure_;  // the first pass whose carry does not read back
    std::vector<std::uint32_t> picture_, thumb_, expected_;
};
