#include "picture/turned_frames.h"

#include <cmath>

namespace video {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// Room around the turned box for the smooth filter's fringe.
constexpr int kFringe = 2;

double StepAngle(int step) {
    return kTwoPi * step / kTurnSteps;
}

long long g_budget = kFramePixelsPerPass;

}  // namespace

void RefillFrameBudget() {
    g_budget = kFramePixelsPerPass;
}

TurnedFrames::TurnedFrames(const compositor::ConstPixels& src) : src_(src) {
    std::size_t pixels = 0, rows = 0;
    for (int step = 0; step < kTurnSteps; ++step) {
        Slot& slot = slots_[step];
        compositor::TurnedSize(src.width, src.height, StepAngle(step), 1.0, &slot.w, &slot.h);
        slot.w += 2 * kFringe;
        slot.h += 2 * kFringe;
        // Even margins each way keep the turn's centre on the frame's centre.
        slot.w += (slot.w - src.width) & 1;
        slot.h += (slot.h - src.height) & 1;
        slot.offset = pixels;
        slot.span_offset = rows;
        pixels += static_cast<std::size_t>(slot.w) * slot.h;
        rows += static_cast<std::size_t>(slot.h);
    }
    // Not cleared: a frame's pixels are all written when it is made, and
    // the pages of frames never drawn are never touched.
    pixels_.reset(new std::uint32_t[pixels]);
    spans_.reset(new compositor::RowSpan[rows]);
}

TurnedFrames::Frame TurnedFrames::At(double angle) {
    const double turns = angle / kTwoPi;
    long long step = std::llround((turns - std::floor(turns)) * kTurnSteps);
    step %= kTurnSteps;
    Slot& slot = slots_[static_cast<std::size_t>(step)];
    std::uint32_t* pixels = pixels_.get() + slot.offset;
    compositor::RowSpan* spans = spans_.get() + slot.span_offset;
    const double turn = StepAngle(static_cast<int>(step));
    const compositor::ConstPixels frame{pixels, slot.w, slot.h, slot.w};
    if (!slot.made) {
        const long long cost = static_cast<long long>(slot.w) * slot.h;
        if (cost > g_budget) return {{nullptr, slot.w, slot.h, slot.w}, nullptr, turn};
        g_budget -= cost;
        compositor::Turn(src_, turn, 1.0, compositor::Pixels{pixels, slot.w, slot.h, slot.w});
        compositor::FindRowSpans(frame, spans);
        slot.made = true;
    }
    return {frame, spans, turn};
}

}  // namespace video
