// The three pieces of the game: stage, boss and title.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "audio_music.h"
#include "audio_synth.h"

namespace audio {
namespace {

// Lowest pitch of pc at or above `floor`.
int PitchAbove(int pc, int floor) {
    return floor + ((pc - floor) % 12 + 12) % 12;
}

// A held chord in close position around the middle of the keyboard.
void Pad(Song& song, double beat, const std::string& chord, double beats, double vel) {
    for (int pc : ChordTones(chord)) song.Add(Inst::kPad, beat, beats, PitchAbove(pc, 55), vel);
}

// Broken chord on an instrument: one chord tone per step, following `order`
// (indices into the chord tones stacked over two octaves from `floor`).
void Arpeggio(Song& song, Inst inst, double beat, const std::string& chord, int steps,
              double step_beats, const std::vector<int>& order, int floor, double vel,
              double gate = 0.5) {
    std::vector<int> tones;
    for (int octave = 0; octave < 2; ++octave)
        for (int pc : ChordTones(chord)) tones.push_back(PitchAbove(pc, floor) + 12 * octave);
    std::sort(tones.begin(), tones.end());
    for (int i = 0; i < steps; ++i) {
        int idx = order[i % order.size()] % static_cast<int>(tones.size());
        double accent = (i % 4 == 0) ? 1.0 : 0.8;
        song.Add(inst, beat + i * step_beats, step_beats * gate, tones[idx], vel * accent);
    }
}

// A bass bar written as "interval:sixteenths" tokens from the chord root ("r" rests).
void Bass(Song& song, double beat, const std::string& chord, const char* pattern, double vel,
          int floor = 36) {
    const int root = PitchAbove(ChordTones(chord)[0], floor);
    std::istringstream in(pattern);
    std::string token;
    int pos = 0;
    while (in >> token) {
        std::size_t colon = token.find(':');
        int length = std::atoi(token.c_str() + colon + 1);
        std::string iv = token.substr(0, colon);
        if (iv != "r") {
            double accent = pos % 4 == 0 ? 1.0 : 0.85;
            song.Add(Inst::kBass, beat + pos / 4.0, length / 4.0 * 0.8,
                     root + std::atoi(iv.c_str()), vel * accent);
        }
        pos += length;
    }
}

// Places one melody bar after another; complains about a bar that does not fill 4/4.
void MelodyBars(Song& song, Inst inst, int first_bar, const std::vector<const char*>& bars,
                double vel, int transpose = 0) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
        int used = song.Melody(inst, song.BarBeat(first_bar + static_cast<int>(i)), bars[i], vel,
                               transpose);
        if (used != 16 && used != 0)
            std::fprintf(stderr, "assetgen: melody bar '%s' has %d sixteenths\n", bars[i], used);
    }
}

// ---- stage: D minor, 4 bars of intro then 48 looping bars ---------------------

const std::vector<int> kArpUpDown = {0, 1, 2, 3, 4, 3, 2, 1};
const std::vector<int> kArpRolling = {0, 2, 1, 3, 2, 4, 3, 5};

// Groove pieces of the stage.
void StageGroove(Song& song, double b) {
    song.Drums(Inst::kKick, b, "x.....x.x.....o.");
    song.Drums(Inst::kSnare, b, "....x.......x...", 0.9);
    song.Drums(Inst::kHat, b, "x.o.x.o.x.o.x.o-");
}
void StageDrive(Song& song, double b) {
    song.Drums(Inst::kKick, b, "x...x...x...x...");
    song.Drums(Inst::kSnare, b, "....x.......x...");
    song.Drums(Inst::kHat, b, "x-.-x-.-x-.-x-.-");
    song.Drums(Inst::kOpenHat, b, "..o...o...o...o.");
}
void StageHalf(Song& song, double b) {
    song.Drums(Inst::kKick, b, "x.........x.....");
    song.Drums(Inst::kSnare, b, "........x.......", 0.9);
    song.Drums(Inst::kHat, b, "o.o.o.o.o.o.o.o.", 0.9);
}

