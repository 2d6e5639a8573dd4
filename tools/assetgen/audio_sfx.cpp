// The game's sound effects. Each is a short mono clip built from a few voices.
// The game plays them at fixed volumes, most of them far below the music, so
// the ones heard all through play get their loudness from body (held
// envelopes, layers, a compressor) rather than from a higher peak.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "audio_parts.h"
#include "audio_synth.h"

namespace audio {
namespace {

constexpr double kPeak = 0.708;  // -3 dBFS, the level of most effects
constexpr double kFullPeak =
    0.944;  // -0.5 dBFS, for the two the game plays quietest or must hear first
constexpr double kQuietPeak =
    0.56;  // -5 dBFS, dense or constant sounds, to stay under the ship's death

enum class Wave { kSine, kTriangle, kSquare, kSaw };

double Sample(Osc& osc, Wave wave, double hz) {
    switch (wave) {
        case Wave::kSine:
            return osc.Sine(hz);
        case Wave::kTriangle:
            return osc.Triangle(hz);
        case Wave::kSquare:
            return osc.Square(hz);
        case Wave::kSaw:
            return osc.Saw(hz);
    }
    return 0.0;
}

// Adds fn(t) for t from 0 to `length` seconds, starting at `start` seconds into the clip.
void AddVoice(std::vector<double>& out, double start, double length,
              const std::function<double(double)>& fn) {
    const int begin = Samples(start);
    const int n = Samples(length);
    for (int i = 0; i < n && begin + i < static_cast<int>(out.size()); ++i)
        out[begin + i] += fn(static_cast<double>(i) / kSampleRate);
}

// Short linear ramp from silence, so that no voice starts with a click.
double Ramp(double t, double seconds) {
    return std::min(1.0, t / seconds);
}

// A tone gliding exponentially from f0 to f1 over `length`, falling by 60 dB in t60.
void AddSweep(std::vector<double>& out, double start, double length, Wave wave, double f0,
              double f1, double t60, double amp) {
    auto osc = std::make_shared<Osc>();
    AddVoice(out, start, length, [=](double t) {
        double hz = f0 * std::pow(f1 / f0, std::min(1.0, t / length));
        return amp * Ramp(t, 0.0015) * Decay60(t, t60) * Sample(*osc, wave, hz);
    });
}

// Filtered noise: the low-pass cutoff glides from c0 to c1 over `length`.
void AddNoise(std::vector<double>& out, double start, double length, std::uint32_t seed, double c0,
              double c1, double q, double t60, double amp, bool band = false) {
    auto noise = std::make_shared<Noise>(seed);
    auto filter = std::make_shared<Svf>();
    AddVoice(out, start, length, [=](double t) {
        filter->Set(c0 * std::pow(c1 / c0, std::min(1.0, t / length)), q);
        filter->Process(noise->White());
        return amp * Ramp(t, 0.001) * Decay60(t, t60) * (band ? filter->band : filter->low);
    });
}

// A struck bell: inharmonic sine partials, the higher ones dying first.
void AddBell(std::vector<double>& out, double start, double midi, double amp, double t60) {
    struct Partial {
        double ratio, gain, decay;
    };
    static constexpr Partial kPartials[] = {{1.0, 1.0, 1.0},
                                            {2.0, 0.45, 0.6},
                                            {3.0, 0.22, 0.4},
                                            {4.17, 0.16, 0.25},
                                            {5.43, 0.08, 0.15}};
    const double f = NoteHz(midi);
    AddVoice(out, start, t60, [=](double t) {
        double v = 0.0;
        for (const Partial& p : kPartials)
            v += p.gain * std::sin(kTwoPi * f * p.ratio * t) * Decay60(t, t60 * p.decay);
        return amp * Ramp(t, 0.002) * v;
    });
}

// A brass-like note: two detuned saws whose filter opens with the attack.
void AddBrass(std::vector<double>& out, double start, double gate, double midi, double amp) {
    auto a = std::make_shared<Osc>(0.0);
    auto b = std::make_shared<Osc>(0.41);
    auto filter = std::make_shared<Svf>();
    const Adsr env{0.025, 0.2, 0.7, 0.15};
    const double f = NoteHz(midi);
    AddVoice(out, start, env.Length(gate), [=](double t) {
        double e = env.At(t, gate);
        double vib = 1.0 + 0.005 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
        filter->Set(f * (1.2 + 7.0 * e), 0.9);
        filter->Process(0.5 * (a->Saw(f * vib * 1.003) + b->Saw(f * vib * 0.997)));
        return amp * e * filter->low;
    });
}

// A soft plucked square, for menu blips.
void AddPluck(std::vector<double>& out, double start, double midi, double t60, double amp,
              double width = 0.25) {
    auto osc = std::make_shared<Osc>();
    auto filter = std::make_shared<Svf>();
    const double f = NoteHz(midi);
    AddVoice(out, start, t60, [=](double t) {
        double e = Decay60(t, t60);
        filter->Set(f * (1.5 + 8.0 * e), 0.7);
        filter->Process(osc->Square(f, width));
        return amp * Ramp(t, 0.001) * e * filter->low;
    });
}

// Mixes a room into the clip (mono sum of the stereo room).
void AddRoom(std::vector<double>& out, double room, double damp, double wet) {
    Reverb reverb(room, damp);
    for (double& s : out) {
        double l, r;
        reverb.Process(s * 0.05, l, r);
        s += wet * 0.5 * (l + r);
    }
}

// Ends the clip with a short fade so that the last sample is silence.
void FadeEnd(std::vector<double>& out, double seconds) {
    const int n = std::min(static_cast<int>(out.size()), Samples(seconds));
    for (int i = 0; i < n; ++i) {
        double x = static_cast<double>(i) / n;
        out[out.size() - 1 - i] *= 0.5 - 0.5 * std::cos(3.14159265358979 * x);
    }
}

// Evens out the level: above `threshold` (relative to the clip's peak) the
// level rises only by 1/ratio. The envelope follows fast (attack) and lets go
// slowly (release), so the transients keep their shape and the tails come up;
// an attack of 0 follows every peak at once, which holds the level flat.
void Compress(std::vector<double>& out, double threshold, double ratio, double attack_s,
              double release_s) {
    double largest = 0.0;
    for (double s : out) largest = std::max(largest, std::fabs(s));
    if (largest <= 0.0) return;
    const double thr = threshold * largest;
    const double up = attack_s > 0.0 ? 1.0 - std::exp(-1.0 / (attack_s * kSampleRate)) : 1.0;
    const double down = 1.0 - std::exp(-1.0 / (release_s * kSampleRate));
    double env = 0.0;
    for (double& s : out) {
        const double level = std::fabs(s);
        env += (level > env ? up : down) * (level - env);
        if (env > thr) s *= std::pow(env / thr, 1.0 / ratio - 1.0);
    }
}

// Bends the loudest parts round, for density without a harder peak.
void Saturate(std::vector<double>& out, double drive) {
    double largest = 0.0;
    for (double s : out) largest = std::max(largest, std::fabs(s));
    if (largest <= 0.0) return;
    for (double& s : out) s = SoftClip(drive * s / largest);
}

// Rolls off the top of the spectrum (two one-pole low passes), to take the
// fizz off what the saturator adds.
void Darken(std::vector<double>& out, double cutoff_hz) {
    OnePole a, b;
    a.Set(cutoff_hz);
    b.Set(cutoff_hz);
    for (double& s : out) s = b.Low(a.Low(s));
}

std::vector<double> Clip(double seconds) {
    return std::vector<double>(Samples(seconds), 0.0);
}

// ---- the effects ------------------------------------------------------------

// Heard all through the stage: a soft, round "pew", short and low in harmonics.
std::vector<double> EnemyShot() {
    auto out = Clip(0.060);
    AddSweep(out, 0.0, 0.060, Wave::kSine, 1250, 520, 0.055, 1.0);
    AddSweep(out, 0.0, 0.060, Wave::kTriangle, 625, 260, 0.04, 0.25);
    AddNoise(out, 0.0, 0.012, 11, 5000, 2000, 0.7, 0.01, 0.2);
    FadeEnd(out, 0.008);
    return out;
}

// A popping burst with a low thump, held up by the compressor so that it
// stays heard over the music although the game plays it quietly.
std::vector<double> EnemyDown() {
    auto out = Clip(0.42);
    AddNoise(out, 0.0, 0.42, 21, 6000, 300, 0.8, 0.36, 1.0);
    AddNoise(out, 0.0, 0.06, 22, 2500, 1200, 1.2, 0.06, 0.6, true);
    AddSweep(out, 0.0, 0.25, Wave::kSine, 160, 48, 0.24, 1.1);
    AddSweep(out, 0.0, 0.08, Wave::kSquare, 900, 300, 0.06, 0.1);
    Compress(out, 0.25, 4.0, 0.002, 0.08);
    Saturate(out, 1.6);
    FadeEnd(out, 0.04);
    return out;
}

// Fires every third frame, all through the game: a soft, round "thup" with
// no noise in it, so that twenty a second make a gentle patter, not a rasp.
// It rises and falls smoothly and sounds for two thirds of the 50 ms between
// shots, so the stream keeps a pulse and stays well under the music.
std::vector<double> Shot() {
    constexpr double kLength = 0.034;
    auto out = Clip(kLength);
    auto body = std::make_shared<Osc>();
    AddVoice(out, 0.0, kLength, [body](double t) {
        const double hz = 620.0 * std::pow(380.0 / 620.0, std::min(1.0, t / kLength));
        const double swell = std::sin(3.14159265358979 * std::min(1.0, t / kLength));
        return std::sqrt(swell) * Decay60(t, 0.12) * body->Triangle(hz);
    });
    AddSweep(out, 0.0, 0.025, Wave::kSine, 1240, 760, 0.025, 0.12);
    Compress(out, 0.4, 3.0, 0.001, 0.02);
    FadeEnd(out, 0.005);
    return out;
}

// The ship breaks apart: the one sound that must cut through everything.
// A glassy crack, the ship's falling two-note cry and a deep, long boom,
// pressed together so that it is the loudest thing in play and cannot be
// mistaken for an enemy's pop.
std::vector<double> PlayerDown() {
    auto out = Clip(1.5);
    AddNoise(out, 0.0, 0.08, 42, 9000, 3000, 1.8, 0.07, 0.9, true);
    AddBell(out, 0.0, 93, 0.35, 0.6);  // A6, the crack rings
    AddBell(out, 0.0, 100, 0.2, 0.4);
    // the cry: a fifth that falls two octaves, wavering
    for (double detune : {1.0, 1.5}) {
        auto osc = std::make_shared<Osc>(detune - 1.0);
        AddVoice(out, 0.02, 1.2, [osc, detune](double t) {
            const double hz = detune * 880.0 * std::pow(0.25, std::min(1.0, t / 1.0));
            const double wave = 1.0 + 0.03 * std::sin(kTwoPi * 7.0 * t);
            return (detune == 1.0 ? 0.45 : 0.3) * Ramp(t, 0.004) * Decay60(t, 2.4) *
                   osc->Saw(hz * wave);
        });
    }
    AddNoise(out, 0.0, 1.5, 41, 5000, 150, 0.7, 2.2, 0.9);
    AddSweep(out, 0.0, 1.2, Wave::kSine, 110, 30, 2.0, 1.2);
    AddRoom(out, 0.6, 0.4, 0.5);
    Compress(out, 0.15, 8.0, 0.0, 0.3);
    Saturate(out, 2.0);
    FadeEnd(out, 0.6);
    return out;
}

// A metallic tink, short enough to come round again quickly under a stream of shots.
std::vector<double> Hit() {
    auto out = Clip(0.085);
    AddVoice(out, 0.0, 0.085, [](double t) {
        return Ramp(t, 0.0008) * (std::sin(kTwoPi * 2350 * t) * Decay60(t, 0.07) +
                                  0.6 * std::sin(kTwoPi * 3790 * t) * Decay60(t, 0.04));
    });
    AddNoise(out, 0.0, 0.02, 81, 9000, 4000, 0.7, 0.015, 0.5);
    FadeEnd(out, 0.01);
    return out;
}

// The boss is finished: a chain of explosions over a deep, long boom.
std::vector<double> BossDown() {
    auto out = Clip(3.2);
    AddSweep(out, 0.0, 2.5, Wave::kSine, 90, 25, 2.4, 1.0);
    AddNoise(out, 0.0, 3.0, 91, 8000, 120, 0.7, 2.6, 0.9);
    static constexpr double kBursts[] = {0.18, 0.37, 0.6, 0.9};
    std::uint32_t seed = 92;
    for (double at : kBursts) {
        AddNoise(out, at, 0.6, seed++, 6000, 300, 0.9, 0.5, 0.6);
        AddSweep(out, at, 0.3, Wave::kSine, 150, 50, 0.3, 0.5);
    }
    AddRoom(out, 0.85, 0.3, 0.9);
    FadeEnd(out, 0.3);
    return out;
}

// "Not enough gauge": two dull, low buzzes.
std::vector<double> NoGauge() {
    auto out = Clip(0.28);
    AddPluck(out, 0.0, 57, 0.12, 1.0, 0.5);  // A3
    AddPluck(out, 0.0, 57.3, 0.12, 0.6, 0.3);
    AddPluck(out, 0.13, 53, 0.14, 1.0, 0.5);  // F3
    AddPluck(out, 0.13, 53.3, 0.14, 0.6, 0.3);
    FadeEnd(out, 0.02);
    return out;
}

// The boss changes form: a resonant rush rising through the spectrum with a shimmer on top.
std::vector<double> BossChange() {
    auto out = Clip(1.3);
    AddNoise(out, 0.0, 1.2, 111, 250, 5000, 4.0, 2.5, 1.0, true);
    static constexpr double kShimmer[] = {76, 83, 88};  // E5 B5 E6
    for (double midi : kShimmer)
        AddSweep(out, 0.25, 1.0, Wave::kSine, NoteHz(midi - 12), NoteHz(midi), 1.6, 0.15);
    AddRoom(out, 0.7, 0.3, 0.7);
    FadeEnd(out, 0.2);
    return out;
}

// The tick of a countdown: a clear, short knock that does not tire when it repeats.
std::vector<double> Count() {
    auto out = Clip(0.12);
    AddVoice(out, 0.0, 0.12, [](double t) {
        return Ramp(t, 0.001) * (std::sin(kTwoPi * 1320 * t) * Decay60(t, 0.11) +
                                 0.3 * std::sin(kTwoPi * 2640 * t) * Decay60(t, 0.05));
    });
    FadeEnd(out, 0.01);
    return out;
}

// A bullet brushes past: an airy scrape with a bright ring in it, held for
// a moment so that it has body at the low volume it is played at.
std::vector<double> Graze() {
    auto out = Clip(0.11);
    auto noise = std::make_shared<Noise>(131);
    auto filter = std::make_shared<Svf>();
    AddVoice(out, 0.0, 0.11, [noise, filter](double t) {
        filter->Set(5200.0 + 1800.0 * std::min(1.0, t / 0.06), 1.4);
        filter->Process(noise->White());
        const double hold = t < 0.05 ? 1.0 : Decay60(t - 0.05, 0.1);
        return Ramp(t, 0.003) * hold * filter->band;
    });
    AddSweep(out, 0.0, 0.1, Wave::kSine, 3300, 4400, 0.15, 0.35);
    Compress(out, 0.2, 5.0, 0.0, 0.04);
    Saturate(out, 1.5);
    Darken(out, 11000.0);
    FadeEnd(out, 0.01);
    return out;
}

// The bomb goes off: a heavy boom under a wide rush of air.
std::vector<double> Bomb() {
    auto out = Clip(1.7);
    AddSweep(out, 0.0, 1.3, Wave::kSine, 110, 32, 1.3, 1.0);
    AddNoise(out, 0.0, 1.6, 141, 3000, 200, 0.8, 1.5, 0.8);
    AddNoise(out, 0.0, 0.9, 142, 600, 4500, 2.0, 1.2, 0.35, true);
    AddRoom(out, 0.8, 0.3, 0.8);
    FadeEnd(out, 0.2);
    return out;
}

// The bomb's power let loose: a bright rising blast with sparks.
std::vector<double> BombRelease() {
    auto out = Clip(1.0);
    AddSweep(out, 0.0, 0.5, Wave::kSaw, 300, 2400, 0.8, 0.35);
    AddSweep(out, 0.0, 0.5, Wave::kSaw, 302, 2420, 0.8, 0.35);
    AddNoise(out, 0.0, 0.8, 151, 800, 9000, 1.5, 0.7, 0.5, true);
    Noise pick(152);
    for (int i = 0; i < 10; ++i) {
        double at = 0.15 + 0.05 * i + 0.02 * pick.Unit();
        AddBell(out, at, 96 + 7 * pick.Unit(), 0.1, 0.25);
    }
    AddRoom(out, 0.7, 0.2, 0.7);
    FadeEnd(out, 0.15);
    return out;
}

// An extra life: a happy rising arpeggio ending on a ringing chord.
std::vector<double> Extend() {
    auto out = Clip(1.3);
    static constexpr double kNotes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    for (int i = 0; i < 5; ++i) AddBell(out, 0.07 * i, kNotes[i], 0.5, i == 4 ? 1.0 : 0.6);
    for (int i = 0; i < 5; ++i) AddPluck(out, 0.07 * i, kNotes[i], 0.2, 0.25);
    AddBell(out, 0.35, 91, 0.25, 0.9);  // G6
    AddRoom(out, 0.6, 0.3, 0.5);
    FadeEnd(out, 0.15);
    return out;
}

// A menu choice: a quick rising pair.
std::vector<double> Decide() {
    auto out = Clip(0.32);
    AddPluck(out, 0.0, 81, 0.12, 0.8);   // A5
    AddPluck(out, 0.06, 88, 0.25, 0.8);  // E6
    AddBell(out, 0.06, 88, 0.3, 0.25);
    FadeEnd(out, 0.03);
    return out;
}

// The cursor moves: a tiny, soft blip.
std::vector<double> Cursor() {
    auto out = Clip(0.06);
    AddPluck(out, 0.0, 86, 0.05, 1.0, 0.5);  // D6
    FadeEnd(out, 0.008);
    return out;
}

// The game stops: a soft falling pair.
std::vector<double> Pause() {
    auto out = Clip(0.4);
    AddBell(out, 0.0, 81, 0.7, 0.3);   // A5
    AddBell(out, 0.09, 76, 0.7, 0.3);  // E5
    FadeEnd(out, 0.04);
    return out;
}

// A line of the results appears: a single bright ding.
std::vector<double> Result() {
    auto out = Clip(0.55);
    AddBell(out, 0.0, 84, 0.8, 0.5);  // C6
    AddBell(out, 0.0, 91, 0.2, 0.3);  // G6
    AddPluck(out, 0.0, 72, 0.12, 0.3);
    FadeEnd(out, 0.05);
    return out;
}

// The rank fanfares: a brass pickup into a held major chord, grander for better ranks.
std::vector<double> Fanfare(int grade) {
    const double length = 1.5 + 0.6 * grade;
    auto out = Clip(length);
    const double hold = length - 0.75;
    // Pickup: G4 C5 E5, then the chord.
    static constexpr double kPickup[] = {67, 72, 76};
    const int pickups = grade >= 1 ? 3 : 1;
    double at = 0.0;
    for (int i = 3 - pickups; i < 3; ++i, at += 0.11) AddBrass(out, at, 0.08, kPickup[i], 0.5);
    static constexpr double kChord[] = {60, 64, 67, 72, 76, 79};
    const int voices = 3 + grade;
    for (int i = 0; i < voices; ++i) AddBrass(out, at, hold - at, kChord[i], 0.45);
    AddSweep(out, at, 0.5, Wave::kSine, 80, 40, 0.5, 0.8);  // timpani-like hit under the chord
    if (grade >= 1)
        AddNoise(out, at, length - at, 231, 12000, 6000, 0.6, 1.4 + 0.4 * grade, 0.25 * grade);
    if (grade == 2) {
        static constexpr double kSparkle[] = {84, 88, 91, 96, 100, 103};
        for (int i = 0; i < 6; ++i) AddBell(out, at + 0.25 + 0.08 * i, kSparkle[i], 0.15, 0.8);
    }
    AddRoom(out, 0.75, 0.3, 0.6);
    FadeEnd(out, 0.25);
    return out;
}

// A boss phase ends: a heavy blow with a crunch.
std::vector<double> Impact() {
    auto out = Clip(0.9);
    AddVoice(out, 0.0, 0.6, [osc = std::make_shared<Osc>()](double t) {
        double hz = 140 * std::pow(35.0 / 140.0, std::min(1.0, t / 0.4));
        return Ramp(t, 0.001) * Decay60(t, 0.6) * SoftClip(2.5 * osc->Sine(hz));
    });
    AddNoise(out, 0.0, 0.5, 321, 4000, 200, 0.9, 0.4, 0.8);
    AddRoom(out, 0.5, 0.4, 0.5);
    FadeEnd(out, 0.1);
    return out;
}

// A boss volley begins: a magical rising shimmer.
std::vector<double> Activate() {
    auto out = Clip(0.7);
    AddVoice(out, 0.0, 0.6,
             [carrier = std::make_shared<Osc>(), mod = std::make_shared<Osc>()](double t) {
                 double hz = 500 * std::pow(3.2, std::min(1.0, t / 0.35));
                 double m = mod->Sine(hz * 1.5) * 2.0 * Decay60(t, 0.5);
                 double v = std::sin(kTwoPi * carrier->phase() + m);
                 carrier->Sine(hz);
                 return Ramp(t, 0.004) * Decay60(t, 0.6) * v;
             });
    AddNoise(out, 0.0, 0.4, 331, 1500, 8000, 2.0, 0.4, 0.4, true);
    AddRoom(out, 0.6, 0.3, 0.6);
    FadeEnd(out, 0.08);
    return out;
}

// An item is picked up: a rising G-C-E chime. The game plays it very quietly
// and restarts it every frame while items keep coming in; the audio device
// then hears its first 1024 samples over and over, so that stretch is one
// steady tone that completes whole cycles (36 of G6, under 18 of G5) and
// starts at zero: a run of pickups holds a clear note instead of buzzing.
// Each later note also starts on a whole cycle of the one before.
std::vector<double> ItemGet() {
    constexpr int kStep = 1024;                             // samples per note
    constexpr double kCycle = double{kSampleRate} / kStep;  // 43.07 Hz: whole cycles in a step
    static constexpr int kCycles[] = {36, 48, 61};          // G6, C7, E7 (within a few cents)
    auto out = std::vector<double>(3 * kStep + Samples(0.05), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int note = std::min(static_cast<int>(i) / kStep, 2);
        const double hz = kCycles[note] * kCycle;
        const double t =
            static_cast<double>(i - static_cast<std::size_t>(note) * kStep) / kSampleRate;
        const double tail =
            i < 3 * kStep ? 1.0 : Decay60(static_cast<double>(i - 3 * kStep) / kSampleRate, 0.05);
        out[i] = tail * (std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 0.5 * hz * t));
    }
    FadeEnd(out, 0.01);
    return out;
}

}  // namespace

