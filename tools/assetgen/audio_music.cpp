#include "audio_music.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

#include "audio_synth.h"

namespace audio {
namespace {

constexpr double kPi = 3.14159265358979;
// Samples before the loop point that repeat the end of the file: two of the
// codec's long blocks, so that it hears the same music before the loop point
// as before the end and cuts both into blocks alike.
constexpr long kSeamCopy = 4096;

// How each instrument sits in the mix.
struct Mix {
    double gain;    // level of the dry signal
    double pan;     // -1 left, +1 right
    double reverb;  // send to the room
    double echo;    // send to the echo
};
constexpr std::array<Mix, static_cast<int>(Inst::kCount)> kMix = {{
    {0.36, 0.00, 0.22, 0.22},   // lead
    {0.20, -0.25, 0.25, 0.15},  // soft lead
    {0.42, 0.00, 0.00, 0.00},   // bass
    {0.10, 0.00, 0.55, 0.00},   // pad (spread per note)
    {0.10, 0.00, 0.30, 0.18},   // arp (spread per step)
    {0.22, -0.20, 0.45, 0.20},  // bell
    {0.16, 0.15, 0.35, 0.05},   // piano
    {0.50, 0.00, 0.02, 0.00},   // kick
    {1.10, -0.05, 0.22, 0.00},  // snare
    {0.35, 0.30, 0.04, 0.00},   // hat
    {0.28, 0.30, 0.08, 0.00},   // open hat
    {0.45, -0.35, 0.20, 0.00},  // crash
    {0.80, 0.00, 0.20, 0.00},   // tom (panned by pitch)
}};

double Clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}

// ---- voices: each fills `out` (the whole sounding length of one note) ----------

void VoiceLead(double hz, double gate, double vel, std::vector<double>& out) {
    Osc a(0.0), b(0.3);
    Svf filter;
    const Adsr env{0.008, 0.3, 0.65, 0.12};
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double vib = 1.0 + 0.006 * std::sin(kTwoPi * 5.3 * t) * Clamp01((t - 0.18) / 0.3);
        if (i % 8 == 0) filter.Set(700 + hz * 1.5 + 4200 * vel * Decay60(t, 0.7), 1.0);
        filter.Process(0.55 * a.Saw(hz * vib * 1.0025) + 0.45 * b.Square(hz * vib * 0.9975, 0.38));
        out[i] = env.At(t, gate) * filter.low;
    }
}

void VoiceLeadSoft(double hz, double gate, double, std::vector<double>& out) {
    Osc a(0.1);
    Svf filter;
    filter.Set(2600, 0.7);
    const Adsr env{0.01, 0.2, 0.7, 0.1};
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double vib = 1.0 + 0.004 * std::sin(kTwoPi * 4.8 * t) * Clamp01((t - 0.25) / 0.3);
        filter.Process(a.Square(hz * vib, 0.5));
        out[i] = env.At(t, gate) * filter.low;
    }
}

void VoiceBass(double hz, double gate, double vel, std::vector<double>& out) {
    Osc a(0.0), sub(0.0);
    Svf filter;
    const Adsr env{0.003, 0.15, 0.75, 0.045};
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        if (i % 8 == 0) filter.Set(150 + 2.0 * hz + 1800 * vel * Decay60(t, 0.25), 1.2);
        filter.Process(a.Saw(hz));
        out[i] = env.At(t, gate) * (0.8 * filter.low + 0.45 * sub.Sine(hz));
    }
}

void VoicePad(double hz, double gate, double, std::vector<double>& out) {
    Osc a(0.0), b(0.33), c(0.67);
    Svf filter;
    const Adsr env{0.3, 0.8, 0.8, 0.6};
    const double up = std::pow(2.0, 9.0 / 1200.0), down = 1.0 / up;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        if (i % 16 == 0) filter.Set(900 + 1.5 * hz + 500 * std::sin(kTwoPi * 0.4 * t), 0.8);
        filter.Process((a.Saw(hz) + b.Saw(hz * up) + c.Saw(hz * down)) / 3.0);
        out[i] = env.At(t, gate) * filter.low;
    }
}

