// The sound half of the platform: decoding, the mixer run faster than real
// time, and the sound operations in virtual and real-clock silent modes.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/sound_decode.h"
#include "sound_mix/mixer.h"

namespace {

namespace fs = std::filesystem;
using qsound::Mixer;

// ---- fixtures written by the tests themselves ------------------------------------

class TempDir {
public:
    TempDir() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("quorvel_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Dir() const { return path_.string() + "/"; }

private:
    fs::path path_;
};

void Put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

// A PCM WAV: `samples` are interleaved, already in the sample width's range
// (0-255 for 8-bit, signed for 16-bit).
std::vector<unsigned char> MakeWav(int rate, int channels, int bits,
                                   const std::vector<int>& samples, int format = 1) {
    std::vector<unsigned char> b;
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size()) * (bits / 8);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, 36 + data_bytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, static_cast<unsigned>(format));
    Put16(b, static_cast<unsigned>(channels));
    Put32(b, static_cast<std::uint32_t>(rate));
    Put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<unsigned>(channels * bits / 8));
    Put16(b, static_cast<unsigned>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, data_bytes);
    for (int s : samples) {
        if (bits == 8) {
            b.push_back(static_cast<unsigned char>(s));
        } else {
            Put16(b, static_cast<unsigned>(s) & 0xffff);
        }
    }
    return b;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// 16-bit mono at 44100 whose sample i is distinct for every i, so any
// misplaced frame shows.
std::vector<int> Ramp16(int frames) {
    std::vector<int> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = (i * 7) % 30000 - 15000 + i % 3;
    return s;
}

// A rising sweep: no period, so a loop landing a few samples off cannot match.
std::vector<float> Sweep(int rate, int channels, int frames) {
    std::vector<float> s(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c) {
            s[static_cast<std::size_t>(i * channels + c)] =
                static_cast<float>(0.4 * std::sin(2 * M_PI * (200 * t + 900 * t * t) + c));
        }
    }
    return s;
}

bool WriteOgg(const std::string& path, int rate, int channels,
              const std::vector<float>& interleaved) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 4321);
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    auto write_page = [&] {
        std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
        std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
    };
    while (ogg_stream_flush(&os, &og) != 0) write_page();

    const int frames = static_cast<int>(interleaved.size()) / channels;
    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) write_page();
            }
        }
    };
    for (int at = 0; at < frames; at += 1024) {
        const int n = std::min(1024, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                buf[c][i] = interleaved[static_cast<std::size_t>((at + i) * channels + c)];
            }
        }
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) write_page();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(f);
    return true;
}

// The whole file decoded straight through by libvorbisfile, as stereo: the
// reference a streamed, seeking play must reproduce.
std::vector<float> ReferenceDecode(const std::string& path) {
    OggVorbis_File vf;
    std::vector<float> out;
    if (ov_fopen(path.c_str(), &vf) != 0) return out;
    const int channels = ov_info(&vf, -1)->channels;
    for (;;) {
        float** pcm;
        int bitstream;
        const long n = ov_read_float(&vf, &pcm, 4096, &bitstream);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) {
            out.push_back(pcm[0][i]);
            out.push_back(pcm[channels > 1 ? 1 : 0][i]);
        }
    }
    ov_clear(&vf);
    return out;
}

// Mixes `frames` frames in uneven blocks, so block edges fall everywhere.
std::vector<float> MixFrames(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    int at = 0;
    int block = 1;
    while (at < frames) {
        const int n = std::min(block, frames - at);
        mixer.MixFloat(out.data() + static_cast<std::ptrdiff_t>(at) * 2, n);
        at += n;
        block = block * 3 % 997 + 1;
    }
    return out;
}

int InsertFile(Mixer& mixer, const std::string& path, int plays, bool compressed) {
    auto sound = qsound::LoadMixSound(path.c_str(), plays, compressed);
    if (!sound) return -1;
    return mixer.Insert(std::move(sound));
}

// ---- WAV decoding ------------------------------------------------------------------