// The bar that leads into the loop: the same at the end of the intro and at the
// end of the body, so the music runs into the loop point the same way both times.
void StageFillBar(Song& song, int bar) {
    const double b = song.BarBeat(bar);
    Pad(song, b, "A", 4, 0.9);
    Arpeggio(song, Inst::kArp, b, "A", 16, 0.25, kArpUpDown, 57, 0.9);
    Bass(song, b, "A", "0:2 0:2 12:2 0:2 0:2 12:2 12:2 12:2", 1.0);
    song.Drums(Inst::kKick, b, "x.....x.x.......");
    song.Drums(Inst::kSnare, b, "....x...-o-oxoxx");
    song.Add(Inst::kTom, b + 2.25, 0.25, 57, 0.7);
    song.Add(Inst::kTom, b + 2.75, 0.25, 52, 0.75);
    song.Add(Inst::kTom, b + 3.25, 0.25, 47, 0.8);
    song.Drums(Inst::kHat, b, "x.o.x.o.");
}

MusicTrack Stage() {
    // The game loops this track at 7999 ms, which its mixer turns into sample
    // 352755 (it drops the fraction): the intro is 16 beats to that sample, a
    // hair over 120 BPM, so the loop point falls exactly on a downbeat.
    const double intro = 7999L * kSampleRate / 1000;
    const int intro_bars = 4, body_bars = 48;
    Song song(intro / 16.0, intro_bars * 4, body_bars * 4);

    // Intro: the harmony alone, then the rhythm section joins.
    const char* intro_chords[] = {"Dm", "Bb", "Gm", "A"};
    for (int bar = 0; bar < 3; ++bar) {
        const double b = song.BarBeat(bar);
        Pad(song, b, intro_chords[bar], 4, 0.9);
        Arpeggio(song, Inst::kArp, b, intro_chords[bar], 16, 0.25, kArpUpDown, 57,
                 0.6 + 0.15 * bar);
        if (bar >= 1) song.Drums(Inst::kHat, b, "x.o.x.o.x.o.x.o-", 0.8);
        if (bar == 2) {
            song.Drums(Inst::kKick, b, "x...x...x...x...");
            Bass(song, b, intro_chords[bar], "0:4 0:4 0:4 0:2 12:2", 0.9);
        }
    }
    // The bells give a glimpse of the theme; the outro answers with the same bars.
    MelodyBars(song, Inst::kBell, 0,
               {"d6:4 a5:2 d6:2 f6:4 e6:2 d6:2", "f6:6 g6:2 f6:4 d6:4", "g6:4 f6:2 e6:2 d6:8"}, 0.6,
               -12);
    Bass(song, song.BarBeat(0), "Dm", "0:16", 0.6);
    Bass(song, song.BarBeat(1), "Bb", "0:8 0:8", 0.7);
    StageFillBar(song, intro_bars - 1);

    // Body: A A' B C C' outro; each section is 8 bars.
    const int A = intro_bars, B = A + 16, C = B + 8, D = C + 16;
    const char* a_chords[] = {"Dm", "Bb", "C", "Am", "Dm", "Bb", "Gm", "A"};
    const char* b_chords[] = {"Gm", "C", "F", "Dm", "Gm", "C", "Eb", "A"};
    const char* c_chords[] = {"Bb", "C", "Am", "Dm", "Bb", "C", "A", "A"};

    for (int i = 0; i < 16; ++i) {
        const double b = song.BarBeat(A + i);
        const char* chord = a_chords[i % 8];
        Pad(song, b, chord, 4, 0.8);
        Arpeggio(song, Inst::kArp, b, chord, 16, 0.25, i < 8 ? kArpUpDown : kArpRolling, 57, 0.7);
        Bass(
            song, b, chord,
            i % 8 == 7 ? "0:2 0:2 12:2 0:2 7:2 7:2 12:2 10:2" : "0:2 0:2 12:2 0:2 0:2 12:2 0:2 7:2",
            0.95);
        StageGroove(song, b);
        if (i == 7) song.Drums(Inst::kSnare, b, "............-oox", 0.8);
    }
    song.Add(Inst::kCrash, song.BarBeat(A), 2, 0, 0.9);
    song.Add(Inst::kCrash, song.BarBeat(A + 8), 2, 0, 0.7);
    MelodyBars(song, Inst::kLead, A,
               {"d5:4 a4:2 d5:2 f5:4 e5:2 d5:2", "f5:6 g5:2 f5:4 d5:4",
                "e5:4 c5:2 e5:2 g5:4 f5:2 e5:2", "a5:8 e5:4 c5:4", "d5:4 a4:2 d5:2 f5:4 a5:4",
                "bb5:6 a5:2 g5:4 f5:4", "g5:4 f5:2 e5:2 d5:4 bb4:4", "c#5:8 e5:4 a4:4"},
               0.85);
    MelodyBars(song, Inst::kLead, A + 8,
               {"d5:4 a4:2 d5:2 f5:4 e5:2 d5:2", "f5:6 g5:2 f5:4 d5:4",
                "e5:4 c5:2 e5:2 g5:4 f5:2 e5:2", "a5:8 e5:4 c5:4", "d5:4 a4:2 d5:2 f5:4 a5:4",
                "d6:6 c6:2 bb5:4 a5:4", "g5:2 a5:2 bb5:4 a5:4 g5:4", "a5:8 g5:2 f5:2 e5:4"},
               0.9);

    for (int i = 0; i < 8; ++i) {
        const double b = song.BarBeat(B + i);
        Pad(song, b, b_chords[i], 4, 1.0);
        Arpeggio(song, Inst::kArp, b, b_chords[i], 8, 0.5, kArpRolling, 57, 0.6, 0.4);
        Bass(song, b, b_chords[i], "0:6 0:2 7:4 12:4", 0.9);
        StageHalf(song, b);
    }
    song.Drums(Inst::kSnare, song.BarBeat(B + 7), "........x.-oxoxx", 0.9);
    song.Add(Inst::kCrash, song.BarBeat(B), 2, 0, 0.7);
    MelodyBars(
        song, Inst::kLead, B,
        {"bb4:4 d5:4 g5:8", "g5:4 f5:4 e5:4 c5:4", "f5:4 a5:4 c6:6 a5:2", "a5:8 f5:4 d5:4",
         "bb4:4 d5:4 g5:6 a5:2", "bb5:4 a5:4 g5:4 e5:4", "g5:4 bb5:4 eb6:6 d6:2", "c#6:8 e6:4 r:4"},
        0.85);

    const std::vector<const char*> chorus = {"f5:2 bb5:2 d6:3 c6:3 bb5:2 c6:4",
                                             "e5:2 g5:2 c6:3 bb5:3 a5:2 g5:4",
                                             "a5:3 g5:3 e5:2 a5:3 g5:3 c6:2",
                                             "d6:8 a5:4 f5:4",
                                             "f5:2 bb5:2 d6:3 c6:3 bb5:2 f6:4",
                                             "e6:3 d6:3 c6:2 g5:4 e6:4",
                                             "e6:4 c#6:4 a5:4 e5:4",
                                             "a5:2 b5:2 c#6:2 d6:2 e6:8"};
    std::vector<const char*> chorus_end = chorus;
    chorus_end[6] = "e6:4 c#6:4 a5:8";
    chorus_end[7] = "e6:2 d6:2 c#6:2 bb5:2 a5:2 g5:2 f5:2 e5:2";
    for (int i = 0; i < 16; ++i) {
        const double b = song.BarBeat(C + i);
        const char* chord = c_chords[i % 8];
        Pad(song, b, chord, 4, 1.0);
        Arpeggio(song, Inst::kArp, b, chord, 16, 0.25, kArpRolling, 62, 0.55);
        Bass(song, b, chord, "0:2 12:2 0:2 12:2 0:2 12:2 0:2 12:2", 1.0);
        StageDrive(song, b);
    }
    song.Drums(Inst::kSnare, song.BarBeat(C + 7), "............xxxx", 0.8);
    song.Add(Inst::kCrash, song.BarBeat(C), 2, 0, 1.0);
    song.Add(Inst::kCrash, song.BarBeat(C + 8), 2, 0, 1.0);
    MelodyBars(song, Inst::kLead, C, chorus, 1.0);
    MelodyBars(song, Inst::kLead, C + 8, chorus_end, 1.0);
    MelodyBars(song, Inst::kLeadSoft, C + 8, chorus_end, 0.8, -12);

    // Outro: the theme comes back on bells over the opening harmony.
    for (int i = 0; i < 7; ++i) {
        const double b = song.BarBeat(D + i);
        const char* chord = a_chords[i];
        Pad(song, b, chord, 4, 0.9);
        Arpeggio(song, Inst::kArp, b, chord, 16, 0.25, kArpUpDown, 57, 0.75);
        Bass(song, b, chord, "0:2 0:2 12:2 0:2 0:2 12:2 0:2 7:2", 0.9);
        if (i < 4)
            StageHalf(song, b);
        else
            StageGroove(song, b);
    }
    song.Add(Inst::kCrash, song.BarBeat(D), 2, 0, 0.8);
    MelodyBars(song, Inst::kBell, D,
               {"d6:4 a5:2 d6:2 f6:4 e6:2 d6:2", "f6:6 g6:2 f6:4 d6:4",
                "e6:4 c6:2 e6:2 g6:4 f6:2 e6:2", "a6:8 e6:4 c6:4", "d6:4 a5:2 d6:2 f6:4 a6:4",
                "bb6:6 a6:2 g6:4 f6:4", "g6:4 f6:2 e6:2 d6:8"},
               0.7, -12);
    StageFillBar(song, D + 7);
    return song.Render(ASSET_MUSIC_STAGE, "Quorvel - stage");
}

