// The headless driver's input-script parser, and the keys it gives per pass.
#include <cstdint>
#include <string>

#include "input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    std::string error;
    if (!ParseInputScript(text, &script, &error)) return 0;
    std::uint8_t keys[256];
    int pad = 0;
    for (const InputRule& rule : script.rules) {
        script.StateAt(rule.from, keys, &pad);
        script.StateAt(rule.to, keys, &pad);
        script.FocusedAt(rule.from);
        script.CloseAt(rule.to);
    }
    return 0;
}
