/*
 * Turns the command line into a SimOptions in two stages: a loop that reads one option at a time,
 * then checks for options that cannot go together. Values are stored in the caller's struct as
 * they are met, so a failed call leaves the earlier ones in place, and an option that is not given
 * keeps whatever the struct held before. A repeated option replaces its earlier value, except
 * --shot, which adds another picture to the list. The first problem found ends the parsing with
 * one message.
 */
#include "sim_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "picture/compositor.h"

namespace {

// Accepts text only when the whole of it is a decimal number from 0 to max, and writes *value only
// then. "12" gives 12, while "12x" fails because strtoll stops at the x. Empty text is refused up
// front, since strtoll would give 0 for it with end already at the terminator.
bool ParseCount(const char* text, long long max, long long* value) {
    if (!text || !*text) return false;
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < 0 || v > max) return false;
    *value = v;
    return true;
}

}  // namespace

int ParseSimArgs(int argc, const char* const* argv, SimOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Whatever comes next counts as the value, even if it looks like an option: in "--seed
        // --autoplay" the seed's text is "--autoplay", which ParseCount then refuses. It is null
        // for the last argument.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Must succeed before value is used, as value may be null. It also moves i past the value,
        // so that the loop does not read it as an option; value was fetched before that and still
        // points to the right text.
        auto need_value = [&]() -> bool {
            if (value) {
                ++i;
                return true;
            }
            *error = arg + " needs a value";
            return false;
        };
        // Gives back the exit code, so a branch can set the message and leave in one return
        // statement.
        auto bad = [&](const std::string& why) {
            *error = arg + ": " + why;
            return 2;
        };
        long long n = 0;
        if (arg == "--frames") {
            if (!need_value()) return 2;
            // The limit of 2000000000 lies below the largest 32-bit int, 2147483647, so the cast
            // to int keeps the number.
            if (!ParseCount(value, 2000000000, &n)) return bad("expected a count of passes");
            options->frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!need_value()) return 2;
            if (!ParseCount(value, 0xffffffffLL, &n)) return bad("expected a number 0-4294967295");
            options->seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--input") {
            if (!need_value()) return 2;
            options->input_path = value;
        } else if (arg == "--autoplay") {
            options->autoplay = true;
        } else if (arg == "--practice") {
            if (!need_value()) return 2;
            // ParseCount lets 0 through, but a practice_phase of 0 means no practice, so 0 is
            // refused here.
            if (!ParseCount(value, 6, &n) || n < 1) return bad("expected a boss phase 1-6");
            options->practice_phase = static_cast<int>(n);
        } else if (arg == "--trace") {
            if (!need_value()) return 2;
            options->trace_path = value;
        } else if (arg == "--shot") {
            if (!need_value()) return 2;
            // The first colon divides the value: "120:out/a.png" asks for pass 120 in out/a.png,
            // and later colons stay part of the file name. With nothing before the colon,
            // ParseCount refuses the empty text.
            const char* colon = std::strchr(value, ':');
            if (!colon || colon[1] == '\0') return bad("expected N:FILE.png");
            const std::string pass_text(value, colon);
            if (!ParseCount(pass_text.c_str(), 2000000000, &n)) return bad("expected N:FILE.png");
            options->shots.push_back({static_cast<int>(n), colon + 1});
        } else if (arg == "--no-render") {
            options->no_render = true;
        } else if (arg == "--ask-names") {
            options->ask_names = true;
        } else if (arg == "--keep-replays") {
            options->keep_replays = true;
        } else if (arg == "--realtime") {
            options->realtime = true;
        } else if (arg == "--window") {
            options->window = true;
        } else if (arg == "--virtual-clock") {
            options->virtual_clock = true;
        } else if (arg == "--close-at") {
            if (!need_value()) return 2;
            if (!ParseCount(value, 2000000000, &n)) return bad("expected a pass number");
            options->close_at = static_cast<int>(n);
        } else if (arg == "--draw-from") {
            if (!need_value()) return 2;
            if (!ParseCount(value, 2000000000, &n)) return bad("expected a pass number");
            options->draw_from = static_cast<int>(n);
        } else if (arg == "--profile-passes") {
            if (!need_value()) return 2;
            const char* colon = std::strchr(value, ':');
            long long to = 0;
            // The colon test comes first, as the calls after it use the pointer. "10:10" is one
            // pass, and "10:5" fails because the end lies before the start.
            if (!colon || !ParseCount(std::string(value, colon).c_str(), 2000000000, &n) ||
                !ParseCount(colon + 1, 2000000000, &to) || to < n) {
                return bad("expected FROM:TO passes");
            }
            options->profile_from = static_cast<int>(n);
            options->profile_to = static_cast<int>(to);
        } else if (arg == "--dir") {
            if (!need_value()) return 2;
            options->dir = value;
        } else if (arg == "--data") {
            if (!need_value()) return 2;
            options->data_dir = value;
        } else if (arg == "--record") {
            if (!need_value()) return 2;
            options->record_path = value;
        } else if (arg == "--replay") {
            if (!need_value()) return 2;
            options->replay_path = value;
        } else if (arg == "--golden") {
            if (!need_value()) return 2;
            options->golden_check = value;
        } else if (arg == "--golden-write") {
            if (!need_value()) return 2;
            options->golden_write = value;
        } else if (arg == "--golden-out") {
            if (!need_value()) return 2;
            options->golden_out = value;
        } else if (arg == "--golden-pictures") {
            if (!need_value()) return 2;
            options->golden_pictures = value;
        } else if (arg == "--picture-path") {
            if (!need_value()) return 2;
            // The index of a name becomes the compositor::Path value, so this order must match
            // that enum: "sse2" is stored as 2.
            const char* const names[] = {"scalar", "portable", "sse2", "avx2"};
            int path = -1;
            for (int p = 0; p < 4; ++p) {
                if (std::strcmp(value, names[p]) == 0) path = p;
            }
            if (path < 0) return bad("expected scalar, portable, sse2 or avx2");
            // Asked while parsing, so a path this processor cannot run ends with a message before
            // picture_path is set.
            if (!compositor::Runs(static_cast<compositor::Path>(path))) {
                return bad(std::string("this processor does not run ") + value);
            }
            options->picture_path = path;
        } else if (arg == "--config") {
            if (!need_value()) return 2;
            options->config_dir = value;
        } else if (arg == "--help") {
            // Only sets the flag: parsing goes on, and a bad argument after --help still gives 2.
            options->help = true;
        } else if (arg == "--version") {
            options->version = true;
        } else {
            *error = "unknown argument " + arg + " (quorvel-sim --help lists the options)";
            return 2;
        }
    }
    // The combinations are checked after the loop, so the order of the options on the command line
    // makes no difference.
    if (!options->golden_check.empty() && !options->golden_write.empty()) {
        *error = "--golden and --golden-write cannot be used together";
        return 2;
    }
    if (options->window && !options->golden_write.empty()) {
        *error =
            "--golden-write pictures the headless run; a window's thumbnails are checked "
            "with --golden and --golden-pictures";
        return 2;
    }
    if (!options->golden_pictures.empty() && options->golden_check.empty()) {
        *error = "--golden-pictures compares a --golden run's thumbnails";
        return 2;
    }
    if (options->autoplay && !options->input_path.empty()) {
        *error = "--autoplay and --input cannot be used together";
        return 2;
    }
    // With --replay an --input script holds the viewer's keys (speed, pause, jumps).
    if (!options->replay_path.empty() && options->autoplay) {
        *error = "--replay plays the file's own input: no --autoplay with it";
        return 2;
    }
    if (options->practice_phase > 0 &&
        (!options->replay_path.empty() || !options->golden_check.empty())) {
        *error = "--practice starts a game of its own: no --replay or --golden with it";
        return 2;
    }
    return 0;
}