// ---- boss: C minor, 2 bars of intro then 40 looping bars, ~158 BPM -------------

void BossRiffBar(Song& song, int bar, const char* chord, double vel) {
    // The hook: two stabs on the root, a climb, a fall, in 3+3+2 phrasing.
    static const struct {
        const char* chord;
        const char* riff;
    } kRiffs[] = {
        {"Cm", "c5:3 c5:3 eb5:2 g5:3 f5:3 eb5:2"}, {"Ab", "c5:3 c5:3 eb5:2 ab5:3 g5:3 eb5:2"},
        {"Bb", "d5:3 d5:3 f5:2 bb5:3 ab5:3 f5:2"}, {"G", "d5:3 d5:3 g5:2 b5:3 ab5:3 g5:2"},
        {"Fm", "c5:3 c5:3 f5:2 ab5:3 g5:3 f5:2"},
    };
    for (const auto& r : kRiffs)
        if (std::string(r.chord) == chord)
            song.Melody(Inst::kLead, song.BarBeat(bar), r.riff, vel, 0, 0.7);
}

void BossDrive(Song& song, double b, bool busy) {
    song.Drums(Inst::kKick, b, busy ? "x.x.x...x.x.x..." : "x.....x.x.....x.");
    song.Drums(Inst::kSnare, b, "....x.......x...");
    song.Drums(Inst::kHat, b, busy ? "xoxoxoxoxoxoxoxo" : "x.o.x.o.x.o.x.o.", busy ? 0.8 : 1.0);
}

