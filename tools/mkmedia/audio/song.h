// A small sequencer: instruments, notes placed in beats, and a renderer
// that mixes one loop of a track. The loop is rendered circularly: sound
// that rings past the last bar is mixed back into the first, so the track
// repeats without a seam.
#ifndef KLOB_MKAUDIO_SONG_H
#define KLOB_MKAUDIO_SONG_H

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

enum class Kind {
    Pulse,      // band-limited pulse, chip lead
    Tri,        // triangle (optionally stepped like old sound chips)
    Saw,        // detuned saws through a resonant low-pass: pads, leads, basses
    Fm,         // two-operator FM: electric piano, bells, glass
    Piano,      // additive struck string
    Pluck,      // plucked string (Karplus-Strong)
    Organ,      // drawbar organ with a rotating-speaker wobble
    Modal,      // struck bars: marimba, vibraphone, xylophone, glass, celesta
    Sub,        // sine bass
    Kick, Snare, Clap, HatClosed, HatOpen, Ride, Crash, Shaker, Tom, Rim, Brush,
    ChipKick,   // stepped triangle sweep
    ChipNoise,  // shift-register noise, clocked by the note's pitch
};

enum class Modes { Marimba, Vibes, Xylo, Glass, Celesta };

struct Instrument {
    Kind kind = Kind::Saw;
    double gain = 0.5;
    double pan = 0.0;       // -1 left .. 1 right
    double reverb = 0.0;    // send levels
    double echo = 0.0;
    bool duck = false;      // ducked by the song's trigger instrument
    bool trigger = false;   // its notes duck the ducked instruments

    double attack = 0.005, decay = 0.3, sustain = 0.7, release = 0.1;
    double duty = 0.5;
    int unison = 1;
    double detune = 0.0;    // cents between the outer unison voices
    double spread = 0.0;    // stereo width of the unison voices
    double sub = 0.0;       // square one octave down
    double cutoff = 12000.0, reso = 0.7;
    double filterEnv = 0.0; // octaves added at the note start
    double filterDecay = 0.2;
    double keyTrack = 0.0;
    double wobble = 0.0;    // octaves of cutoff LFO (rate from the note)
    double drift = 0.0;     // LFO rate in Hz when the note gives none
    double vibrato = 0.0, vibRate = 5.5, vibDelay = 0.15;  // semitones
    double glide = 0.0;     // semitones scooped into each note
    double fmRatio = 1.0, fmIndex = 0.0, fmDecay = 0.3, fmSustain = 0.2;
    double drive = 0.0;
    double tone = 1.0;      // drum tuning / brightness factor
    double tremolo = 0.0;
    int steps = 0;          // amplitude steps of the chip triangle (0 smooth)
    Modes modes = Modes::Marimba;
    double human = 0.0;     // timing looseness in milliseconds
};

struct Note {
    double beat, len, pitch, vel;
    int inst;
    double bright;          // cutoff / brightness factor
    double lfo;             // filter LFO cycles per beat
};

class Song {
public:
    Song(double bpm, int beatsPerBar, int bars, uint64_t seed);

    int Add(const Instrument& inst);
    void Play(int inst, double beat, double len, double pitch, double vel,
              double bright = 1.0, double lfo = 0.0);

    // A melody line: space-separated tokens, one step each.
    //   c5  f#4  bb3     a note (octave 4 holds middle C)
    //   c4+e4+g4         notes struck together
    //   :n suffix        lasts n steps (c5:3)
    //   ! or ' suffix    accented or soft
    //   -                holds the notes before for one more step
    //   .                rest
    //   |                bar line, ignored
    // Returns the beat after the last token.
    double Mel(int inst, double beat, double step, const char* text, double vel = 0.8,
               int transpose = 0, double gate = 0.92);

    // A drum line: one character per step: X x o g (loud to ghost), . rest.
    double Hits(int inst, double beat, double step, const char* pattern, double vel = 0.8,
                double pitch = 60.0);

    // A chord symbol ("C", "Am7", "F#m7b5", "G7/B") voiced near a centre note.
    void Chord(int inst, double beat, double len, const char* sym, int centre, int count,
               double vel, double strum = 0.0);
    // Arpeggio over a voiced chord; order holds voice indices ('0' lowest).
    void Arp(int inst, double beat, double len, const char* sym, int centre, int count,
             double step, const char* order, double vel, double gate = 0.8);
    // Bass from chord tones: R 3 5 7 8 9 L5 L7 (below the root), - and . as in
    // Mel, ! and ' suffixes.
    double Bass(int inst, double beat, double step, const char* sym, const char* pattern,
                int rootOctave, double vel, double gate = 0.85);

    // Pitches of a chord symbol voiced near a centre note, lowest first.
    static std::vector<int> Voicing(const char* sym, int centre, int count);
    static int Root(const char* sym, int octave);

    double Beats() const { return (double)beatsPerBar * bars; }
    double BarBeat(int bar) const { return (double)bar * beatsPerBar; }

    // Renders the loop as interleaved stereo floats with the peak at peakDb.
    std::vector<float> Render(int rate) const;
    // Prints the level each instrument reaches in the mix (with its effects).
    void PrintLevels(int rate) const;

    double bpm;
    int beatsPerBar, bars;
    double swing = 0.5;       // where the off-beat falls inside a swing pair
    double swingUnit = 1.0;   // beats per swing pair
    double revSize = 0.6, revDamp = 0.5, revWidth = 1.0, revLevel = 1.0;
    double echoBeats = 0.75, echoFeedback = 0.35, echoLevel = 1.0, echoTone = 3500.0;
    double duckDepth = 0.5, duckRelease = 0.18;
    double peakDb = -8.0;

private:
    double Warp(double beat) const;
    // Steps over the tokens Mel and Bass share: blanks and bar lines, "-"
    // (holds the notes in last one step longer) and "." or ".:n" (rests).
    // False at the end of the text, else p is left on a note.
    bool NextNote(const char*& p, double& at, double step, std::vector<size_t>& last);
    // The mix of every instrument, or of one (solo >= 0); gain 0 means
    // "set the peak to peakDb" and returns the gain used.
    std::vector<float> Mixdown(int rate, int solo, double& gain) const;
    std::vector<Instrument> insts;
    std::vector<Note> notes;
    uint64_t seed;
};

// Renders one note of an instrument from its start: fills l and r.
void render_voice(const Instrument& in, double hz, double vel, double gate, double bright,
                  double lfoHz, double rate, Rng& rng, std::vector<float>& l,
                  std::vector<float>& r);

#endif
