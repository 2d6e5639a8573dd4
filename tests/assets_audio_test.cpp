// The generated sound effects and music: every file the game loads is there,
// in the format it reads, at a usable level, and the music loops without a seam.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/asset_list.h"
#include "platform/sound_decode.h"
#include "sound_mix/mixer.h"

namespace {

namespace fs = std::filesystem;

struct Pcm {
    int channels = 0;
    int rate = 0;
    std::vector<std::vector<float>> samples;  // per channel, in [-1, 1]
    std::size_t frames() const { return samples.empty() ? 0 : samples[0].size(); }
};

std::uint32_t Le(const std::string& bytes, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Reads a RIFF WAV of 16-bit PCM; an empty error string means success.
std::string ReadWav16(const fs::path& path, Pcm& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return "not a RIFF WAVE file";
    if (Le(bytes, 4, 4) + 8 != bytes.size()) return "RIFF size does not match the file";
    bool have_format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = Le(bytes, at + 4, 4);
        if (at + 8 + size > bytes.size()) return "chunk '" + id + "' runs past the end";
        if (id == "fmt ") {
            if (size < 16) return "short format chunk";
            if (Le(bytes, at + 8, 2) != 1) return "not PCM";
            out.channels = static_cast<int>(Le(bytes, at + 10, 2));
            out.rate = static_cast<int>(Le(bytes, at + 12, 4));
            if (Le(bytes, at + 22, 2) != 16) return "not 16-bit";
            if (Le(bytes, at + 20, 2) != 2u * out.channels) return "wrong block alignment";
            if (Le(bytes, at + 16, 4) != static_cast<std::uint32_t>(out.rate) * 2u * out.channels)
                return "wrong byte rate";
            have_format = true;
        } else if (id == "data") {
            if (!have_format) return "data before format";
            if (out.channels < 1 || size % (2u * out.channels) != 0)
                return "data is not whole frames";
            out.samples.assign(out.channels, {});
            for (std::uint32_t i = 0; i < size / 2; ++i) {
                const auto v = static_cast<std::int16_t>(Le(bytes, at + 8 + 2 * i, 2));
                out.samples[i % out.channels].push_back(v / 32768.0f);
            }
            return out.frames() > 0 ? "" : "no samples";
        }
        at += 8 + size + (size & 1);
    }
    return "no data chunk";
}

// Decodes a whole Ogg Vorbis file with libvorbisfile; false if it does not decode.
bool DecodeOgg(const fs::path& path, Pcm& out, std::int64_t& pcm_total) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = static_cast<int>(info->rate);
    out.samples.assign(out.channels, {});
    pcm_total = ov_pcm_total(&vf, -1);
    int section = 0;
    float** pcm = nullptr;
    long n;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (int c = 0; c < out.channels; ++c)
            out.samples[c].insert(out.samples[c].end(), pcm[c], pcm[c] + n);
    ov_clear(&vf);
    return n == 0;
}

float Peak(const Pcm& pcm) {
    float peak = 0.0f;
    for (const auto& ch : pcm.samples)
        for (float s : ch) peak = std::max(peak, std::fabs(s));
    return peak;
}

// ---- sound effects -------------------------------------------------------------

fs::path FileOf(AssetId id) {
    return fs::path(QUORVEL_BUILD_DIR) / Asset(id).path;
}

// The shot plays every third frame and enemy shots are constant: both stay short.
double MaxMs(AssetId id) {
    return id == ASSET_SE_ENEMY_SHOT || id == ASSET_SE_SHOT ? 80.0 : 0.0;  // 0: no limit
}