std::vector<SoundEffect> MakeSoundEffects() {
    struct Entry {
        AssetId id;
        std::function<std::vector<double>()> make;
        double peak = kPeak;
    };
    const Entry entries[] = {
        {ASSET_SE_ENEMY_SHOT, EnemyShot},
        {ASSET_SE_ENEMY_DOWN, EnemyDown},
        {ASSET_SE_SHOT, Shot, kQuietPeak},
        {ASSET_SE_PLAYER_DOWN, PlayerDown, kFullPeak},
        {ASSET_SE_HIT, Hit},
        {ASSET_SE_BOSS_DOWN, BossDown},
        {ASSET_SE_NO_GAUGE, NoGauge, kQuietPeak},
        {ASSET_SE_BOSS_CHANGE, BossChange},
        {ASSET_SE_COUNT, Count},
        {ASSET_SE_GRAZE, Graze, kQuietPeak},
        {ASSET_SE_BOMB, Bomb},
        {ASSET_SE_BOMB_RELEASE, BombRelease},
        {ASSET_SE_EXTEND, Extend},
        {ASSET_SE_DECIDE, Decide},
        {ASSET_SE_CURSOR, Cursor},
        {ASSET_SE_PAUSE, Pause},
        {ASSET_SE_RESULT, Result},
        {ASSET_SE_RANK_S, [] { return Fanfare(2); }},
        {ASSET_SE_RANK_A, [] { return Fanfare(1); }},
        {ASSET_SE_RANK_B, [] { return Fanfare(0); }},
        {ASSET_SE_IMPACT, Impact},
        {ASSET_SE_ACTIVATE, Activate},
        {ASSET_SE_ITEM, ItemGet, kFullPeak},
    };
    std::vector<SoundEffect> effects;
    for (const Entry& e : entries) {
        SoundEffect effect{e.id, e.make()};
        Normalise(effect.samples, e.peak);
        effects.push_back(std::move(effect));
    }
    return effects;
}

}  // namespace audio
