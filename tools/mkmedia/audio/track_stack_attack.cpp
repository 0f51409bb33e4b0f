// Stack Attack: a driving E minor rock track: power-chord riff, pumping
// saw bass, a soaring lead and a full kit.
#include "presets.h"
#include "tracks.h"

Song stack_attack()
{
    Song s(138.0, 4, 48, 303);
    s.revSize = 0.5;
    s.echoBeats = 0.75;
    s.echoFeedback = 0.3;

    Instrument gtr = pad(3, 14.0, 2400.0, 0.004, 0.06);
    gtr.drive = 4.0;
    gtr.sustain = 0.75;
    gtr.decay = 0.25;
    gtr.reso = 0.8;
    int gt = s.Add(mix(gtr, 0.27, 0.0, 0.12));
    Instrument sus = pad(3, 14.0, 1500.0, 0.2, 0.6);
    sus.drive = 2.0;
    int gs = s.Add(mix(sus, 0.15, 0.0, 0.3));
    Instrument bass = saw_bass(380.0, 2.2, 0.08);
    bass.drive = 1.5;
    int bs = s.Add(mix(bass, 0.62));
    int ld = s.Add(mix(saw_lead(2600.0, 0.3), 0.3, 0.15, 0.25, 0.25));
    int kk = s.Add(mix(kick(41.2, 0.22, 1.0), 0.35));
    int sn = s.Add(mix(snare(1.0, 0.14), 0.29, 0.0, 0.25));
    int hh = s.Add(mix(hat(0.035), 0.5, 0.3));
    int oh = s.Add(mix(open_hat(0.3), 0.28, 0.3));
    int cr = s.Add(mix(crash(1.3), 0.2, -0.3, 0.2));
    int tm = s.Add(mix(tom(0.22), 0.5, -0.2, 0.2));

    auto beat = [&](int from, int count, int style) {
        for (int b = from; b < from + count; b++) {
            double at = s.BarBeat(b);
            if (style == 0) {          // straight rock beat
                s.Hits(kk, at, 0.5, "X..xX.x.", 0.9);
                s.Hits(sn, at, 1.0, ".X.X", 0.85);
                s.Hits(hh, at, 0.5, "xoxoxoxo", 0.8);
            } else if (style == 1) {   // chorus: open hats on the off-beats
                s.Hits(kk, at, 0.5, "X.xxX.x.", 0.9);
                s.Hits(sn, at, 1.0, ".X.X", 0.9);
                s.Hits(oh, at, 0.5, ".x.x.x.x", 0.7);
                s.Hits(hh, at, 0.5, "x.x.x.x.", 0.7);
            } else {                   // half time
                s.Hits(kk, at, 0.5, "X.....x.", 0.85);
                s.Hits(sn, at, 1.0, "..X.", 0.85);
                s.Hits(hh, at, 0.25, "x.o.x.o.x.o.x.o.", 0.7);
            }
        }
        s.Hits(cr, s.BarBeat(from), 1.0, "X", 0.8);
    };
    auto fill = [&](int bar) {
        double at = s.BarBeat(bar) + 2.0;
        s.Hits(sn, at, 0.25, "xoxo", 0.8);
        s.Hits(tm, at + 1.0, 0.25, "xx", 0.8, 50);
        s.Hits(tm, at + 1.5, 0.25, "xx", 0.8, 43);
    };
    // Root, fifth and octave on the guitar.
    auto power = [&](double at, double len, const char* chord, double vel) {
        int root = Song::Root(chord, 2);
        for (int add : {12, 19, 24})
            s.Play(gt, at, len, root + add, vel);
    };
    // The riff: power chords on 1, the "and" of 2 and beat 3, pedal bass;
    // every other bar ends on a different push.
    auto riff = [&](int bar, const char* chord) {
        double at = s.BarBeat(bar);
        const char* rhythm = bar % 2 ? "L..x.xx." : "L..x.x.x";
        for (int k = 0; rhythm[k]; k++) {
            if (rhythm[k] == '.')
                continue;
            double len = rhythm[k] == 'L' ? 1.2 : 0.35;
            double v = rhythm[k] == 'L' ? 0.9 : 0.75;
            power(at + 0.5 * k, len, chord, v);
        }
        s.Bass(bs, at, 0.5, chord, "R R R R R R R R", 1, 0.8, 0.7);
    };

    const char* verseChords[8] = {"Em", "C", "D", "Em", "Em", "C", "D", "Em"};
    // Intro: the riff on E, drums come in on the third bar.
    for (int b = 0; b < 4; b++)
        riff(b, "Em");
    beat(2, 2, 0);
    fill(3);

    for (int half = 0; half < 2; half++) {
        int base = 4 + 8 * half;
        for (int b = 0; b < 8; b++)
            riff(base + b, verseChords[b]);
        beat(base, 8, 0);
        fill(base + 7);
    }
    s.Mel(ld, s.BarBeat(12), 0.5,
          "b4 - e5 - g5 - - f#5 | e5 - - - g5 - e5 - | f#5 - - e5 d5 - a4 - | b4 - - - - - . . |"
          "b4 - e5 - g5 - b5 - | c6 - b5 - g5 - e5 - | d5 - f#5 - a5 - f#5 d5 | e5 - - - - - . .",
          0.8);

    // Chorus, twice around the bridge.
    const std::vector<const char*> chorus = {"C", "D", "Em", "Em", "C", "D", "B7", "B7"};
    const char* chorusMel =
        "g5 - - - e5 - g5 - | a5 - - - f#5 - a5 - | b5 - - - - - a5 g5 | a5 - g5 - e5 - - - |"
        "g5 - - - e5 - g5 a5 | b5 - a5 - f#5 - d6 - | d#6 - - - b5 - - - | a5 - f#5 - d#5 - b4 -";
    auto chorusAt = [&](int bar) {
        over(chorus, s.BarBeat(bar), 4.0, [&](const char* c, double at) {
            power(at, 3.8, c, 0.8);
            s.Chord(gs, at, 3.9, c, 67, 3, 0.6);
            s.Bass(bs, at, 0.5, c, "R R 8 R R R 8 R", 1, 0.8, 0.7);
        });
        s.Mel(ld, s.BarBeat(bar), 0.5, chorusMel, 0.85);
        beat(bar, 8, 1);
        fill(bar + 7);
    };
    chorusAt(20);

    // Bridge: half time, held chords, the lead rests, the bass climbs.
    const std::vector<const char*> bridge = {"Am", "Em", "Am", "B7", "C", "G", "Am", "B7"};
    over(bridge, s.BarBeat(28), 4.0, [&](const char* c, double at) {
        s.Chord(gs, at, 3.9, c, 64, 4, 0.7);
        s.Bass(bs, at, 1.0, c, "R - 5 8", 1, 0.8, 0.9);
    });
    s.Mel(ld, s.BarBeat(28), 1.0,
          ". . . . | . . e5 g5 | a5:3 c6 | b5:4 | . . e6 d6 | c6 b5 g5 e5 | a5:2 c6:2 | b5:4", 0.65);
    beat(28, 8, 2);
    fill(35);

    chorusAt(36);

    // Outro: the riff again, settling back into the intro.
    for (int b = 44; b < 48; b++)
        riff(b, "Em");
    beat(44, 4, 0);
    fill(47);
    return s;
}