TEST(AudioAssets, EverySoundEffectIsAudible16BitPcmWithoutClicks) {
    for (const AssetFile& e : asset_files) {
        if (e.kind != ASSET_SOUND_EFFECT) continue;
        SCOPED_TRACE(e.path);
        Pcm pcm;
        const std::string error = ReadWav16(FileOf(e.id), pcm);
        ASSERT_EQ(error, "");
        EXPECT_EQ(pcm.rate, 44100);
        const double ms = 1000.0 * pcm.frames() / pcm.rate;
        if (MaxMs(e.id) > 0) {
            EXPECT_LT(ms, MaxMs(e.id));
        }
        EXPECT_GT(ms, 20.0) << "too short to be heard";
        // Normalised to a healthy level: the game's volume table does the balancing.
        const float peak = Peak(pcm);
        EXPECT_GT(peak, 0.5f);
        EXPECT_LT(peak, 0.99f) << "clipped";
        // Starting or stopping away from zero clicks on every play.
        for (const auto& ch : pcm.samples) {
            EXPECT_LT(std::fabs(ch.front()), 0.05f);
            EXPECT_LT(std::fabs(ch.back()), 0.05f);
        }
    }
}

TEST(AudioAssets, SoundEffectsAreDistinct) {
    // Twenty-three events need twenty-three sounds, not one clip copied around.
    std::vector<std::vector<float>> seen;
    for (const AssetFile& e : asset_files) {
        if (e.kind != ASSET_SOUND_EFFECT) continue;
        Pcm pcm;
        ASSERT_EQ(ReadWav16(FileOf(e.id), pcm), "") << e.path;
        for (const auto& other : seen)
            EXPECT_NE(other, pcm.samples[0]) << e.path << " repeats an earlier effect";
        seen.push_back(pcm.samples[0]);
    }
}

// ---- music ----------------------------------------------------------------------

struct TrackCase {
    AssetId id;
    int loop_ms;         // where the game resumes after the end
    double min_seconds;  // shortest acceptable length
};

const TrackCase kTracks[] = {
    {ASSET_MUSIC_STAGE, 7999, 90.0},
    {ASSET_MUSIC_BOSS, 3034, 60.0},
    {ASSET_MUSIC_TITLE, 0, 30.0},  // looping whole
};

TEST(AudioAssets, MusicDecodesToItsExactLengthAtAUsableLevel) {
    for (const TrackCase& t : kTracks) {
        SCOPED_TRACE(Asset(t.id).path);
        Pcm pcm;
        std::int64_t total = 0;
        ASSERT_TRUE(DecodeOgg(FileOf(t.id), pcm, total));
        EXPECT_EQ(pcm.channels, 2);
        EXPECT_EQ(pcm.rate, 44100);
        // The length the stream declares is the length it decodes to.
        EXPECT_EQ(static_cast<std::int64_t>(pcm.frames()), total);
        const long loop = std::lround(t.loop_ms * 44100.0 / 1000.0);
        EXPECT_GT(static_cast<long>(pcm.frames()), loop + 44100)
            << "the loop body is shorter than a second";
        EXPECT_GE(pcm.frames() / 44100.0, t.min_seconds);

        const float peak = Peak(pcm);
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 1.0f);
        // Every ten seconds of the loop body has music in it, not silence.
        for (std::size_t s = loop; s + 441000 <= pcm.frames(); s += 441000) {
            double energy = 0.0;
            for (std::size_t i = s; i < s + 441000; ++i)
                energy += pcm.samples[0][i] * pcm.samples[0][i];
            EXPECT_GT(10.0 * std::log10(energy / 441000 + 1e-20), -30.0)
                << "quiet stretch at " << s / 44100 << " s";
        }
    }
}

// Energy above 19 kHz in a Hann window of kHighWindow samples starting at `at`.
// The codec keeps nothing that high, so in the music it is close to silence;
// a break in the waveform (a tick) spreads energy all the way up.
constexpr int kHighWindow = 256;