void BossFillBar(Song& song, int bar) {
    const double b = song.BarBeat(bar);
    Pad(song, b, "G", 4, 1.0);
    Bass(song, b, "G", "0:1 0:1 12:2 0:1 0:1 12:2 0:1 0:1 12:2 12:2 12:2", 1.0);
    Arpeggio(song, Inst::kArp, b, "G", 16, 0.25, {0, 1, 2, 3, 4, 5, 4, 3}, 55, 0.8);
    song.Drums(Inst::kKick, b, "x.....x.x.x.x.x.");
    song.Drums(Inst::kSnare, b, "....x...oxoxxxxx");
    song.Add(Inst::kTom, b + 2.0, 0.25, 55, 0.8);
    song.Add(Inst::kTom, b + 2.5, 0.25, 50, 0.8);
    song.Add(Inst::kTom, b + 3.0, 0.25, 45, 0.9);
}

MusicTrack Boss() {
    // The game loops this track at 3034 ms: two bars of intro at about 158 BPM.
    const double intro = 3034L * kSampleRate / 1000;  // sample 133799, as the mixer has it
    const int intro_bars = 2, body_bars = 40;
    Song song(intro / 8.0, intro_bars * 4, body_bars * 4);

    // Intro: hits on the tonic, then the fill.
    {
        const double b = song.BarBeat(0);
        song.Drums(Inst::kKick, b, "x..x..x...x..x..");
        song.Drums(Inst::kSnare, b, "x..x..x...x..x..", 0.7);
        song.Add(Inst::kCrash, b, 2, 0, 0.8);
        Bass(song, b, "Cm", "0:3 0:3 0:4 0:3 0:3", 1.0);
        Pad(song, b, "Cm", 4, 1.0);
        song.Melody(Inst::kLead, b, "c5:3 c5:3 c5:4 c5:3 d5:3", 0.8, 0, 0.6);
    }
    BossFillBar(song, 1);

    const int R = intro_bars, M = R + 8, N = M + 8, M2 = N + 8, X = M2 + 8;
    const char* r_chords[] = {"Cm", "Cm", "Ab", "Bb", "Cm", "Cm", "Ab", "G"};
    const char* m_chords[] = {"Cm", "Ab", "Bb", "G", "Cm", "Ab", "Fm", "G"};
    const char* n_chords[] = {"Ab", "Bb", "Gm", "Cm", "Ab", "Bb", "G", "G"};
    const char* x_chords[] = {"Fm", "G", "Cm", "Ab", "Fm", "G", "Ab", "G"};
    const char* bass_drive = "0:2 0:2 12:2 0:2 0:2 12:2 0:2 12:2";
    const char* bass_gallop = "0:1 0:1 12:2 0:1 0:1 12:2 0:1 0:1 12:2 0:1 0:1 12:2";

    for (int i = 0; i < 8; ++i) {
        const double b = song.BarBeat(R + i);
        Pad(song, b, r_chords[i], 4, 0.8);
        Bass(song, b, r_chords[i], bass_gallop, 1.0);
        BossDrive(song, b, false);
        BossRiffBar(song, R + i, r_chords[i], 0.8);
    }
    song.Add(Inst::kCrash, song.BarBeat(R), 2, 0, 1.0);

    const std::vector<const char*> theme = {
        "g5:4 g5:2 ab5:2 g5:4 f5:2 eb5:2",  "eb5:4 f5:2 eb5:2 c5:8",
        "d5:4 eb5:2 f5:2 bb5:4 ab5:2 g5:2", "g5:6 f5:2 d5:4 b4:4",
        "c6:4 c6:2 bb5:2 g5:4 c6:2 d6:2",   "eb6:6 d6:2 c6:4 ab5:4",
        "ab5:4 g5:2 f5:2 c6:4 ab5:2 f5:2",  "g5:4 b5:4 d6:4 f6:4"};
    for (int i = 0; i < 8; ++i) {
        const double b = song.BarBeat(M + i);
        Pad(song, b, m_chords[i], 4, 1.0);
        Bass(song, b, m_chords[i], bass_drive, 1.0);
        Arpeggio(song, Inst::kArp, b, m_chords[i], 16, 0.25, kArpRolling, 60, 0.5);
        BossDrive(song, b, false);
    }
    song.Add(Inst::kCrash, song.BarBeat(M), 2, 0, 0.9);
    MelodyBars(song, Inst::kLead, M, theme, 0.95);

    for (int i = 0; i < 8; ++i) {
        const double b = song.BarBeat(N + i);
        Pad(song, b, n_chords[i], 4, 1.0);
        Bass(song, b, n_chords[i], i < 6 ? bass_drive : bass_gallop, 1.0);
        Arpeggio(song, Inst::kArp, b, n_chords[i], 16, 0.25, kArpUpDown, 60, 0.55);
        BossDrive(song, b, i >= 4);
    }
    song.Drums(Inst::kSnare, song.BarBeat(N + 7), "........oxoxxxxx", 0.9);
    song.Add(Inst::kCrash, song.BarBeat(N), 2, 0, 0.8);
    MelodyBars(song, Inst::kLead, N,
               {"eb6:8 c6:4 ab5:4", "d6:8 bb5:4 f5:4", "g5:4 bb5:4 d6:4 g6:4", "eb6:8 d6:4 c6:4",
                "c6:4 eb6:4 ab6:6 g6:2", "f6:4 d6:4 bb5:6 c6:2", "d6:8 b5:4 g5:4",
                "b5:2 c6:2 d6:2 f6:2 g6:8"},
               0.95);

    for (int i = 0; i < 8; ++i) {
        const double b = song.BarBeat(M2 + i);
        Pad(song, b, m_chords[i], 4, 1.0);
        Bass(song, b, m_chords[i], bass_gallop, 1.0);
        Arpeggio(song, Inst::kArp, b, m_chords[i], 16, 0.25, kArpRolling, 60, 0.55);
        BossDrive(song, b, true);
    }
    song.Add(Inst::kCrash, song.BarBeat(M2), 2, 0, 1.0);
    song.Add(Inst::kCrash, song.BarBeat(M2 + 4), 2, 0, 0.8);
    MelodyBars(song, Inst::kLead, M2, theme, 1.0);
    MelodyBars(song, Inst::kLeadSoft, M2, theme, 0.8, -12);

    // Breakdown: bells over half-time drums, then the riff returns to lead into the loop.
    for (int i = 0; i < 7; ++i) {
        const double b = song.BarBeat(X + i);
        Pad(song, b, x_chords[i], 4, 1.1);
        if (i < 4) {
            Bass(song, b, x_chords[i], "0:8 0:4 12:4", 0.9);
            song.Drums(Inst::kKick, b, "x.........x.....");
            song.Drums(Inst::kSnare, b, "........x.......", 0.8);
            song.Drums(Inst::kHat, b, "o.o.o.o.o.o.o.o.", 0.8);
            Arpeggio(song, Inst::kArp, b, x_chords[i], 8, 0.5, kArpUpDown, 60, 0.5, 0.4);
        } else {
            Bass(song, b, x_chords[i], bass_gallop, 1.0);
            BossDrive(song, b, false);
            BossRiffBar(song, X + i, x_chords[i], 0.85);
        }
    }
    song.Add(Inst::kCrash, song.BarBeat(X), 2, 0, 0.7);
    song.Add(Inst::kCrash, song.BarBeat(X + 4), 2, 0, 0.9);
    MelodyBars(song, Inst::kBell, X, {"c6:8 ab5:8", "b5:8 d6:8", "eb6:12 d6:4", "c6:16"}, 0.8);
    BossFillBar(song, X + 7);
    return song.Render(ASSET_MUSIC_BOSS, "Quorvel - boss");
}

