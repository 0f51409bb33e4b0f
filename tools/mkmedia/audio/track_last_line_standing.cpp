// Last Line Standing: the intense finale in C minor: galloping sixteenth
// bass, string pads, brass stabs, a heroic lead and a relentless kit.
#include "presets.h"
#include "tracks.h"

// Builds a 64-bar loop by stacking layers on two chord cycles. The band lambda writes bass and a
// chosen drum pattern for each chord, with strings and arpeggio switched on per call; stabs, fill
// and crashAt add brass, drum fills and cymbals to bars already laid. The lead melodies go over
// the top with Mel. Intensity comes from which layers a section turns on, since the four-bar cycle
// carries every section but the bridge.
Song last_line_standing()
{
    // The sections take 8 + 16 + 16 + 8 + 16 bars, which makes the 64.
    Song s(164.0, 4, 64, 1111);
    s.revSize = 0.6;
    s.echoBeats = 0.75;
    s.echoFeedback = 0.3;
    s.duckDepth = 0.35;
    s.duckRelease = 0.12;

    Instrument bass = saw_bass(600.0, 1.8, 0.06);
    bass.drive = 1.2;
    bass.duck = true;
    int bs = s.Add(mix(bass, 0.57));
    Instrument str = pad(6, 22.0, 2200.0, 0.15, 0.5);
    str.vibrato = 0.08;
    str.duck = true;
    int sg = s.Add(mix(str, 0.147, 0.0, 0.35));
    Instrument brass = pad(3, 10.0, 900.0, 0.01, 0.12);
    // Raises the cutoff by 2.2 octaves at the onset, about 4.6 times, and lets it fall for a
    // brassy bite.
    brass.filterEnv = 2.2;
    brass.filterDecay = 0.15;
    brass.sustain = 0.6;
    brass.decay = 0.3;
    int br = s.Add(mix(brass, 0.26, 0.0, 0.3));
    Instrument ap;
    ap.kind = Kind::Pulse;
    ap.duty = 0.3;
    ap.attack = 0.002;
    ap.decay = 0.08;
    ap.sustain = 0.25;
    ap.release = 0.04;
    int ar = s.Add(mix(ap, 0.09, 0.4, 0.15, 0.4));
    int ld = s.Add(mix(saw_lead(3000.0, 0.35), 0.3, -0.1, 0.3, 0.3));
    int kk = s.Add(mix(kick(49.0, 0.2, 1.0), 0.38));
    int sn = s.Add(mix(snare(1.05, 0.13), 0.39, 0.0, 0.3));
    int hh = s.Add(mix(hat(0.025), 0.48, 0.3));
    int cr = s.Add(mix(crash(1.3), 0.26, -0.3, 0.2));
    int tm = s.Add(mix(tom(0.2), 0.5, 0.2, 0.2));

    // Closes on G, the dominant of C minor, so each repeat and the loop point resolve to Cm.
    const std::vector<const char*> a = {"Cm", "Ab", "Bb", "G"};
    const std::vector<const char*> b = {"Fm", "Cm", "Ab", "G", "Fm", "Cm", "Db", "G7"};

    auto band = [&](int bar, const std::vector<const char*>& chords, int drums, bool strings,
                    bool arps) {
        over(chords, s.BarBeat(bar), 4.0, [&](const char* c, double at) {
            // Sixteen tokens of a quarter beat fill the bar exactly; one more or less would
            // overlap the next chord or leave a gap.
            s.Bass(bs, at, 0.25, c, "R R 8 R R R 8 R R R 8 R R 8 5 8", 1, 0.75, 0.7);
            if (strings)
                s.Chord(sg, at, 3.9, c, 67, 4, 0.6);
            if (arps)
                s.Arp(ar, at, 4.0, c, 79, 3, 0.25, "0121", 0.7, 0.6);
            // 1 is the full beat with snare on beats 1 and 3 counted from 0, 2 is half time with a
            // single snare on beat 2, and 3 has kick and hats without snare. Other values leave
            // the drums out.
            if (drums == 1) {
                s.Hits(kk, at, 0.5, "X.x.X.x.", 0.9);
                s.Hits(sn, at, 1.0, ".X.X", 0.85);
                s.Hits(hh, at, 0.25, "xoxoxoxoxoxoxoxo", 0.75);
            } else if (drums == 2) {
                s.Hits(kk, at, 0.5, "X...X.x.", 0.9);
                s.Hits(sn, at, 1.0, "..X.", 0.85);
                s.Hits(hh, at, 0.5, "xxxxxxxx", 0.65);
            } else if (drums == 3) {
                s.Hits(kk, at, 1.0, "XXXX", 0.8);
                s.Hits(hh, at, 0.25, "x.x.x.x.x.x.x.x.", 0.6);
            }
        });
    };
    auto stabs = [&](int bar, const std::vector<const char*>& chords) {
        over(chords, s.BarBeat(bar), 4.0, [&](const char* c, double at) {
            s.Chord(br, at, 0.6, c, 67, 4, 0.8);
            s.Chord(br, at + 1.5, 0.3, c, 67, 4, 0.65);
            // Ends at 2.5 + 1.2 = 3.7, just before the next bar's first stab.
            s.Chord(br, at + 2.5, 1.2, c, 67, 4, 0.7);
        });
    };
    // Takes the last bar of a section, counted from 0: fill(7) leads into bar 8. Four snare
    // sixteenths and four on the tom cover beats 2 to 4, over the kit that keeps playing.
    auto fill = [&](int bar) {
        double at = s.BarBeat(bar) + 2.0;
        s.Hits(sn, at, 0.25, "xoxo", 0.8);
        s.Hits(tm, at + 1.0, 0.25, "xxxx", 0.8, 48);
    };
    auto crashAt = [&](int bar) { s.Hits(cr, s.BarBeat(bar), 1.0, "X", 0.85); };

    // 16 bars, or four rounds of the cycle in a. Each fourth bar falls on G and closes a phrase
    // there.
    const char* theme =
        "c5 - g5 - - - eb5 f5 | g5 - - - ab5 - g5 f5 | f5 - d5 - bb4 - d5 f5 | g5 - - - - - . . |"
        "c5 - g5 - - - eb5 f5 | g5 - ab5 - c6 - bb5 ab5 | bb5 - ab5 - g5 - f5 d5 | d5 - b4 - g4 - . . |"
        "c5 - g5 - - - eb5 f5 | g5 - - - ab5 - g5 f5 | f5 - d5 - bb4 - d5 f5 | g5 - - - - - . . |"
        "c5 - g5 - c6 - eb6 d6 | c6 - - - ab5 - c6 - | d6 - bb5 - f5 - d6 - | b5 - - - - - . .";
    // 8 bars, matching the eight chords of b one to one.
    const char* bridge =
        "ab5 - - - c6 - - - | g5 - - - eb5 - - - | f5 - - - ab5 - c6 - | b5 - - - - - - - |"
        "c6 - - - ab5 - f5 - | g5 - - - c6 - eb6 - | f6 - - - db6 - ab5 - | g5 - - - b5 - d6 -";

    // Intro: the bass gallops, the kit builds, the strings rise.
    band(0, a, 3, false, false);
    band(4, a, 1, true, false);
    fill(7);
    // A: the theme.
    crashAt(8);
    // Strings join in every second group of four bars, and the brass enters from bar 16, so the
    // theme thickens as it goes on.
    band(8, a, 1, false, true);
    band(12, a, 1, true, true);
    band(16, a, 1, false, true);
    band(20, a, 1, true, true);
    stabs(16, a);
    stabs(20, a);
    s.Mel(ld, s.BarBeat(8), 0.5, theme, 0.85);
    fill(23);
    // B: the bridge melody over the strings, twice.
    crashAt(24);
    band(24, b, 1, true, true);
    band(32, b, 1, true, true);
    s.Mel(ld, s.BarBeat(24), 0.5, bridge, 0.85);
    s.Mel(ld, s.BarBeat(32), 0.5, bridge, 0.85);
    // The second pass gains a quiet double an octave below.
    s.Mel(ld, s.BarBeat(32), 0.5, bridge, 0.4, -12);
    stabs(32, b);
    fill(39);
    // Break: half time, the arpeggios alone over the bass.
    crashAt(40);
    band(40, a, 2, false, true);
    band(44, a, 2, true, true);
    fill(47);
    // Climax: the theme an octave up with the brass, back into the intro.
    crashAt(48);
    band(48, a, 1, true, true);
    band(52, a, 1, true, true);
    band(56, a, 1, true, true);
    band(60, a, 1, true, true);
    stabs(48, a);
    stabs(52, a);
    stabs(56, a);
    stabs(60, a);
    // The raised theme carries the full level, while the next call keeps the original octave
    // beneath it at 0.5.
    s.Mel(ld, s.BarBeat(48), 0.5, theme, 0.85, 12);
    s.Mel(ld, s.BarBeat(48), 0.5, theme, 0.5);
    // The last fill leads across the loop point to bar 0, which has no crash of its own.
    fill(63);
    return s;
}
