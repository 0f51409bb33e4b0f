// Neon Tetrads: synthwave in A minor: pumping octave bass, wide supersaw
// pads, gated snare, a delayed arpeggio and a singing saw lead.
#include "presets.h"
#include "tracks.h"

// Builds a 40-bar song in two stages. Instruments are set up and passed to Add first, because each
// call returns the index that later note calls use to pick their part. Then two lambdas that
// capture the song by reference write the notes: one lays chords, arpeggio, bass and optional
// drums over a progression, the other adds a tom fill. Melodies are placed on top at the same bar
// numbers, so the section starts, the lengths of the chord lists and the melody strings have to
// stay in step.
Song neon_tetrads()
{
    Song s(104.0, 4, 40, 909);
    s.echoBeats = 0.75;
    s.echoFeedback = 0.4;
    s.echoTone = 3000.0;
    s.revSize = 0.8;
    s.duckDepth = 0.55;
    s.duckRelease = 0.22;

    Instrument bass = saw_bass(500.0, 1.6, 0.09);
    bass.duck = true;
    int bs = s.Add(mix(bass, 0.33));
    Instrument sup = pad(7, 28.0, 2200.0, 0.3, 0.9);
    sup.wobble = 0.8;
    sup.drift = 0.2;
    sup.duck = true;
    int pd = s.Add(mix(sup, 0.11, 0.0, 0.35));
    Instrument arp;
    arp.kind = Kind::Pulse;
    arp.duty = 0.35;
    arp.attack = 0.002;
    arp.decay = 0.12;
    arp.sustain = 0.2;
    arp.release = 0.05;
    arp.duck = true;
    int ar = s.Add(mix(arp, 0.07, 0.35, 0.2, 0.5));
    Instrument lead = saw_lead(3200.0, 0.35);
    lead.glide = 1.0;
    int ld = s.Add(mix(lead, 0.3, -0.1, 0.35, 0.35));
    int kk = s.Add(mix(kick(55.0, 0.28, 0.8), 0.39));
    int sn = s.Add(mix(snare(0.95, 0.12), 0.55, 0.0, 0.6));
    int cp = s.Add(mix(clap(0.1), 0.38, 0.0, 0.5));
    int hh = s.Add(mix(hat(0.03), 0.78, 0.3));
    int oh = s.Add(mix(open_hat(0.2), 0.33, -0.3));
    int tm = s.Add(mix(tom(0.3), 0.5, 0.0, 0.4));

    const std::vector<const char*> a = {"Am", "F", "C", "G"};
    const std::vector<const char*> b = {"F", "G", "Em", "Am", "F", "G", "Esus4", "E"};

    // The number of chords sets how many bars are filled, one chord per four-beat bar: a covers 4
    // bars and b covers 8, so bed(20, b) ends where bed(28, a) begins.
    auto bed = [&](int bar, const std::vector<const char*>& chords, bool drums, bool bass_) {
        over(chords, s.BarBeat(bar), 4.0, [&](const char* c, double at) {
            s.Chord(pd, at, 3.9, c, 64, 4, 0.65);
            s.Arp(ar, at, 4.0, c, 76, 3, 0.25, "0120", 0.7, 0.7);
            if (bass_)
                s.Bass(bs, at, 0.5, c, "R 8 R 8 R 8 R 8", 1, 0.8, 0.6);
            if (drums) {
                s.Hits(kk, at, 1.0, "XXXX", 0.9);
                s.Hits(sn, at, 1.0, ".X.X", 0.85);
                s.Hits(cp, at, 1.0, ".x.x", 0.7);
                s.Hits(hh, at, 0.5, "x.x.x.x.", 0.7);
                s.Hits(oh, at, 0.5, ".x.x.x.x", 0.6);
            }
        });
    };
    auto fill = [&](int bar) {
        // Four hits a quarter beat apart, starting 3 beats in, fill exactly the last beat of the
        // bar.
        s.Hits(tm, s.BarBeat(bar) + 3.0, 0.25, "xxxx", 0.8, 50);
    };

    const char* melA =
        "e5 - - - a5 - g5 e5 | f5 - - - c5 - - - | e5 - - - g5 - c6 - | b5 - - - a5 g5 - - |"
        "e5 - - - a5 - b5 c6 | c6 - - - a5 - f5 - | g5 - - - e5 - c5 d5 | d5 - - - - - . .";
    const char* melB =
        "a5 - - - c6 - a5 - | b5 - - - d6 - b5 - | g5 - - - b5 - e6 - | c6 - - - - - b5 a5 |"
        "a5 - c6 - f6 - e6 c6 | d6 - - - b5 - g5 - | a5 - - - b5 - - - | g#5 - - - - - - -";

    // Intro: pads and arpeggio, the bass comes in halfway.
    bed(0, {"Am", "F"}, false, true);
    // These two bars were laid without drums, so a lighter kick and hat are written by hand.
    for (int bar = 0; bar < 2; bar++) {
        s.Hits(kk, s.BarBeat(bar), 1.0, "XXXX", 0.75);
        s.Hits(hh, s.BarBeat(bar), 0.5, ".x.x.x.x", 0.6);
    }
    bed(2, {"C", "G"}, true, true);
    fill(3);
    bed(4, a, true, true);
    bed(8, a, true, true);
    fill(11);
    bed(12, a, true, true);
    bed(16, a, true, true);
    s.Mel(ld, s.BarBeat(12), 0.5, melA, 0.8);
    fill(19);
    bed(20, b, true, true);
    s.Mel(ld, s.BarBeat(20), 0.5, melB, 0.85);
    fill(27);
    bed(28, a, true, true);
    bed(32, a, true, true);
    s.Mel(ld, s.BarBeat(28), 0.5, melA, 0.85);
    // An echo of the melody an octave up on the arpeggio's voice.
    s.Mel(ar, s.BarBeat(28), 0.5, melA, 0.6, 12);
    // Outro: drums drop out, the pad carries into the intro.
    bed(36, a, false, true);
    for (int bar = 36; bar < 40; bar++) {
        // The kick thins out in steps: beats 1 and 3 in bars 36 and 37, then beat 1 alone in bars
        // 38 and 39.
        s.Hits(kk, s.BarBeat(bar), 1.0, bar < 38 ? "X.X." : "X...", 0.8);
        s.Hits(hh, s.BarBeat(bar), 0.5, "x.x.x.x.", 0.6);
    }
    return s;
}
