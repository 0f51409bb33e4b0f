// Deep Drop: heavy half-time bass music in F minor: a wobbling saw bass
// over a sine sub, dark stabs, a filtered intro and two drops.
#include "presets.h"
#include "tracks.h"

// Builds a 48-bar loop in which a wobbling bass gets its rhythm from a table of LFO speeds. After
// the instruments are added, the drop lambda writes an eight-bar section from four chords, and it
// is called four times with another variant each time. The intro and the break are written
// directly, with a snare roll in their last bar that runs into the next drop.
Song deep_drop()
{
    Song s(140.0, 4, 48, 808);
    s.revSize = 0.7;
    s.echoBeats = 0.75;
    s.echoFeedback = 0.35;
    s.duckDepth = 0.6;
    s.duckRelease = 0.2;

    Instrument wob = saw_bass(90.0, 0.5, 0.05);
    wob.unison = 2;
    wob.detune = 12.0;
    // No square an octave down: wb plays root + 12, so it would land on root, the pitch the sine
    // sub already holds.
    wob.sub = 0.0;
    wob.reso = 2.4;
    wob.wobble = 5.0;
    wob.drive = 2.5;
    wob.duck = true;
    int wb = s.Add(mix(wob, 0.5));
    Instrument sub = sub_bass(1.0, 1.0);
    sub.duck = true;
    int sb = s.Add(mix(sub, 0.47));
    Instrument dark = pad(5, 20.0, 700.0, 1.2, 1.8);
    dark.duck = true;
    int pd = s.Add(mix(dark, 0.15, 0.0, 0.4));
    Instrument stab = pad(3, 16.0, 900.0, 0.003, 0.3);
    // Two octaves open the cutoff to four times its value at each onset, then it falls back
    // quickly.
    stab.filterEnv = 2.0;
    stab.filterDecay = 0.12;
    stab.sustain = 0.3;
    stab.decay = 0.2;
    int st = s.Add(mix(stab, 0.64, 0.0, 0.4, 0.35));
    int pl = s.Add(mix(pluck(0.6, 1.0), 1.26, 0.3, 0.4, 0.5));
    int kk = s.Add(mix(kick(43.7, 0.32, 1.2), 0.48));
    int sn = s.Add(mix(snare(0.85, 0.2), 0.35, 0.0, 0.35));
    int cp = s.Add(mix(clap(0.15), 0.3, 0.0, 0.4));
    int hh = s.Add(mix(hat(0.03), 0.4, 0.35));
    int oh = s.Add(mix(open_hat(0.25), 0.35, -0.3));
    int cr = s.Add(mix(crash(1.6), 0.2, 0.3, 0.3));

    // Two bars per chord.
    const std::vector<const char*> prog = {"Fm", "Db", "Ab", "Eb"};
    // Ends on C, the dominant of F minor, which pulls to the Fm that opens both the break at bar
    // 24 and the loop at bar 0.
    const std::vector<const char*> prog2 = {"Fm", "Db", "Bbm", "C"};

    // Wobble rhythms: start beat, length, LFO cycles per beat.
    struct Wob {
        double at, len, rate;
    };
    // The lengths in each figure add up to 4 beats, for example 1.5 + 0.5 + 1 + 1, so a figure
    // fills one bar without a gap or overlap.
    const std::vector<std::vector<Wob>> figures = {
        {{0, 1.5, 2}, {1.5, 0.5, 4}, {2, 1, 3}, {3, 1, 1}},
        {{0, 1, 1}, {1, 1, 2}, {2, 0.75, 4}, {2.75, 1.25, 3}},
        {{0, 2, 0.5}, {2, 1, 4}, {3, 1, 6}},
        {{0, 0.75, 4}, {0.75, 0.75, 4}, {1.5, 0.5, 2}, {2, 2, 1.5}},
    };
    auto drop = [&](int bar, const std::vector<const char*>& chords, int variant) {
        int n = 0;
        over(chords, s.BarBeat(bar), 8.0, [&](const char* c, double at) {
            int root = Song::Root(c, 1);
            for (int half = 0; half < 2; half++) {
                // Each chord takes two figures in turn, and the variant shifts the starting point:
                // variant 0 gives 0, 1 then 2, 3, and variant 1 gives 1, 2 then 3, 0. The modulo
                // wraps the index round the table.
                const std::vector<Wob>& f = figures[(n * 2 + half + variant) % figures.size()];
                double t = at + 4.0 * half;
                for (const Wob& w : f)
                    s.Play(wb, t + w.at, w.len * 0.95, root + 12, 0.85, 1.0, w.rate);
                s.Play(sb, t, 3.9, root, 0.85);
                s.Hits(kk, t, 0.5, "X.....x.", 0.95);
                s.Hits(sn, t, 1.0, "..X.", 0.9);
                s.Hits(cp, t, 1.0, "..x.", 0.7);
                s.Hits(hh, t, 0.25, "x.o.x.ox x.o.x.oo", 0.75);
                s.Hits(oh, t, 0.5, ".......x", 0.6);
            }
            s.Chord(pd, at, 7.8, c, 60, 3, 0.45);
            n++;
        });
        s.Hits(cr, s.BarBeat(bar), 1.0, "X", 0.9);
    };

    // Intro: the pad with the filter opening, stabs and a rising roll.
    int n = 0;
    over(prog, s.BarBeat(0), 8.0, [&](const char* c, double at) {
        // The brightness factor climbs 0.5, 0.9, 1.3, 1.7 over the four chords. It goes to the
        // single root note because Chord takes no brightness.
        double open = 0.5 + 0.4 * n;
        s.Play(pd, at, 7.8, Song::Root(c, 3), 0.6, open);
        s.Chord(pd, at, 7.8, c, 60, 3, 0.5);
        s.Play(sb, at, 7.8, Song::Root(c, 1), 0.4 + 0.1 * n);
        s.Chord(st, at + 1.5, 0.4, c, 65, 3, 0.6);
        s.Chord(st, at + 5.5, 0.4, c, 65, 3, 0.5);
        n++;
    });
    s.Mel(pl, s.BarBeat(2), 0.5,
          "f5 . ab5 . c6 . ab5 . | . . . . . . . . | db6 . c6 . ab5 . f5 . | . . . . . . . .", 0.7);
    // Stops before bar 7, which belongs to the snare roll.
    for (int b = 4; b < 7; b++)
        s.Hits(hh, s.BarBeat(b), 0.5, "x.x.x.x.", 0.4 + 0.1 * (b - 4));
    s.Hits(sn, s.BarBeat(7), 0.25, "x.x.x.x.xxxxXXXX", 0.7);

    drop(8, prog, 0);
    drop(16, prog2, 1);
    // Sounds inside the first drop although it is written after the second: the beat argument sets
    // the time, not the order of calls. The stabs land on the Ab chord at bar 12 and the Eb chord
    // at bar 14.
    s.Mel(st, s.BarBeat(12), 0.5, "f5+ab5+c6 . . . . . . . | . . . . . . . . | eb5+g5+bb5 . . . . . . .", 0.6);

    // Break: drums out, the pluck melody over the pad, a roll into the drop.
    over(prog, s.BarBeat(24), 8.0, [&](const char* c, double at) {
        s.Chord(pd, at, 7.8, c, 60, 4, 0.55);
        s.Play(sb, at, 7.8, Song::Root(c, 1), 0.5);
    });
    s.Mel(pl, s.BarBeat(24), 0.5,
          "f5 . ab5 . c6 . ab5 . | g5 . f5 . eb5 . c5 . | f5 . ab5 . db6 . c6 . | ab5 . f5 . . . . . |"
          "ab5 . c6 . eb6 . c6 . | bb5 . ab5 . g5 . eb5 . | g5 . bb5 . eb6 . d6 . | bb5 . g5 . . . . .",
          0.75);
    for (int b = 28; b < 31; b++)
        s.Hits(kk, s.BarBeat(b), 1.0, "x.x.", 0.6);
    s.Hits(sn, s.BarBeat(31), 0.25, "x.x.x.x.xxxxXXXX", 0.75);

    drop(32, prog, 2);
    drop(40, prog2, 3);
    // Each phrase bar is followed by an empty one, so the line changes with the two-bar chords.
    s.Mel(pl, s.BarBeat(40), 0.5,
          "f5 . ab5 . c6 . ab5 . | . . . . . . . . | db6 . c6 . ab5 . f5 . | . . . . . . . . |"
          "bb5 . db6 . f6 . db6 . | . . . . . . . . | e6 . c6 . g5 . e5 . | . . . . . . . .",
          0.6);
    return s;
}