class HighBand {
public:
    HighBand() {
        const double pi = 3.14159265358979;
        for (int k = kFirstBin; k <= kHighWindow / 2; ++k) {
            for (int i = 0; i < kHighWindow; ++i) {
                const double hann = 0.5 - 0.5 * std::cos(2 * pi * (i + 0.5) / kHighWindow);
                cos_.push_back(hann * std::cos(2 * pi * k * i / kHighWindow));
                sin_.push_back(hann * std::sin(2 * pi * k * i / kHighWindow));
            }
        }
    }
    double Energy(const float* x) const {
        double energy = 0.0;
        for (std::size_t row = 0; row < cos_.size(); row += kHighWindow) {
            double re = 0.0, im = 0.0;
            for (int i = 0; i < kHighWindow; ++i) {
                re += cos_[row + i] * x[i];
                im += sin_[row + i] * x[i];
            }
            energy += re * re + im * im;
        }
        return energy;
    }

private:
    static constexpr int kFirstBin = (19000 * kHighWindow + 44099) / 44100;
    std::vector<double> cos_, sin_;
};

double Percentile(std::vector<double> values, double fraction) {
    auto at = values.begin() + static_cast<long>((values.size() - 1) * fraction);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

TEST(AudioAssets, HighBandHearsABreakInTheWaveformNotTheMusic) {
    // Two seconds of a chord of sines, cut at sample 1000 and joined again with
    // a break of the given kind: only a break puts energy above 19 kHz.
    struct Case {
        const char* name;
        float step;   // added to every sample after the cut
        float slope;  // added per sample after the cut
        bool tick;
    };
    const Case cases[] = {
        {"joined", 0.0f, 0.0f, false},
        {"a step of a two-hundredth", 0.005f, 0.0f, true},
        {"a step of a thousandth", 0.001f, 0.0f, true},
        {"a bend", 0.0f, 0.002f, true},
    };
    const HighBand high;
    const double pi = 3.14159265358979;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> x(2000);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double t = i / 44100.0;
            x[i] = static_cast<float>(0.3 * std::sin(2 * pi * 220 * t) +
                                      0.2 * std::sin(2 * pi * 1760 * t) +
                                      0.1 * std::sin(2 * pi * 7040 * t));
            if (i >= 1000) x[i] += c.step + c.slope * static_cast<float>(i - 1000);
        }
        const double at_cut = high.Energy(&x[1000 - kHighWindow / 2]);
        const double elsewhere = high.Energy(&x[200]);
        if (c.tick) {
            EXPECT_GT(at_cut, 100.0 * elsewhere);
        } else {
            EXPECT_LT(at_cut, 2.0 * elsewhere + 1e-12);
        }
    }
}

// What the game's mixer plays around the jump: the last `n` frames of the file,
// then the first `n` after the loop point (interleaved stereo).
std::vector<float> PlayedAroundTheJump(const fs::path& path, int loop_ms, bool compressed,
                                       std::int64_t frames, int n) {
    qsound::Mixer mixer;
    auto sound = qsound::LoadMixSound(path.c_str(), 1, compressed);
    if (!sound) return {};
    const int id = mixer.Insert(std::move(sound));
    mixer.SetLoopStartMs(id, loop_ms);
    mixer.Play(id, true);
    mixer.Advance(frames - n);
    std::vector<float> out(2 * static_cast<std::size_t>(n) * 2);
    mixer.MixFloat(out.data(), 2 * n);
    return out;
}

