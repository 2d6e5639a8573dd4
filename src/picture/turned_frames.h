// Small pictures that do not look the same at every angle (rice grains,
// stars, knives, thin beams) are drawn turned by the thousand: each is kept
// turned to kTurnSteps angles, made the first time an angle is drawn and
// copied upright from then on, which costs a tenth of turning it every time.
// A pass makes at most kFramePixelsPerPass pixels of new frames, so that a
// burst of new angles cannot stall it; the rest are turned as they are drawn
// (at the step's angle, centred as the frame would be: the same pixels) and
// made in a later pass.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "picture/compositor.h"

namespace video {

// A full turn in 128 steps moves the corner of a 35-pixel star about a
// pixel from where a free turn would put it: no difference to see in play.
constexpr int kTurnSteps = 128;
// Larger pictures are turned as they are drawn; thin ones (beams) up to
// this long are kept turned too.
constexpr int kTurnedFramesMaxArea = 64 * 64;
constexpr int kTurnedFramesMaxSide = 128;
constexpr int kFramePixelsPerPass = 120000;

// A new pass: its budget of new frames is full again.
void RefillFrameBudget();

class TurnedFrames {
public:
    // Room for every angle of `src` (kept by the caller while this lives);
    // nothing is turned yet and the memory is not yet touched.
    explicit TurnedFrames(const compositor::ConstPixels& src);

    struct Frame {
        // Null while the frame is not made yet; width and height are known.
        compositor::ConstPixels pixels;
        const compositor::RowSpan* spans;
        double angle;  // the step's angle
    };
    // The picture turned by the step nearest `angle` (radians, clockwise),
    // its middle at the middle of the frame's pixels.
    Frame At(double angle);

private:
    struct Slot {
        std::size_t offset = 0;  // into pixels_ and, by rows, spans_
        std::size_t span_offset = 0;
        int w = 0, h = 0;
        bool made = false;
    };
    compositor::ConstPixels src_;
    std::array<Slot, kTurnSteps> slots_{};
    std::unique_ptr<std::uint32_t[]> pixels_;
    std::unique_ptr<compositor::RowSpan[]> spans_;
};

}  // namespace video
