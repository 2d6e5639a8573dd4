// A small sequencer: notes on a beat grid, played by a handful of synthesised
// instruments and drums, mixed through a room and an echo, and cut into a
// seamlessly looping track.
#pragma once

#include <string>
#include <vector>

#include "audio_parts.h"

namespace audio {

enum class Inst {
    kLead,      // singing saw lead
    kLeadSoft,  // square lead for doubling and counter-melodies
    kBass,      // filtered saw with a sine under it
    kPad,       // three detuned saws, slow attack
    kArp,       // short filtered square pluck
    kBell,      // FM bell
    kPiano,     // FM electric piano
    kKick,
    kSnare,
    kHat,
    kOpenHat,
    kCrash,
    kTom,
    kCount
};

struct Note {
    double beat;    // start, in beats from the start of the file
    double length;  // gate, in beats
    double midi;    // pitch (drums: tom pitch, otherwise unused)
    double vel;     // 0-1
    Inst inst;
};

// A piece written as an intro (played once) and a body that loops forever.
class Song {
public:
    Song(double samples_per_beat, int intro_beats, int body_beats)
        : spb_(samples_per_beat), intro_beats_(intro_beats), body_beats_(body_beats) {}

    void Add(Inst inst, double beat, double length, double midi, double vel) {
        notes_.push_back(Note{beat, length, midi, vel, inst});
    }
    // A melody in note names with lengths in sixteenths, e.g. "d5:4 a4:2 r:2 c#5";
    // a note without a length keeps the previous one. Returns the sixteenths used.
    int Melody(Inst inst, double beat, const char* text, double vel, int transpose = 0,
               double gate = 0.92);
    // A 16-step drum bar: 'x' accent, 'o' normal, '-' ghost, '.' nothing.
    void Drums(Inst inst, double beat, const char* steps, double vel = 1.0, double midi = 0.0);

    // Renders intro + body, folding what rings past the end back into the loop start.
    MusicTrack Render(AssetId id, const std::string& title) const;

    double BarBeat(int bar) const { return 4.0 * bar; }

private:
    double spb_;
    int intro_beats_, body_beats_;
    std::vector<Note> notes_;
};

// Pitch of a note name such as "c#5" or "bb4"; -1 if it is not one.
int ParseNoteName(const std::string& name);

// Chord tones (pitch classes 0-11, root first) of a chord name such as "Dm", "Bb", "G7".
std::vector<int> ChordTones(const std::string& name);

}  // namespace audio