TEST(AudioAssets, MusicLoopsWithoutASeam) {
    const HighBand high;
    for (const TrackCase& t : kTracks) {
        Pcm pcm;
        std::int64_t total = 0;
        const char* file = Asset(t.id).path;
        ASSERT_TRUE(DecodeOgg(FileOf(t.id), pcm, total)) << file;
        // The sample the game jumps to, as its mixer turns the loop position into one.
        const std::size_t loop = static_cast<std::size_t>(t.loop_ms) * 44100 / 1000;
        const std::size_t end = pcm.frames();
        ASSERT_LT(loop + 4 * kHighWindow, end) << file;
        // The music's own figures, over the loop body: the sample-to-sample steps,
        // and the high band in windows every half window.
        std::vector<double> step_limit(pcm.channels), high_limit(pcm.channels);
        for (int c = 0; c < pcm.channels; ++c) {
            const std::vector<float>& x = pcm.samples[c];
            std::vector<double> steps, highs;
            for (std::size_t i = loop; i + 1 < end; ++i)
                steps.push_back(std::fabs(x[i + 1] - x[i]));
            for (std::size_t s = loop; s + kHighWindow <= end; s += kHighWindow / 2)
                highs.push_back(high.Energy(&x[s]));
            step_limit[c] = Percentile(steps, 0.99);
            high_limit[c] = Percentile(highs, 0.999);
        }
        for (bool compressed : {false, true}) {
            SCOPED_TRACE(std::string(file) + (compressed ? " kept compressed" : " decoded whole"));
            const int n = 2 * kHighWindow;
            const std::vector<float> played = PlayedAroundTheJump(
                FileOf(t.id), t.loop_ms, compressed, static_cast<std::int64_t>(end), n);
            ASSERT_EQ(played.size(), 4u * n);
            for (int c = 0; c < pcm.channels; ++c) {
                SCOPED_TRACE("channel " + std::to_string(c));
                std::vector<float> heard(2 * n);
                for (int i = 0; i < 2 * n; ++i) heard[i] = played[2 * i + c];
                // The mixer plays the file up to its end, then from the loop point on.
                ASSERT_FLOAT_EQ(heard[n - 1], pcm.samples[c][end - 1]);
                ASSERT_FLOAT_EQ(heard[n], pcm.samples[c][loop]);
                // The jump is a step like the music's own steps...
                EXPECT_LE(std::fabs(heard[n] - heard[n - 1]), step_limit[c]);
                // ...and no window over it holds more of the high band than the
                // music does, a tick spreading its energy all the way up.
                double loudest = 0.0;
                for (int s = n - kHighWindow + 8; s <= n - 8; s += 8)
                    loudest = std::max(loudest, high.Energy(&heard[s]));
                EXPECT_LE(loudest, high_limit[c])
                    << "the windows over the jump hold " << loudest / high_limit[c]
                    << " times the high band of 999 in 1000 windows of the music";
            }
        }
        // The stretch before the loop point repeats the end of the file (so the
        // first pass runs into the loop point as every later pass does). Compared
        // below 5 kHz, where lossy coding keeps the waveform; unrelated stretches
        // differ by far more than this.
        if (loop >= 52) {
            for (int c = 0; c < pcm.channels; ++c) {
                const std::vector<float>& x = pcm.samples[c];
                auto smooth = [&x](std::size_t i) {
                    double sum = 0.0;
                    for (std::size_t j = 0; j < 8; ++j) sum += x[i - j];
                    return sum / 8.0;
                };
                double diff = 0.0, energy = 0.0;
                for (std::size_t k = 1; k <= 44; ++k) {
                    const double a = smooth(loop - k), b = smooth(end - k);
                    diff += (a - b) * (a - b);
                    energy += b * b;
                }
                EXPECT_LT(diff, 0.15 * energy + 44 * 1e-7) << file << " channel " << c;
            }
        }
    }
}

// ---- the mix ----------------------------------------------------------------------

double Db(double power) {
    return 10.0 * std::log10(power + 1e-20);
}

// Loudness of an effect as the game plays it: the mean power of its active part
// (the 10 ms windows within 20 dB of its loudest), after the mixer's gain.
double EffectLoudnessDb(const Pcm& pcm, int volume) {
    const std::vector<float>& x = pcm.samples[0];
    const std::size_t window = 441;
    std::vector<double> powers;
    for (std::size_t s = 0; s + window <= x.size(); s += window) {
        double p = 0.0;
        for (std::size_t i = s; i < s + window; ++i) p += double{x[i]} * x[i];
        powers.push_back(p / window);
    }
    const double loudest = *std::max_element(powers.begin(), powers.end());
    double sum = 0.0;
    int active = 0;
    for (double p : powers) {
        if (p >= loudest / 100.0) {
            sum += p;
            ++active;
        }
    }
    const double gain = qsound::VolumeGain(volume);
    return Db(sum / active * gain * gain);
}

