/*
 * Produces sound one sample per call: an oscillator returns the value at its current phase and
 * then moves the phase on, while the filter and reverb fold each input into state kept for the
 * next call. The envelope instead depends only on the times passed in, so it can be asked in any
 * order. Svf::Set must precede Process, or the low and band outputs stay at zero. Normalise needs
 * the finished buffer, because its gain depends on the largest sample.
 */
#include "audio_synth.h"

#include <algorithm>

namespace audio {
namespace {

// Smooths the jump of a saw or square edge over one sample either side, which
// keeps the high notes free of the whistling of aliased harmonics.
double PolyBlep(double t, double dt) {
    // t is the phase since the edge and dt the phase step per sample. The result climbs from -1 to
    // 0 just after the edge and from 0 to 1 just before it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Osc::Sine(double hz) {
    double v = std::sin(kTwoPi * phase_);
    Advance(hz / kSampleRate);
    return v;
}

double Osc::Triangle(double hz) {
    double v = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
    Advance(hz / kSampleRate);
    return v;
}

double Osc::Saw(double hz) {
    double dt = hz / kSampleRate;
    double v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
    Advance(dt);
    return v;
}

double Osc::Square(double hz, double width) {
    double dt = hz / kSampleRate;
    double v = phase_ < width ? 1.0 : -1.0;
    v += PolyBlep(phase_, dt);
    double t2 = phase_ - width;
    // Wraps the distance from the falling edge into [0, 1): phase 0.2 with width 0.5 gives -0.3,
    // then 0.7.
    t2 -= std::floor(t2);
    v -= PolyBlep(t2, dt);
    Advance(dt);
    return v;
}

double Adsr::At(double t, double gate_s) const {
    auto held = [this](double u) {
        if (u < 0.0) return 0.0;
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay)
            return 1.0 +
                   (sustain - 1.0) * (1.0 - std::exp(-4.0 * u / decay)) / (1.0 - std::exp(-4.0));
        return sustain;
    };
    if (t < gate_s) return held(t);
    double u = t - gate_s;
    // Returning here also avoids dividing by a zero release. The fade starts from held(gate_s), so
    // a 0.005 s attack cut at 0.0025 s falls from 0.5 without a jump.
    if (u >= release) return 0.0;
    // Cosine-shaped release: reaches exactly zero with no corner at the end.
    return held(gate_s) * 0.5 * (1.0 + std::cos(3.14159265358979 * u / release));
}

void Svf::Set(double cutoff_hz, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 19845 Hz.
    cutoff_hz = std::clamp(cutoff_hz, 10.0, kSampleRate * 0.45);
    g_ = std::tan(3.14159265358979 * cutoff_hz / kSampleRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

void Svf::Process(double x) {
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    low = v2;
    band = v1;
    high = x - k_ * v1 - v2;
}

// A room of 0 to 1 gives feedback of 0.7 to 0.98, below 1 so that the echoes die away.
Reverb::Reverb(double room, double damp) : feedback_(0.7 + 0.28 * room), damp_(0.4 * damp) {
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1557};
    static constexpr int kPasses[] = {556, 441, 341, 225};
    static constexpr int kSpread = 23;
    for (int side = 0; side < 2; ++side) {
        for (int n : kCombs)
            combs_[side].push_back(Line{std::vector<double>(n + side * kSpread, 0.0)});
        for (int n : kPasses)
            passes_[side].push_back(Line{std::vector<double>(n + side * kSpread, 0.0)});
    }
}

double Reverb::Comb(Line& line, double in) {
    double out = line.buf[line.pos];
    line.store = out * (1.0 - damp_) + line.store * damp_;
    line.buf[line.pos] = in + line.store * feedback_;
    if (++line.pos == line.buf.size()) line.pos = 0;
    return out;
}

double Reverb::AllPass(Line& line, double in) {
    double held = line.buf[line.pos];
    double out = held - in;
    line.buf[line.pos] = in + held * 0.5;
    if (++line.pos == line.buf.size()) line.pos = 0;
    return out;
}

void Reverb::Process(double in, double& out_l, double& out_r) {
    double* outs[2] = {&out_l, &out_r};
    for (int side = 0; side < 2; ++side) {
        double sum = 0.0;
        for (Line& c : combs_[side]) sum += Comb(c, in);
        for (Line& a : passes_[side]) sum = AllPass(a, sum);
        *outs[side] = sum;
    }
}

void Normalise(std::vector<double>& samples, double peak) {
    double largest = 0.0;
    for (double s : samples) largest = std::max(largest, std::fabs(s));
    if (largest <= 0.0) return;
    double gain = peak / largest;
    for (double& s : samples) s *= gain;
}

}  // namespace audio
