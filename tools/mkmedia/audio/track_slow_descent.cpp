// Slow Descent: a calm, laid-back downtempo piece in D major: electric
// piano on a descending progression, vibraphone melody, soft swung drums.
#include "presets.h"
#include "tracks.h"

Song slow_descent()
{
    Song s(80.0, 4, 32, 1010);
    s.swing = 0.6;
    s.swingUnit = 0.5;
    s.revSize = 0.7;
    s.echoBeats = 1.5;
    s.echoFeedback = 0.3;

    Instrument ep = epiano(1.1, 1.6);
    ep.human = 8.0;
    int ek = s.Add(mix(ep, 0.38, -0.15, 0.3));
    Instrument vib = mallet(Modes::Vibes, 1.8);
    vib.tremolo = 0.25;
    vib.human = 6.0;
    int vb = s.Add(mix(vib, 0.55, 0.25, 0.35, 0.25));
    int sb = s.Add(mix(sub_bass(0.8, 0.7), 0.42));
    Instrument k = kick(55.0, 0.25, 0.2);
    int kk = s.Add(mix(k, 1.1));
    int rm = s.Add(mix(rim(), 1.25, 0.15, 0.25));
    int br = s.Add(mix(brush(0.12), 0.45, -0.1, 0.3));
    Instrument h = hat(0.03, 0.8);
    h.human = 6.0;
    int hh = s.Add(mix(h, 0.9, 0.3));
    int sh = s.Add(mix(shaker(0.04), 0.56, -0.35));

    const std::vector<const char*> prog = {"Gmaj7", "F#m7", "Em7", "Dmaj7",
                                           "Bm7",   "Am7",  "Gmaj7", "A7sus4"};

    auto bed = [&](int bar, int from, int count, int drums) {
        for (int i = 0; i < count; i++) {
            const char* c = prog[from + i];
            double at = s.BarBeat(bar + i);
            if (from + i == 5) {
                // Am7 then D7: the one bar that moves in halves.
                s.Chord(ek, at, 1.8, "Am7", 62, 4, 0.6, 0.02);
                s.Chord(ek, at + 2.0, 1.8, "D9", 62, 4, 0.55, 0.02);
                s.Bass(sb, at, 1.0, "Am7", "R - R 5", 1, 0.8, 0.9);
                s.Bass(sb, at + 2.0, 1.0, "D7", "R - 5 -", 1, 0.8, 0.9);
            } else {
                s.Chord(ek, at, 1.8, c, 62, 4, 0.6, 0.02);
                s.Chord(ek, at + 2.5, 1.3, c, 62, 4, 0.45, 0.015);
                s.Bass(sb, at, 1.0, c, "R - . 5", 1, 0.8, 0.9);
            }
            if (drums > 0) {
                s.Hits(kk, at, 0.5, "X..x..x.", 0.85);
                s.Hits(rm, at, 1.0, ".x.x", 0.8);
                s.Hits(hh, at, 0.5, "xoxoxoxo", 0.8);
            }
            if (drums > 1) {
                s.Hits(br, at, 1.0, ".x.x", 0.7);
                s.Hits(sh, at, 0.25, "..g...g...g...gx", 0.8);
            }
        }
    };

    const char* melA =
        "f#6 - - e6 d6 - b5 - | c#6 - - - a5 - - - | b5 - - a5 g5 - e5 - | f#5 - - - - - . . |"
        "d6 - - c#6 b5 - f#5 - | c6 - - b5 a5 - f#5 - | b5 - a5 - f#5 - d5 - | e5 - - - - - . .";
    const char* melB =
        ". . d6 - c#6 - b5 - | a5 - - - e6 - c#6 - | . . g5 - a5 - b5 - | a5 - - - f#5 - - - |"
        ". . f#6 - e6 - d6 - | c6 - - - a5 - f#5 - | g5 - - - b5 - d6 - | c#6 - - - - - . .";

    // Intro: the piano on the first half, the vibraphone steps in.
    bed(0, 0, 4, 0);
    s.Mel(vb, s.BarBeat(1), 0.5, ". . c#6 - a5 - e5 - | g5 - - - b5 - - - | a5 - - - f#5 - - -", 0.65);
    // A: the groove.
    bed(4, 4, 4, 1);
    bed(8, 0, 4, 1);
    bed(12, 4, 4, 2);
    s.Mel(vb, s.BarBeat(8), 0.5, melA, 0.8);
    // B: the melody answers itself, the shaker joins.
    bed(16, 0, 4, 2);
    bed(20, 4, 4, 2);
    s.Mel(vb, s.BarBeat(16), 0.5, melB, 0.8);
    bed(24, 0, 4, 2);
    s.Mel(vb, s.BarBeat(24), 0.5,
          "f#6 - - e6 d6 - b5 - | c#6 - - - a5 - - - | b5 - - a5 g5 - e5 - | f#5 - - - - - . .",
          0.75);
    // Close: drums thin out and the piano leads back to the top.
    bed(28, 4, 4, 0);
    s.Mel(vb, s.BarBeat(28), 0.5, ". . . . . . . . | . . . . . . . . | b5 - a5 - f#5 - d5 - | e5 - - - - - . .",
          0.6);
    return s;
}