double MusicLoudnessDb(const Pcm& pcm) {
    double sum = 0.0;
    for (const auto& ch : pcm.samples)
        for (float v : ch) sum += double{v} * v;
    return Db(sum / (pcm.frames() * pcm.channels));
}

double Loudness(AssetId id) {
    const AssetFile& e = Asset(id);
    Pcm pcm;
    EXPECT_EQ(ReadWav16(FileOf(id), pcm), "") << e.path;
    return pcm.frames() > 0 ? EffectLoudnessDb(pcm, e.volume) : -200.0;
}

TEST(AudioMix, EffectsOfPlayAreHeardOverTheStageMusic) {
    Pcm music;
    std::int64_t total = 0;
    ASSERT_TRUE(DecodeOgg(FileOf(ASSET_MUSIC_STAGE), music, total));
    const double stage = MusicLoudnessDb(music);
    // The ones heard all through play: no more than 8 dB under the music.
    for (AssetId id : {ASSET_SE_ENEMY_DOWN, ASSET_SE_SHOT, ASSET_SE_GRAZE, ASSET_SE_ITEM}) {
        SCOPED_TRACE(Asset(id).path);
        EXPECT_GT(Loudness(id), stage - 8.0);
    }
    // The ship's death cuts through every other sound of play.
    const double death = Loudness(ASSET_SE_PLAYER_DOWN);
    for (AssetId id : {ASSET_SE_ENEMY_SHOT, ASSET_SE_ENEMY_DOWN, ASSET_SE_SHOT, ASSET_SE_HIT,
                       ASSET_SE_BOSS_DOWN, ASSET_SE_NO_GAUGE, ASSET_SE_BOSS_CHANGE, ASSET_SE_COUNT,
                       ASSET_SE_GRAZE, ASSET_SE_BOMB, ASSET_SE_BOMB_RELEASE, ASSET_SE_EXTEND,
                       ASSET_SE_IMPACT, ASSET_SE_ACTIVATE, ASSET_SE_ITEM}) {
        SCOPED_TRACE(Asset(id).path);
        EXPECT_GT(death, Loudness(id) + 3.0);
    }
    EXPECT_GT(death, stage);
}

TEST(AudioMix, ItemPickupRestartedByTheDeviceHoldsATone) {
    // Collected every frame, the pickup restarts before each 1024-sample buffer
    // of the audio device: the first 1024 samples, played over and over, must
    // join end to start like a held tone, without a click at each restart.
    Pcm pcm;
    ASSERT_EQ(ReadWav16(FileOf(ASSET_SE_ITEM), pcm), "");
    const std::vector<float>& x = pcm.samples[0];
    ASSERT_GT(x.size(), 1025u);
    float largest_step = 0.0f;
    for (std::size_t i = 0; i + 1 < 1024; ++i)
        largest_step = std::max(largest_step, std::fabs(x[i + 1] - x[i]));
    // from the last sample of the stretch back to its first, as from any sample to the next
    EXPECT_LE(std::fabs(x[0] - x[1023]), largest_step);
    EXPECT_NEAR(x[0], 0.0f, 0.01f) << "the tone starts from silence";
    EXPECT_NEAR(x[0] - x[1023], x[1] - x[0], 0.1f * largest_step)
        << "the same slope across the restart";
    // held, not dying away: the stretch ends as loud as it began
    auto power = [&x](std::size_t from) {
        double p = 0.0;
        for (std::size_t i = from; i < from + 256; ++i) p += double{x[i]} * x[i];
        return p / 256;
    };
    EXPECT_NEAR(Db(power(768)), Db(power(0)), 1.0);
}

}  // namespace