void VoiceArp(double hz, double, double vel, std::vector<double>& out) {
    Osc a(0.0);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        if (i % 8 == 0) filter.Set(hz * 1.5 + 5000 * vel * Decay60(t, 0.12), 1.3);
        filter.Process(a.Square(hz, 0.3));
        double tail = Clamp01((static_cast<double>(out.size() - i)) / (0.01 * kSampleRate));
        out[i] = std::min(1.0, t / 0.002) * Decay60(t, 0.45) * tail * filter.low;
    }
}

// FM: the modulator's depth falls faster than the tone, so the strike is bright and the ring pure.
void VoiceFm(double hz, double gate, double ratio, double index, double index_t60, double ring_t60,
             std::vector<double>& out) {
    double phase_c = 0.0, phase_m = 0.0;
    const double dc = hz / kSampleRate, dm = hz * ratio / kSampleRate;
    const double release = 0.25;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double m = index * Decay60(t, index_t60) * std::sin(kTwoPi * phase_m);
        double v = std::sin(kTwoPi * phase_c + m);
        phase_c += dc;
        phase_c -= std::floor(phase_c);
        phase_m += dm;
        phase_m -= std::floor(phase_m);
        double off =
            t < gate
                ? 1.0
                : (t - gate < release ? 0.5 * (1.0 + std::cos(kPi * (t - gate) / release)) : 0.0);
        out[i] = std::min(1.0, t / 0.002) * Decay60(t, ring_t60) * off * v;
    }
}

void VoiceKick(std::vector<double>& out) {
    double phase = 0.0;
    Noise noise(701);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double hz = 44.0 + 120.0 * std::exp(-t / 0.028);
        phase += hz / kSampleRate;
        double body = std::sin(kTwoPi * phase) * Decay60(t, 0.42);
        double click = noise.White() * std::exp(-t / 0.0015) * 0.35;
        double tail = Clamp01((static_cast<double>(out.size() - i)) / (0.02 * kSampleRate));
        out[i] = tail * std::tanh(1.6 * (body + click));
    }
}

void VoiceSnare(std::vector<double>& out) {
    Noise noise(702);
    Svf filter;
    filter.Set(3200, 0.6);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        phase += (180.0 + 60.0 * std::exp(-t / 0.01)) / kSampleRate;
        filter.Process(noise.White());
        double tone = 0.55 * std::sin(kTwoPi * phase) * Decay60(t, 0.11);
        double rattle = (0.9 * filter.band + 0.35 * filter.high) * Decay60(t, 0.22);
        double tail = Clamp01((static_cast<double>(out.size() - i)) / (0.02 * kSampleRate));
        out[i] = std::min(1.0, t / 0.0008) * tail * (tone + rattle);
    }
}

void VoiceHat(double t60, std::uint32_t seed, std::vector<double>& out) {
    Noise noise(seed);
    Svf filter;
    filter.Set(8000, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        filter.Process(noise.White());
        double tail = Clamp01((static_cast<double>(out.size() - i)) / (0.01 * kSampleRate));
        out[i] = std::min(1.0, t / 0.0005) * tail * Decay60(t, t60) * filter.high;
    }
}

void VoiceCrash(std::vector<double>& out) {
    Noise noise(704);
    Svf filter;
    filter.Set(5000, 0.6);
    Osc m1(0.0), m2(0.2), m3(0.5), m4(0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double metal = 0.25 * (m1.Square(587) + m2.Square(845) + m3.Square(1253) + m4.Square(1619));
        filter.Process(noise.White() + 0.5 * metal);
        double tail = Clamp01((static_cast<double>(out.size() - i)) / (0.05 * kSampleRate));
        out[i] =
            std::min(1.0, t / 0.001) * tail * Decay60(t, 1.9) * (filter.high + 0.4 * filter.band);
    }
}

void VoiceTom(double hz, std::vector<double>& out) {
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        phase += hz * (1.0 + 0.6 * std::exp(-t / 0.025)) / kSampleRate;
        double tail = Clamp01((static_cast<double>(out.size() - i)) / (0.02 * kSampleRate));
        out[i] = std::min(1.0, t / 0.001) * tail * Decay60(t, 0.45) * std::sin(kTwoPi * phase);
    }
}