// ---- title: F major, 16 bars at 96 BPM, looping whole ----------------------------

// The title piece loops whole, so it is written as a circle: the band plays
// all the way round (no intro to stop for on every pass), the first half with
// the bell alone and the second with the soft lead under it, and the last bar
// turns round with a tom fill over the dominant into the first, where the
// crash marks the top of the circle.
MusicTrack Title() {
    const int bars = 16;
    Song song(kSampleRate * 60.0 / 96.0, 0, bars * 4);
    const char* chords[] = {"F",  "C",  "Dm", "Bb", "F",  "C", "Bb", "C",
                            "Dm", "Am", "Bb", "F",  "Gm", "C", "Bb", "C"};
    for (int i = 0; i < bars; ++i) {
        const double b = song.BarBeat(i);
        Pad(song, b, chords[i], 4, 0.8);
        Arpeggio(song, Inst::kPiano, b, chords[i], 8, 0.5, {0, 2, 4, 2, 1, 3, 5, 3}, 53, 0.6, 1.6);
        Bass(song, b, chords[i], i % 4 == 3 ? "0:6 0:2 7:4 12:2 10:2" : "0:6 0:2 7:4 12:4", 0.75);
        song.Drums(Inst::kKick, b, "x.......x.x.....", 0.8);
        song.Drums(Inst::kSnare, b, "....o.......o...", 0.6);
        song.Drums(Inst::kHat, b, i == bars - 1 ? "o.-.o.-........." : "o.-.o.-.o.-.o.-.", 0.7);
    }
    // the turn: toms falling over the last two beats
    song.Drums(Inst::kTom, song.BarBeat(bars - 1), "........x.o.....", 0.7, 57);
    song.Drums(Inst::kTom, song.BarBeat(bars - 1), "............o.o.", 0.7, 47);
    song.Add(Inst::kCrash, song.BarBeat(0), 2, 0, 0.5);
    song.Add(Inst::kCrash, song.BarBeat(8), 2, 0, 0.4);
    MelodyBars(song, Inst::kBell, 0,
               {"a5:6 g5:2 f5:8", "e5:4 g5:4 c5:2 d5:2 e5:2 g5:2", "a5:8 f5:4 d5:4",
                "f5:6 g5:2 f5:4 d5:4", "c5:4 f5:4 a5:6 g5:2", "g5:8 e5:4 c5:4",
                "d5:4 f5:4 bb5:6 a5:2", "g5:8 a5:2 g5:2 e5:2 c5:2", "d5:4 f5:4 a5:6 c6:2",
                "c6:8 a5:4 e5:4", "f5:4 bb5:4 d6:6 c6:2", "c6:6 a5:2 f5:8", "g5:4 bb5:4 d6:4 bb5:4",
                "c6:6 bb5:2 a5:4 g5:4", "d6:8 c6:4 bb5:4", "e5:4 f5:2 g5:10"},
               0.8);
    MelodyBars(
        song, Inst::kLeadSoft, 8,
        {"d5:4 f5:4 a5:6 c6:2", "c6:8 a5:4 e5:4", "f5:4 bb5:4 d6:6 c6:2", "c6:6 a5:2 f5:8",
         "g5:4 bb5:4 d6:4 bb5:4", "c6:6 bb5:2 a5:4 g5:4", "d6:8 c6:4 bb5:4", "e5:4 f5:2 g5:10"},
        0.5, -12);
    return song.Render(ASSET_MUSIC_TITLE, "Quorvel - title");
}

}  // namespace

MusicTrack MakeStageTrack() {
    return Stage();
}
MusicTrack MakeBossTrack() {
    return Boss();
}
MusicTrack MakeTitleTrack() {
    return Title();
}

}  // namespace audio
