// The scores file over any bytes: what reads is written back, read again and
// written the same a second time.
#include <cstdint>
#include <string>

#include "profile/high_scores.h"
#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(text, ParseHighScores, FormatHighScores);
    return 0;
}