// Sounding length of a note in seconds (gate plus whatever rings after it).
double SoundingSeconds(const Note& n, double gate_s) {
    switch (n.inst) {
        case Inst::kLead:
            return gate_s + 0.12;
        case Inst::kLeadSoft:
            return gate_s + 0.1;
        case Inst::kBass:
            return gate_s + 0.045;
        case Inst::kPad:
            return gate_s + 0.6;
        case Inst::kArp:
            return 0.45;
        case Inst::kBell:
            return std::min(gate_s + 0.25, 2.5);
        case Inst::kPiano:
            return std::min(gate_s + 0.25, 3.0);
        case Inst::kKick:
            return 0.45;
        case Inst::kSnare:
            return 0.3;
        case Inst::kHat:
            return 0.07;
        case Inst::kOpenHat:
            return 0.4;
        case Inst::kCrash:
            return 2.2;
        case Inst::kTom:
            return 0.45;
        case Inst::kCount:
            break;
    }
    return 0.0;
}

void RenderNote(const Note& n, double gate_s, std::vector<double>& out) {
    const double hz = NoteHz(n.midi);
    switch (n.inst) {
        case Inst::kLead:
            VoiceLead(hz, gate_s, n.vel, out);
            break;
        case Inst::kLeadSoft:
            VoiceLeadSoft(hz, gate_s, n.vel, out);
            break;
        case Inst::kBass:
            VoiceBass(hz, gate_s, n.vel, out);
            break;
        case Inst::kPad:
            VoicePad(hz, gate_s, n.vel, out);
            break;
        case Inst::kArp:
            VoiceArp(hz, gate_s, n.vel, out);
            break;
        case Inst::kBell:
            VoiceFm(hz, gate_s, 3.5, 2.2 * n.vel, 0.5, 2.2, out);
            break;
        case Inst::kPiano:
            VoiceFm(hz, gate_s, 1.0, 1.6 * n.vel, 0.9, 3.0, out);
            break;
        case Inst::kKick:
            VoiceKick(out);
            break;
        case Inst::kSnare:
            VoiceSnare(out);
            break;
        case Inst::kHat:
            VoiceHat(0.05, 703, out);
            break;
        case Inst::kOpenHat:
            VoiceHat(0.35, 705, out);
            break;
        case Inst::kCrash:
            VoiceCrash(out);
            break;
        case Inst::kTom:
            VoiceTom(hz, out);
            break;
        case Inst::kCount:
            break;
    }
}

// Where a note sits in the stereo picture. Depends only on the note itself, so a
// note repeated one loop later sits in the same place.
double PanOf(const Note& n) {
    const Mix& mix = kMix[static_cast<int>(n.inst)];
    switch (n.inst) {
        case Inst::kPad:
            return (static_cast<int>(n.midi) % 3 - 1) * 0.45;
        case Inst::kArp:
            return (static_cast<long>(std::lround(n.beat * 4.0)) % 2 == 0) ? -0.4 : 0.4;
        case Inst::kTom:
            return std::clamp((n.midi - 50.0) / 20.0, -0.6, 0.6);
        default:
            return mix.pan;
    }
}

// Stereo echo with its repeats crossing sides and growing darker.
class Echo {
public:
    Echo(int delay_samples, double feedback)
        : left_(delay_samples, 0.0), right_(delay_samples, 0.0), feedback_(feedback) {
        tone_l_.Set(3500);
        tone_r_.Set(3500);
    }
    void Process(double in, double& out_l, double& out_r) {
        out_l = left_[pos_];
        out_r = right_[pos_];
        left_[pos_] = tone_l_.Low(in + out_r * feedback_);
        right_[pos_] = tone_r_.Low(out_l * feedback_);
        if (++pos_ == left_.size()) pos_ = 0;
    }

private:
    std::vector<double> left_, right_;
    std::size_t pos_ = 0;
    double feedback_;
    OnePole tone_l_, tone_r_;
};

}  // namespace

