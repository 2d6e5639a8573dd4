// Building blocks of the game's synthesiser: oscillators, envelopes, filters,
// noise and a small reverb. Everything works on doubles at 44100 Hz and keeps
// its own state, so the effects and the music can be rendered independently.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace audio {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

inline int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

// Fixed-seed noise source: the same seed always gives the same sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    // Uniform in [-1, 1).
    double White() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    // Uniform in [0, 1).
    double Unit() { return 0.5 * (White() + 1.0); }

private:
    std::uint32_t state_;
};

// Band-limited oscillator; the phase runs in [0, 1).
class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    double Sine(double hz);
    double Triangle(double hz);
    double Saw(double hz);
    double Square(double hz, double width = 0.5);
    double phase() const { return phase_; }

private:
    void Advance(double dt) {
        phase_ += dt;
        phase_ -= std::floor(phase_);
    }
    double phase_;
};

// Attack / decay / sustain / release; the gate closes gate_s seconds after the start.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;
    // Level t seconds after the note began.
    double At(double t, double gate_s) const;
    // How long the note sounds in total.
    double Length(double gate_s) const { return gate_s + release; }
};

// Exponential fall from 1 with the given time to reach -60 dB.
inline double Decay60(double t, double t60) {
    return t <= 0 ? 1.0 : std::exp(-6.907755 * t / t60);
}

// Zero-delay state-variable filter (low, band and high pass from one state).
class Svf {
public:
    void Set(double cutoff_hz, double q);
    void Process(double x);
    double low = 0.0, band = 0.0, high = 0.0;

private:
    double g_ = 0.0, k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole low pass, for smoothing and gentle darkening.
class OnePole {
public:
    void Set(double cutoff_hz) { a_ = 1.0 - std::exp(-kTwoPi * cutoff_hz / kSampleRate); }
    double Low(double x) { return y_ += a_ * (x - y_); }
    double High(double x) { return x - Low(x); }

private:
    double a_ = 1.0, y_ = 0.0;
};

// Stereo room: parallel combs and series all-passes per side (the classic design).
class Reverb {
public:
    Reverb(double room, double damp);
    void Process(double in, double& out_l, double& out_r);

private:
    struct Line {
        std::vector<double> buf;
        std::size_t pos = 0;
        double store = 0.0;
    };
    double Comb(Line& line, double in);
    static double AllPass(Line& line, double in);
    std::vector<Line> combs_[2];
    std::vector<Line> passes_[2];
    double feedback_, damp_;
};

// Scales the signal so that its largest magnitude is `peak`; silent input stays silent.
void Normalise(std::vector<double>& samples, double peak);

// Soft saturation: linear near zero, bends towards +-1.
inline double SoftClip(double x) {
    return std::tanh(x);
}

}  // namespace audio
