// Crystal Rows: glassy sixteenth-note arpeggios in A major with echoes,
// a celesta melody, a soft pad and light percussion.
#include "presets.h"
#include "tracks.h"

Song crystal_rows()
{
    Song s(98.0, 4, 36, 707);
    s.echoBeats = 0.75;
    s.echoFeedback = 0.42;
    s.echoTone = 4500.0;
    s.revSize = 0.75;

    int ar = s.Add(mix(mallet(Modes::Glass, 0.7), 0.2, 0.0, 0.35, 0.4));
    int ar2 = s.Add(mix(bell(2.0, 1.0, 0.9), 0.4, 0.5, 0.4, 0.3));
    int ce = s.Add(mix(mallet(Modes::Celesta, 1.3), 0.55, -0.2, 0.4, 0.25));
    int pd = s.Add(mix(pad(4, 12.0, 1300.0, 0.8, 1.5), 0.22, 0.0, 0.4));
    int sb = s.Add(mix(sub_bass(1.0, 0.8), 0.36));
    int kk = s.Add(mix(kick(55.0, 0.18, 0.0), 1.1));
    int rm = s.Add(mix(rim(), 1.5, 0.3, 0.3));
    int sh = s.Add(mix(shaker(0.035), 0.3, -0.3));

    const std::vector<const char*> a = {"Amaj7", "F#m9", "Dmaj7", "E6"};
    const std::vector<const char*> a2 = {"Amaj7", "F#m9", "Dmaj7", "E"};
    const std::vector<const char*> b = {"Bm7", "C#m7", "Dmaj7", "E7sus4"};
    const std::vector<const char*> b2 = {"Bm7", "C#m7", "Dmaj7", "E"};

    auto section = [&](int bar, const std::vector<const char*>& chords, bool pads, int drums,
                       const char* order) {
        over(chords, s.BarBeat(bar), 4.0, [&](const char* c, double at) {
            s.Arp(ar, at, 4.0, c, 76, 5, 0.25, order, 0.75, 1.5);
            if (pads) {
                s.Chord(pd, at, 3.9, c, 62, 4, 0.6);
                s.Play(sb, at, 3.8, Song::Root(c, 1), 0.8);
            }
            if (drums > 0) {
                s.Hits(kk, at, 0.5, "x...x..o", 0.8);
                s.Hits(sh, at, 0.25, "gxogxgoxgxogxgox", 0.8);
            }
            if (drums > 1)
                s.Hits(rm, at, 0.5, "..x...x.", 0.7);
        });
    };

    // The bell's answering arpeggio in eighths.
    auto bells = [&](int bar, const std::vector<const char*>& chords) {
        over(chords, s.BarBeat(bar), 4.0, [&](const char* c, double at) {
            s.Arp(ar2, at, 4.0, c, 88, 3, 0.5, "0.2.1.2.", 0.6, 1.0);
        });
    };

    const char* melA =
        "e6 - c#6 - g#5 - a5 b5 | c#6 - - - a5 - g#5 a5 | f#5 - a5 - c#6 - e6 - | c#6 - b5 - g#5 - - - |"
        "e6 - c#6 - g#5 - a5 b5 | c#6 - - e6 - c#6 b5 a5 | f#5 a5 c#6 - b5 a5 f#5 a5 | g#5 - - - b5 - - -";
    const char* melB =
        "d6 - c#6 - b5 - a5 - | g#5 - - - e5 - - - | a5 - c#6 - e6 - f#6 - | e6 - - - d6 - - - |"
        "d6 - e6 - f#6 - d6 - | e6 - c#6 - b5 - g#5 - | a5 - - - f#5 - a5 - | b5 - - - - - g#5 -";

    // Intro: arpeggios over the pad, no beat yet.
    section(0, a, true, 0, "01234321");
    // A: the full bed, the bell arpeggio answers in eighths.
    section(4, a, true, 1, "01234321");
    section(8, a2, true, 1, "01234321");
    bells(4, a);
    bells(8, a2);
    // A': the celesta melody.
    section(12, a, true, 2, "02134231");
    section(16, a2, true, 2, "02134231");
    s.Mel(ce, s.BarBeat(12), 0.5, melA, 0.8);
    // B: new chords, the arpeggio turns round, the melody climbs.
    section(20, b, true, 2, "04132413");
    section(24, b2, true, 2, "04132413");
    s.Mel(ce, s.BarBeat(20), 0.5, melB, 0.8);
    // A'': the melody an octave down under the bells, then a gentle close.
    section(28, a, true, 1, "01234321");
    section(32, a2, true, 0, "01234321");
    s.Mel(ce, s.BarBeat(28), 0.5, melA, 0.7, -12);
    return s;
}