int ParseNoteName(const std::string& name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (name.size() < 2 || name[0] < 'a' || name[0] > 'g') return -1;
    int pc = kSemitone[name[0] - 'a'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b' && i + 1 < name.size()) {
        --pc;
        ++i;
    }
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    int octave = std::atoi(name.c_str() + i);
    return 12 * (octave + 1) + pc;
}

std::vector<int> ChordTones(const std::string& name) {
    int root = ParseNoteName(
        std::string(1, static_cast<char>(std::tolower(name[0]))) +
        (name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? std::string(1, name[1]) : "") +
        "4");
    std::string kind = name.substr(name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1);
    std::vector<int> intervals;
    if (kind == "m")
        intervals = {0, 3, 7};
    else if (kind == "7")
        intervals = {0, 4, 7, 10};
    else if (kind == "m7")
        intervals = {0, 3, 7, 10};
    else if (kind == "sus4")
        intervals = {0, 5, 7};
    else
        intervals = {0, 4, 7};
    std::vector<int> tones;
    for (int iv : intervals) tones.push_back((root + iv) % 12);
    return tones;
}

int Song::Melody(Inst inst, double beat, const char* text, double vel, int transpose, double gate) {
    std::istringstream in(text);
    std::string token;
    int sixteenths = 0, length = 4;
    while (in >> token) {
        std::size_t colon = token.find(':');
        std::string name = token.substr(0, colon);
        if (colon != std::string::npos) length = std::atoi(token.c_str() + colon + 1);
        if (name != "r") {
            int midi = ParseNoteName(name);
            if (midi < 0)
                std::fprintf(stderr, "assetgen: bad note '%s'\n", token.c_str());
            else
                Add(inst, beat + sixteenths / 4.0, length / 4.0 * gate, midi + transpose, vel);
        }
        sixteenths += length;
    }
    return sixteenths;
}

void Song::Drums(Inst inst, double beat, const char* steps, double vel, double midi) {
    for (int i = 0; steps[i] != '\0' && i < 16; ++i) {
        double v = steps[i] == 'x' ? 1.0 : steps[i] == 'o' ? 0.75 : steps[i] == '-' ? 0.45 : 0.0;
        if (v > 0.0) Add(inst, beat + i / 4.0, 0.25, midi, v * vel);
    }
}

