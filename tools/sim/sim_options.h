// Command line of quorvel-sim, the headless driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ShotRequest {
    int pass = 0;
    std::string path;
};

struct SimOptions {
    int frames = -1;         // at most this many passes; -1: until the loop ends
    std::uint32_t seed = 1;  // random source seed
    std::string input_path;  // scripted input
    bool autoplay = false;   // the built-in player
    int practice_phase = 0;  // 1-6: the first title pass starts that boss phase alone
    std::string trace_path;  // one JSON line per pass; "-" is standard output
    std::vector<ShotRequest> shots;
    bool no_render = false;
    bool realtime = false;
    bool window = false;         // a real window and the real clock; input still scripted
    bool virtual_clock = false;  // with --window: the virtual clock (always so for golden runs)
    int close_at = -1;           // a close request arrives at the start of this pass
    int draw_from = 0;         // passes before this one draw nothing (play is the same either way)
    int profile_from = -1;     // under callgrind: count instructions from this pass...
    int profile_to = -1;       // ...up to and including this one
    std::string dir;           // folder of item/ and "story(0).csv"
    std::string golden_check;  // golden file to compare the run with (its args are used)
    std::string golden_write;  // golden file to write (or rewrite) from this run
    std::string golden_out = "golden-diff";  // where thumbnails that differ are written
    // Where the thumbnails are compared from instead of beside the golden
    // file; a missing one is written there.
    std::string golden_pictures;
    // Where settings and scores are read and written; empty: a fresh
    // temporary folder, removed at the end, so a run never touches the
    // player's own files.
    std::string config_dir;
    std::string data_dir;
    std::string record_path;  // write the replay of the game it drives here
    // Keep replays in the data folder as the game does (last, best, kept
    // slots), also in a temporary one; on by itself with --data.
    bool keep_replays = false;
    std::string replay_path;  // play this replay back and check it
    bool help = false;        // print the options and stop
    bool version = false;     // print the version and stop
    bool ask_names = false;   // a game that enters the score table asks a name, as the game does
    // --picture-path: the picture's loops every draw takes (a compositor::Path);
    // -1: the widest this processor runs, as the game.
    int picture_path = -1;
};

// 0 on success; 2 with `error` set for bad arguments.
int ParseSimArgs(int argc, const char* const* argv, SimOptions* options, std::string* error);