TEST(SoundDecode, WavLayoutsBecomeStereoAtTheMixingRate) {
    struct Case {
        const char* name;
        int rate, channels, bits;
        std::vector<int> samples;
        std::vector<float> expected;  // interleaved stereo at 44100
    };
    const Case cases[] = {
        {"16-bit mono", 44100, 1, 16, {0, 16384, -32768}, {0, 0, 0.5f, 0.5f, -1, -1}},
        {"16-bit stereo", 44100, 2, 16, {16384, -16384, 0, 8192}, {0.5f, -0.5f, 0, 0.25f}},
        {"8-bit mono", 44100, 1, 8, {128, 192, 0}, {0, 0, 0.5f, 0.5f, -1, -1}},
        // 22050 Hz: every second output frame lies halfway between two inputs.
        {"16-bit mono 22050",
         22050,
         1,
         16,
         {0, 16384, -16384},
         {0, 0, 0.25f, 0.25f, 0.5f, 0.5f, 0, 0, -0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = MakeWav(c.rate, c.channels, c.bits, c.samples);
        qsound::PcmClip clip;
        ASSERT_TRUE(qsound::DecodeWav(bytes.data(), bytes.size(), &clip));
        EXPECT_EQ(clip.source_rate, c.rate);
        ASSERT_EQ(clip.frames * 2, static_cast<std::int64_t>(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(clip.samples[i], c.expected[i]) << i;
    }
}

TEST(SoundDecode, RejectsWhatIsNotPlainPcm) {
    auto adpcm = MakeWav(44100, 1, 16, {1, 2, 3}, /*format=*/2);
    auto truncated = MakeWav(44100, 1, 16, {1, 2, 3});
    truncated.resize(20);  // cut inside the fmt chunk
    auto no_riff = MakeWav(44100, 1, 16, {1, 2, 3});
    no_riff[0] = 'X';
    for (const auto* bytes : {&adpcm, &truncated, &no_riff}) {
        qsound::PcmClip clip;
        EXPECT_FALSE(qsound::DecodeWav(bytes->data(), bytes->size(), &clip));
    }
}

// ---- the mixer ------------------------------------------------------------------------

TEST(Mixer, VolumeCurveFollowsPower) {
    const struct {
        int volume;
        float gain;
    } cases[] = {{255, 1.0f}, {64, 0.50097f}, {4, 0.12524f}, {0, 0.0f}, {300, 1.0f}, {-3, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(qsound::VolumeGain(c.volume), c.gain, 1e-4f) << c.volume;
}

class MixerWithRamp : public ::testing::Test {
protected:
    // A 100-frame sound whose frame i is (i + 1) / 1000 on both sides.
    int AddRamp(int plays) {
        auto clip = std::make_shared<qsound::PcmClip>();
        clip->frames = 100;
        for (int i = 0; i < 100; ++i) {
            clip->samples.push_back((i + 1) / 1000.0f);
            clip->samples.push_back((i + 1) / 1000.0f);
        }
        return mixer.Insert(
            qsound::MakeMixSound(std::shared_ptr<const qsound::PcmClip>(clip), plays));
    }
    static float V(int i) { return (i + 1) / 1000.0f; }
    float NextFrame() {
        float out[2];
        mixer.MixFloat(out, 1);
        EXPECT_EQ(out[0], out[1]);
        return out[0];
    }
    Mixer mixer;
};

TEST_F(MixerWithRamp, ThreePlaysSumAndAFourthRestartsTheOldest) {
    const int id = AddRamp(3);
    std::vector<float> skip(20);
    mixer.Play(id, false);
    mixer.MixFloat(skip.data(), 10);
    mixer.Play(id, false);
    mixer.MixFloat(skip.data(), 10);
    mixer.Play(id, false);
    mixer.MixFloat(skip.data(), 10);
    EXPECT_EQ(mixer.PlayingCount(id), 3);
    EXPECT_NEAR(NextFrame(), V(30) + V(20) + V(10), 1e-6f);

    mixer.Play(id, false);  // the play now at frame 31 is the one restarted
    EXPECT_EQ(mixer.PlayingCount(id), 3);
    EXPECT_NEAR(NextFrame(), V(21) + V(11) + V(0), 1e-6f);
}

TEST_F(MixerWithRamp, SinglePlaySoundRestartsOnEveryPlay) {
    const int id = AddRamp(1);
    std::vector<float> skip(80);
    mixer.Play(id, false);
    mixer.MixFloat(skip.data(), 40);
    mixer.Play(id, false);
    EXPECT_EQ(mixer.PlayingCount(id), 1);
    EXPECT_EQ(NextFrame(), V(0));
}

TEST_F(MixerWithRamp, VolumeChangesReachRunningPlays) {
    const int id = AddRamp(3);
    mixer.Play(id, true);
    EXPECT_EQ(NextFrame(), V(0));
    mixer.SetVolume(id, 64);
    EXPECT_NEAR(NextFrame(), V(1) * qsound::VolumeGain(64), 1e-7f);
    mixer.SetVolume(id, 0);
    EXPECT_EQ(NextFrame(), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(id));
}

TEST_F(MixerWithRamp, OncePlayEndsOnItsLastSampleWhetherMixedOrAdvanced) {
    const int id = AddRamp(3);
    std::vector<float> out(200);
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "advanced" : "mixed");
        mixer.Play(id, false);
        if (silent)
            mixer.Advance(99);
        else
            mixer.MixFloat(out.data(), 99);
        EXPECT_TRUE(mixer.IsPlaying(id));
        if (silent)
            mixer.Advance(1);
        else
            mixer.MixFloat(out.data(), 1);
        EXPECT_FALSE(mixer.IsPlaying(id));
        EXPECT_EQ(NextFrame(), 0.0f);
    }
}

TEST_F(MixerWithRamp, StopSilencesEveryPlayAndTakeRemoves) {
    const int id = AddRamp(3);
    mixer.Play(id, true);
    mixer.Play(id, true);
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(NextFrame(), 0.0f);
    mixer.Play(id, true);
    EXPECT_NE(mixer.Take(id), nullptr);
    EXPECT_FALSE(mixer.Has(id));
    EXPECT_EQ(NextFrame(), 0.0f);
    mixer.Play(id, true);  // a removed id is ignored
    EXPECT_EQ(mixer.Take(id), nullptr);
}

TEST_F(MixerWithRamp, S16OutputSaturates) {
    auto clip = std::make_shared<qsound::PcmClip>();
    clip->frames = 4;
    clip->samples = {0.9f, -0.9f, 0.9f, -0.9f, 0.25f, -0.25f, 0.25f, -0.25f};
    const int id =
        mixer.Insert(qsound::MakeMixSound(std::shared_ptr<const qsound::PcmClip>(clip), 3));
    for (int i = 0; i < 3; ++i) mixer.Play(id, false);
    std::int16_t out[8];
    mixer.MixS16(out, 4);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(out[4], 24576);  // 3 * 0.25 * 32768: in range, unchanged
    EXPECT_EQ(out[5], -24576);
}

// ---- loop points, sample-exact ------------------------------------------------------

TEST(MixerLoop, WavLoopResumesExactlyAtTheLoopSample) {
    TempDir dir;
    struct Case {
        int rate;
        int loop_ms;
        int loop_frame;  // where the loop lands in the 44100 Hz samples
    } cases[] = {{44100, 10, 441}, {44100, 0, 0}, {22050, 10, 440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::string path = dir.File("loop.wav");
        WriteBytes(path, MakeWav(c.rate, 1, 16, Ramp16(1000)));
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(qsound::ReadFileBytes(path.c_str(), &bytes));
        qsound::PcmClip ref;
        ASSERT_TRUE(qsound::DecodeWav(bytes.data(), bytes.size(), &ref));
        const auto n = static_cast<int>(ref.frames);

        Mixer mixer;
        const int id = InsertFile(mixer, path, 3, true);
        ASSERT_GE(id, 0);
        mixer.SetLoopStartMs(id, c.loop_ms);
        mixer.Play(id, true);
        const auto out = MixFrames(mixer, n * 3);
        const int loop_len = n - c.loop_frame;
        for (int i = 0; i < n * 3; ++i) {
            const int src = i < n ? i : c.loop_frame + (i - n) % loop_len;
            ASSERT_EQ(out[static_cast<std::size_t>(i) * 2],
                      ref.samples[static_cast<std::size_t>(src) * 2])
                << "frame " << i;
        }
    }
}

TEST(MixerLoop, CompressedOggLoopResumesExactlyAtTheLoopSample) {
    TempDir dir;
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::string path = dir.File("loop.ogg");
        ASSERT_TRUE(WriteOgg(path, 44100, channels, Sweep(44100, channels, 30000)));
        const auto ref = ReferenceDecode(path);
        const auto n = static_cast<int>(ref.size() / 2);
        ASSERT_GT(n, 20000);

        Mixer mixer;
        const int id = InsertFile(mixer, path, 3, true);
        ASSERT_GE(id, 0);
        mixer.SetLoopStartMs(id, 100);  // frame 4410
        mixer.Play(id, true);
        const auto out = MixFrames(mixer, n * 2 + 5000);
        const int loop = 4410;
        for (int i = 0; i < n * 2 + 5000; ++i) {
            const int src = i < n ? i : loop + (i - n) % (n - loop);
            for (int c = 0; c < 2; ++c) {
                ASSERT_NEAR(out[static_cast<std::size_t>(i) * 2 + c],
                            ref[static_cast<std::size_t>(src) * 2 + c], 1e-6f)
                    << "frame " << i << " channel " << c;
            }
        }
    }
}

// Silent time followed by sound: the play must come back in at the very
// frame it would have reached, past the loop point, for both kinds of sound.
TEST(MixerLoop, AdvanceThenMixPicksUpAtTheRightFrame) {
    TempDir dir;
    const std::string wav = dir.File("a.wav");
    const std::string ogg = dir.File("a.ogg");
    WriteBytes(wav, MakeWav(44100, 1, 16, Ramp16(30000)));
    ASSERT_TRUE(WriteOgg(ogg, 44100, 1, Sweep(44100, 1, 30000)));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(qsound::ReadFileBytes(wav.c_str(), &bytes));
    qsound::PcmClip wav_ref;
    ASSERT_TRUE(qsound::DecodeWav(bytes.data(), bytes.size(), &wav_ref));
    const std::vector<float> refs[] = {wav_ref.samples, ReferenceDecode(ogg)};
    const std::string paths[] = {wav, ogg};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(paths[k]);
        const auto& ref = refs[k];
        const auto n = static_cast<int>(ref.size() / 2);
        Mixer mixer;
        const int id = InsertFile(mixer, paths[k], 3, true);
        ASSERT_GE(id, 0);
        mixer.SetLoopStartMs(id, 200);  // frame 8820
        mixer.Play(id, true);
        MixFrames(mixer, 1234);
        mixer.Advance(n);  // one whole length further on
        const auto out = MixFrames(mixer, 3000);
        // 1234 frames in, then a whole length: past the end, 1234 frames
        // into the looping part.
        const int at = 8820 + 1234 % (n - 8820);
        for (int i = 0; i < 3000; ++i) {
            const int src = 8820 + (at - 8820 + i) % (n - 8820);
            ASSERT_NEAR(out[static_cast<std::size_t>(i) * 2],
                        ref[static_cast<std::size_t>(src) * 2], 1e-6f)
                << "frame " << i;
        }
    }
}

// A compressed track at another rate is resampled while it plays; it must
// sound like the same track decoded whole at load, and end at the same time
// whether mixed or advanced silently.
TEST(MixerLoop, CompressedOggAtAnotherRateMatchesWholeDecode) {
    TempDir dir;
    const std::string path = dir.File("slow.ogg");
    ASSERT_TRUE(WriteOgg(path, 22050, 2, Sweep(22050, 2, 8000)));
    Mixer mixer;
    const int streamed = InsertFile(mixer, path, 1, true);
    const int whole = InsertFile(mixer, path, 1, false);
    ASSERT_GE(streamed, 0);
    ASSERT_GE(whole, 0);

    mixer.Play(streamed, false);
    const auto a = MixFrames(mixer, 20000);
    mixer.Play(whole, false);
    const auto b = MixFrames(mixer, 20000);
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5f) << i / 2;

    // Silently: sounding up to the last frame of the whole decode, over after.
    const std::int64_t out_frames = qsound::LoadMixSound(path.c_str(), 1, false)->frames;
    EXPECT_NEAR(static_cast<double>(out_frames), 15999, 4);
    mixer.Play(streamed, false);
    mixer.Advance(out_frames - 1);
    EXPECT_TRUE(mixer.IsPlaying(streamed));
    mixer.Advance(1);
    EXPECT_FALSE(mixer.IsPlaying(streamed));
}

TEST(MixerLoad, MissingOrForeignFilesGiveNothing) {
    TempDir dir;
    WriteBytes(dir.File("noise.wav"), {'h', 'e', 'l', 'l', 'o'});
    WriteBytes(dir.File("fake.ogg"), {'O', 'g', 'g', 'S', 0, 0, 0, 0, 1, 2, 3});
    for (const char* name : {"absent.wav", "noise.wav", "fake.ogg"}) {
        for (bool compressed : {false, true}) {
            EXPECT_EQ(qsound::LoadMixSound(dir.File(name).c_str(), 3, compressed), nullptr) << name;
        }
    }
}

// ---- the sound operations -------------------------------------------------------------

class SoundOps : public ::testing::Test {
protected:
    void SetUp() override {
        // 4410 frames: 100 ms.
        WriteBytes(dir_.File("tick.wav"), MakeWav(44100, 1, 16, Ramp16(4410)));
        ASSERT_TRUE(WriteOgg(dir_.File("tune.ogg"), 44100, 2, Sweep(44100, 2, 44100)));
        WriteBytes(dir_.File("broken.wav"), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    }
    void Start(bool headless) {
        PlatformOptions options;
        options.headless = headless;
        options.game_dir = dir_.Dir();
        ConfigurePlatform(options);
        started_ok_ = AudioInit(options);
        SetSoundHoldMode(2);
    }
    void TearDown() override {
        AudioShutdown();
        ConfigurePlatform(PlatformOptions{});
    }
    TempDir dir_;
    bool started_ok_ = false;
};

// 44.1 frames a millisecond: however the clock is stepped, the fractions
// add up, and a 100 ms effect is over at 100 ms, not a frame sooner or later.
TEST_F(SoundOps, OncePlayEndsExactlyWhenVirtualTimeUsesItsSamples) {
    Start(true);
    const int tick = LoadSoundFile("tick.wav", 3);
    ASSERT_GE(tick, 1);
    EXPECT_EQ(IsSoundPlaying(tick), 0);
    const struct {
        const char* name;
        int step_ms;
    } pacings[] = {{"one step", 99}, {"1 ms steps", 1}, {"frame steps", 16}, {"7 ms steps", 7}};
    for (const auto& p : pacings) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(PlaySoundHandle(tick, SOUND_PLAY_ONCE), 0);
        EXPECT_EQ(IsSoundPlaying(tick), 1);
        int ms = 0;
        for (; ms + p.step_ms <= 99; ms += p.step_ms) AudioAdvanceVirtual(p.step_ms);
        AudioAdvanceVirtual(99 - ms);
        EXPECT_EQ(IsSoundPlaying(tick), 1) << "at 99 ms";
        AudioAdvanceVirtual(1);
        EXPECT_EQ(IsSoundPlaying(tick), 0) << "at 100 ms";
    }
}

TEST_F(SoundOps, LoopingMusicKeepsPlayingUntilStoppedOrFreed) {
    Start(true);
    const int tune = LoadSoundFile("tune.ogg", 3);
    ASSERT_GE(tune, 1);
    EXPECT_EQ(SetSoundLoopStart(500, tune), 0);
    EXPECT_EQ(SetSoundVolume(25, tune), 0);
    EXPECT_EQ(PlaySoundHandle(tune, SOUND_PLAY_LOOP), 0);
    for (int i = 0; i < 600; ++i) AudioAdvanceVirtual(16);  // ten seconds of a one-second track
    EXPECT_EQ(IsSoundPlaying(tune), 1);
    EXPECT_EQ(StopSoundHandle(tune), 0);
    EXPECT_EQ(IsSoundPlaying(tune), 0);

    EXPECT_EQ(PlaySoundHandle(tune, SOUND_PLAY_LOOP), 0);
    EXPECT_EQ(FreeSound(tune), 0);
    EXPECT_EQ(IsSoundPlaying(tune), 0);
    // A new load may take the freed slot, but the old handle stays dead.
    const int again = LoadSoundFile("tune.ogg", 3);
    ASSERT_GE(again, 1);
    EXPECT_NE(again, tune);
    EXPECT_EQ(PlaySoundHandle(tune, SOUND_PLAY_LOOP), -1);
    EXPECT_EQ(IsSoundPlaying(again), 0);
}

// Music is read and opened ahead, and a freed track kept, so the frame that
// changes the music never waits on the disk: with the file gone, the load
// still succeeds, and the track it gives plays from the top like a new one.
TEST_F(SoundOps, TracksKeptReadyLoadWithoutTheirFileAndPlayAsNew) {
    Start(true);
    ASSERT_EQ(PrepareSoundFile("tune.ogg", 3), 0);
    ASSERT_EQ(std::remove(dir_.File("tune.ogg").c_str()), 0);
    const int tune = LoadSoundFile("tune.ogg", 3);
    ASSERT_GE(tune, 1);
    // Only the same path with the same number of plays takes it.
    EXPECT_EQ(LoadSoundFile("tune.ogg", 1), -1);
    SetSoundLoopStart(500, tune);
    PlaySoundHandle(tune, SOUND_PLAY_LOOP);
    for (int i = 0; i < 90; ++i) AudioAdvanceVirtual(16);  // well into its second pass
    EXPECT_EQ(FreeSound(tune), 0);

    const int again = LoadSoundFile("tune.ogg", 3);
    ASSERT_GE(again, 1);
    EXPECT_EQ(IsSoundPlaying(again), 0);
    // From the top: the one-second track ends at 1000 ms, not before.
    EXPECT_EQ(PlaySoundHandle(again, SOUND_PLAY_ONCE), 0);
    AudioAdvanceVirtual(999);
    EXPECT_EQ(IsSoundPlaying(again), 1);
    AudioAdvanceVirtual(1);
    EXPECT_EQ(IsSoundPlaying(again), 0);

    // Effects decoded whole are never kept: their file is read each time.
    const int tick = LoadSoundFile("tick.wav", 3);
    ASSERT_GE(tick, 1);
    EXPECT_EQ(FreeSound(tick), 0);
    ASSERT_EQ(std::remove(dir_.File("tick.wav").c_str()), 0);
    EXPECT_EQ(LoadSoundFile("tick.wav", 3), -1);
    EXPECT_EQ(PrepareSoundFile("tick.wav", 3), -1);
}

TEST_F(SoundOps, BadHandlesAndBadFilesDoNothing) {
    Start(true);
    EXPECT_EQ(LoadSoundFile("absent.wav", 3), -1);
    EXPECT_EQ(LoadSoundFile("broken.wav", 3), -1);
    EXPECT_EQ(LoadSoundFile(nullptr, 3), -1);
    const int tick = LoadSoundFile("tick.wav", 3);
    ASSERT_GE(tick, 1);
    for (int bad : {-1, 0, tick + 1, tick + (1 << 16), 0x7fffffff}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(PlaySoundHandle(bad, SOUND_PLAY_ONCE), -1);
        EXPECT_EQ(StopSoundHandle(bad), -1);
        EXPECT_EQ(IsSoundPlaying(bad), 0);
        EXPECT_EQ(SetSoundVolume(128, bad), -1);
        EXPECT_EQ(SetSoundLoopStart(10, bad), -1);
        EXPECT_EQ(FreeSound(bad), -1);
    }
    EXPECT_EQ(IsSoundPlaying(tick), 0);  // untouched by the bad calls

    AudioShutdown();  // after the end nothing loads and old handles are dead
    EXPECT_EQ(LoadSoundFile("tick.wav", 3), -1);
    EXPECT_EQ(PlaySoundHandle(tick, SOUND_PLAY_ONCE), -1);
}

// A window without a usable sound card: silent, but the real clock moves
// the plays on, so a short effect is over once its time has passed.
TEST_F(SoundOps, WithoutASoundCardPlaysStillKeepRealTime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Start(false);
    EXPECT_FALSE(started_ok_);
    const int tick = LoadSoundFile("tick.wav", 3);  // 100 ms
    const int tune = LoadSoundFile("tune.ogg", 3);
    ASSERT_GE(tick, 1);
    ASSERT_GE(tune, 1);
    PlaySoundHandle(tick, SOUND_PLAY_ONCE);
    PlaySoundHandle(tune, SOUND_PLAY_LOOP);
    SDL_Delay(250);
    EXPECT_EQ(IsSoundPlaying(tick), 0);
    EXPECT_EQ(IsSoundPlaying(tune), 1);
    // Virtual time is not this mode's clock.
    PlaySoundHandle(tick, SOUND_PLAY_ONCE);
    AudioAdvanceVirtual(5000);
    EXPECT_EQ(IsSoundPlaying(tick) + IsSoundPlaying(tune), 2);
}

// The sound card path, on SDL's driver that writes the card's stream to a
// file: what comes out is the track itself, sample for sample, from the
// moment it was started.
// Effects and tracks read at start-up and decoded later, on the game's
// thread when one is used first or on the loading thread once a frame is
// shown: each answers as the same sound loaded at once.
TEST_F(SoundOps, SoundsDecodedLaterAnswerAsSoundsLoadedAtOnce) {
    for (const bool frame_shown : {false, true}) {
        SCOPED_TRACE(frame_shown ? "thread started" : "no frame shown yet");
        Start(true);
        const int now = LoadSoundFile("tick.wav", 3);
        const int later = LoadSoundFileLater("tick.wav", 3);
        ASSERT_GE(now, 1);
        ASSERT_GE(later, 1);
        ASSERT_NE(later, now);
        EXPECT_EQ(SetSoundVolume(40, later), 0);
        EXPECT_EQ(SetSoundGroup(later, SOUND_GROUP_MUSIC), 0);
        if (frame_shown) {
            NoteSoundFrameShown();
            FinishSoundLoads();
        }
        EXPECT_EQ(GetSoundLengthMs(later), GetSoundLengthMs(now));
        EXPECT_EQ(IsSoundPlaying(later), 0);
        EXPECT_EQ(PlaySoundHandle(now, SOUND_PLAY_ONCE), 0);
        EXPECT_EQ(PlaySoundHandle(later, SOUND_PLAY_ONCE), 0);
        AudioAdvanceVirtual(50);
        EXPECT_EQ(GetSoundPositionMs(later), GetSoundPositionMs(now));
        AudioAdvanceVirtual(49);
        EXPECT_EQ(IsSoundPlaying(later), 1);
        AudioAdvanceVirtual(1);
        EXPECT_EQ(IsSoundPlaying(later), 0) << "over at 100 ms, as the one loaded at once";
        EXPECT_EQ(IsSoundPlaying(now), 0);
        EXPECT_EQ(FreeSound(later), 0);
        EXPECT_EQ(PlaySoundHandle(later, SOUND_PLAY_ONCE), -1);
        AudioShutdown();
    }
}

TEST_F(SoundOps, SoundsDecodedLaterFailAsLoadsDo) {
    Start(true);
    // Missing, or not a sound at all: no handle, at once.
    EXPECT_EQ(LoadSoundFileLater("absent.wav", 3), -1);
    EXPECT_EQ(LoadSoundFileLater(nullptr, 3), -1);
    EXPECT_EQ(PrepareSoundFileLater("absent.ogg", 3), -1);
    WriteBytes(dir_.File("text.wav"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'});
    EXPECT_EQ(LoadSoundFileLater("text.wav", 3), -1);
    // A sound's header but no sound behind it: found when decoded, and the
    // handle then does nothing, while the next load still gets a place.
    const int broken = LoadSoundFileLater("broken.wav", 3);
    ASSERT_GE(broken, 1);
    EXPECT_EQ(SetSoundVolume(100, broken), 0);  // kept for the decode, not yet known bad
    EXPECT_EQ(PlaySoundHandle(broken, SOUND_PLAY_ONCE), -1);
    EXPECT_EQ(IsSoundPlaying(broken), 0);
    EXPECT_EQ(GetSoundLengthMs(broken), -1);
    EXPECT_EQ(SetSoundVolume(100, broken), -1);
    const int tick = LoadSoundFileLater("tick.wav", 3);
    ASSERT_GE(tick, 1);
    FinishSoundLoads();
    EXPECT_EQ(PlaySoundHandle(tick, SOUND_PLAY_ONCE), 0);
    EXPECT_EQ(IsSoundPlaying(tick), 1);
}

// A track made ready later is read at once and becomes a spare when its
// decode is done: its load then needs neither the file nor a decode.
TEST_F(SoundOps, TracksMadeReadyLaterLoadWithoutTheirFile) {
    for (const bool frame_shown : {false, true}) {
        SCOPED_TRACE(frame_shown ? "thread started" : "no frame shown yet");
        ASSERT_TRUE(WriteOgg(dir_.File("tune.ogg"), 44100, 2, Sweep(44100, 2, 44100)));
        Start(true);
        ASSERT_EQ(PrepareSoundFileLater("tune.ogg", 3), 0);
        if (frame_shown) {
            NoteSoundFrameShown();
            FinishSoundLoads();
        }
        ASSERT_EQ(std::remove(dir_.File("tune.ogg").c_str()), 0);
        EXPECT_EQ(LoadSoundFile("tune.ogg", 1), -1) << "another number of plays is another track";
        const int tune = LoadSoundFile("tune.ogg", 3);
        ASSERT_GE(tune, 1);
        EXPECT_EQ(GetSoundLengthMs(tune), 1000);
        EXPECT_EQ(PlaySoundHandle(tune, SOUND_PLAY_LOOP), 0);
        AudioAdvanceVirtual(1500);
        EXPECT_EQ(IsSoundPlaying(tune), 1);
        AudioShutdown();
    }
}

TEST_F(SoundOps, SoundCardReceivesTheMixedTrack) {
    // Loaded at once at full volume, or decoded later with its volume set
    // before the decode: the card gets the track at that volume either way.
    const struct {
        const char* name;
        bool later;
        int volume;
    } cases[] = {{"loaded at once", false, 255}, {"decoded later", true, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* before = std::getenv("SDL_AUDIODRIVER");
        const std::string saved = before ? before : "";
        const std::string raw = dir_.File("card.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        Start(false);
        const bool opened = started_ok_;
        if (opened) {
            const int tune =
                c.later ? LoadSoundFileLater("tune.ogg", 3) : LoadSoundFile("tune.ogg", 3);
            ASSERT_GE(tune, 1);
            SetSoundVolume(c.volume, tune);
            PlaySoundHandle(tune, SOUND_PLAY_LOOP);
            SDL_Delay(300);
            EXPECT_EQ(IsSoundPlaying(tune), 1);
        }
        AudioShutdown();
        setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
        if (!opened) GTEST_SKIP() << "SDL has no disk audio driver here";

        std::vector<unsigned char> bytes;
        ASSERT_TRUE(qsound::ReadFileBytes(raw.c_str(), &bytes));
        const auto ref = ReferenceDecode(dir_.File("tune.ogg"));
        const float gain = qsound::VolumeGain(c.volume);
        const std::size_t count = bytes.size() / 2;
        auto sample = [&](std::size_t i) {
            return static_cast<std::int16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
        };
        // The right channel of the sweep starts well away from zero.
        std::size_t start = 0;
        while (start + 1 < count && sample(start + 1) == 0) start += 2;
        ASSERT_GT(count - start, 4000u) << "too little came out";
        for (std::size_t i = start; i + 1 < count && (i - start) < ref.size(); ++i) {
            const int expected = static_cast<int>(std::lrint(ref[i - start] * gain * 32768.0f));
            ASSERT_NEAR(sample(i), expected, 1) << "sample " << i - start;
        }
    }
}

}  // namespace