MusicTrack Song::Render(AssetId id, const std::string& title) const {
    const long loop = std::lround(intro_beats_ * spb_);
    // The loop body lasts a whole number of 128 samples: the codec's blocks
    // start on a 64-sample step, and a run of short blocks moves the long ones
    // by a whole number of 128 samples, so only then can they fall at the end
    // as they fall at the loop point (see WriteOggVorbis). The body's beat is
    // stretched by under a sample for it.
    const long body = std::lround(body_beats_ * spb_ / 128.0) * 128;
    const double body_spb = static_cast<double>(body) / body_beats_;
    auto sample_at = [&](double beat) {
        return beat < intro_beats_ ? std::lround(beat * spb_)
                                   : loop + std::lround((beat - intro_beats_) * body_spb);
    };
    const long fold = 3 * kSampleRate;  // how long the end of the body keeps ringing into its start
    const long total = loop + body + fold;

    std::vector<float> dry_l(total, 0.0f), dry_r(total, 0.0f), room_send(total, 0.0f),
        echo_send(total, 0.0f);
    // A piece repeats itself a lot: each distinct note is synthesised once and reused.
    std::map<std::tuple<int, double, double, double>, std::vector<float>> voices;
    auto place = [&](const Note& n, double shift_beats) {
        const long start = sample_at(n.beat + shift_beats);
        if (start >= total) return;
        const double gate_s = n.length * spb_ / kSampleRate;
        auto [it, fresh] = voices.try_emplace({static_cast<int>(n.inst), n.midi, n.vel, n.length});
        std::vector<float>& voice = it->second;
        if (fresh) {
            std::vector<double> rendered(
                static_cast<std::size_t>(SoundingSeconds(n, gate_s) * kSampleRate), 0.0);
            RenderNote(n, gate_s, rendered);
            voice.assign(rendered.begin(), rendered.end());
        }
        const Mix& mix = kMix[static_cast<int>(n.inst)];
        const double pan = PanOf(n);
        const double gl = std::cos((pan + 1.0) * kPi / 4.0) * std::sqrt(2.0);
        const double gr = std::sin((pan + 1.0) * kPi / 4.0) * std::sqrt(2.0);
        const double amp = mix.gain * n.vel;
        for (std::size_t i = 0; i < voice.size() && start + static_cast<long>(i) < total; ++i) {
            const double v = voice[i] * amp;
            const long k = start + static_cast<long>(i);
            dry_l[k] += static_cast<float>(v * gl);
            dry_r[k] += static_cast<float>(v * gr);
            room_send[k] += static_cast<float>(v * mix.reverb);
            echo_send[k] += static_cast<float>(v * mix.echo);
        }
    };
    for (const Note& n : notes_) {
        place(n, 0.0);
        // The body's opening is played a second time after its end, so that the
        // sound there is what the listener hears when the track jumps back.
        if (n.beat >= intro_beats_ && (n.beat - intro_beats_) * spb_ < fold) place(n, body_beats_);
    }

    Reverb room(0.78, 0.35);
    Echo echo(static_cast<int>(std::lround(0.75 * spb_)), 0.38);
    OnePole dc_l, dc_r;
    dc_l.Set(18.0);
    dc_r.Set(18.0);
    voices.clear();
    // The buses become the mix, in place.
    std::vector<float>& mix_l = dry_l;
    std::vector<float>& mix_r = dry_r;
    for (long k = 0; k < total; ++k) {
        double rl, rr, el, er;
        room.Process(room_send[k] * 0.045, rl, rr);
        echo.Process(echo_send[k], el, er);
        mix_l[k] = static_cast<float>(dc_l.High(dry_l[k] + rl + 0.5 * el));
        mix_r[k] = static_cast<float>(dc_r.High(dry_r[k] + rr + 0.5 * er));
    }

    // Fold: from the loop point on, the file holds the repeat (exactly what follows
    // its last sample), crossing back to the first pass over `fold`. The stretch
    // before the loop point copies the end of the file (kSeamCopy); it is eased in
    // from the intro, which ends with the same bar as the body.
    const long copy = std::min(loop, kSeamCopy);
    const long ease = std::min(loop - copy, static_cast<long>(kSampleRate / 4));
    auto rise = [](long i, long length) {  // 0 to 1 along half a cosine
        return 0.5 * (1.0 - std::cos(kPi * static_cast<double>(i) / static_cast<double>(length)));
    };
    const long first = loop - copy - ease;
    for (long n = first; n < loop + fold; ++n) {
        double w = 1.0;  // 1: the file holds the repeat
        if (n < loop - copy)
            w = rise(n - first, ease);
        else if (n >= loop)
            w = 1.0 - rise(n - loop, fold);
        mix_l[n] += static_cast<float>(w * (mix_l[n + body] - mix_l[n]));
        mix_r[n] += static_cast<float>(w * (mix_r[n + body] - mix_r[n]));
    }
    mix_l.resize(loop + body);
    mix_r.resize(loop + body);

    // Master: tame the drum peaks a little, then set the level.
    double peak = 1e-9;
    for (long k = 0; k < loop + body; ++k) {
        peak = std::max({peak, std::fabs(double{mix_l[k]}), std::fabs(double{mix_r[k]})});
    }
    constexpr double kDrive = 1.8;  // how far the loudest peak goes into the soft clip
    const double drive = kDrive / peak;
    MusicTrack track;
    track.id = id;
    track.title = title;
    track.loop_sample = loop;
    track.left.resize(loop + body);
    track.right.resize(loop + body);
    const double out_gain = 0.75 / std::tanh(kDrive);  // room for the codec to overshoot
    for (long k = 0; k < loop + body; ++k) {
        track.left[k] = static_cast<float>(out_gain * std::tanh(mix_l[k] * drive));
        track.right[k] = static_cast<float>(out_gain * std::tanh(mix_r[k] * drive));
    }
    return track;
}

}  // namespace audio
