// The practice history over any bytes: what reads is written back, read
// again and written the same a second time.
#include <cstdint>
#include <string>

#include "profile/practice_history.h"
#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PhaseHistory table[PRACTICE_PHASE_COUNT] = {};
    CheckRoundTrip(
        text, [&table](const std::string& t) { return ParsePracticeText(t, table); },
        [&table] { return FormatPracticeText(table); });
    return 0;
}
