// The story reader over any bytes, then the dialogue scene run for a few
// hundred passes with the shot button tapped, so every line is revealed and
// moved past. Built twice: fuzz_story runs the scene without drawing, so it
// tries thousands of files a second; fuzz_story_show also draws every pass
// (text in UTF-8 or code page 932, as the bytes happen to be).
#include <cstdint>
#include <string>

#include "fuzz_files.h"
#include "input/input.h"
#include "platform/platform.h"
#include "story/story.h"

namespace {
std::string g_path;
// Drawing costs milliseconds a pass under the sanitizers: the drawn build
// shows fewer passes (two lines revealed and passed) so it still gets
// through a few inputs a second.
constexpr int kPasses = QUORVEL_STORY_DRAWN ? 60 : 300;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_path = FuzzGameDir("story", "", QUORVEL_STORY_DRAWN) + "story(0).csv";
    if (InitPlatform() != 0) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(g_path, data, size);
    LoadStory();
    story_line = 0;
    story_pos = 0;
    std::uint8_t keys[256] = {};
    for (int pass = 0; pass < kPasses; ++pass) {
        // Shot down for one pass in eight: lines are revealed, then moved past.
        keys[KEY_Z] = pass % 8 == 0 ? 1 : 0;
        SetScriptedKeys(keys);
        ReadKeys();
        ClearBackBuffer();
        UpdateDialogue();
    }
    return 0;
}
