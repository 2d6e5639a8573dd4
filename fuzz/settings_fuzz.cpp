// settings.ini over any bytes, each read from a new player's settings: the
// file the game then writes reads back to the same file.
#include <cstdint>
#include <string>

#include "input/bindings.h"
#include "input/input.h"
#include "profile/settings.h"
#include "round_trip.h"

namespace {

// A settings file always reads: a line the game cannot use is skipped.
bool ReadFromDefaults(const std::string& text) {
    settings = DefaultSettings();
    RestoreDefaultBindings();
    ParseSettings(text);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (int entry = 0; entry < BUTTON_KEY_COUNT; ++entry)
        button_keys[entry] = kDefaultButtonKeys[entry];
    RememberDefaultBindings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(text, ReadFromDefaults, FormatSettings);
    return 0;
}
