// Bouncing Ball: a bouncy G major tune on marimba and xylophone over
// octave-jumping bass, offbeat plucks and a light shuffle.
#include "presets.h"
#include "tracks.h"

// Builds a 40-bar loop as a list of timed notes and returns it without rendering. Instruments are
// added first, because the indices Add returns are what later calls use to choose a voice. The
// band lambda then lays bass, plucks and drums at one bar per chord, and Mel sets the marimba and
// xylophone lines over the same bars. Sections start at fixed bar numbers, so a melody and the
// chords beneath it have to be equally long.
Song bouncing_ball()
{
    // The sections below fill the 40 bars exactly: 4 + 8 + 8 + 8 + 8 + 4.
    Song s(116.0, 4, 40, 202);
    s.swing = 0.57;
    // With a pair of half a beat it is the sixteenths that swing: the one at 0.25 moves to 0.57 *
    // 0.5 = 0.285, while eighths start a pair and stay in place.
    s.swingUnit = 0.5;
    s.echoBeats = 0.5;
    s.echoFeedback = 0.25;
    s.revSize = 0.45;

    int mar = s.Add(mix(mallet(Modes::Marimba, 0.5), 0.8, -0.15, 0.2, 0.1));
    int xyl = s.Add(mix(mallet(Modes::Xylo, 0.35), 0.9, 0.35, 0.2, 0.15));
    Instrument bb = sub_bass(0.12, 0.3);
    bb.glide = 0.6;
    bb.drive = 0.6;
    int bs = s.Add(mix(bb, 0.8));
    int pl = s.Add(mix(pluck(0.25, 0.8), 1.0, 0.3, 0.15));
    int kk = s.Add(mix(kick(49.0, 0.18, 0.4), 0.95));
    int cp = s.Add(mix(clap(0.1), 0.75, 0.0, 0.2));
    int sh = s.Add(mix(shaker(0.04), 0.34, -0.35));
    Instrument t = tom(0.18);
    int tm = s.Add(mix(t, 0.7, 0.2, 0.15));

    const std::vector<const char*> verse = {"G", "Em", "C", "D", "G", "Em", "Am7", "D"};
    const std::vector<const char*> chorus = {"C", "D", "Bm", "Em", "Am", "D", "C", "D7"};

    auto band = [&](int bar, const std::vector<const char*>& chords, const char* bassPat,
                    bool drums) {
        over(chords, s.BarBeat(bar), 4.0, [&](const char* c, double at) {
            s.Bass(bs, at, 0.5, c, bassPat, 2, 0.85, 0.6);
            // Plucks fall at 0.5, 1.5, 2.5 and 3.5, in the rests that each bass pattern below
            // leaves on the off-beats.
            for (int k = 0; k < 4; k++)
                s.Chord(pl, at + k + 0.5, 0.3, c, 64, 3, 0.6);
            if (drums) {
                s.Hits(kk, at, 0.5, "X...x.X.", 0.9);
                s.Hits(cp, at, 1.0, ".X.X", 0.8);
                s.Hits(sh, at, 0.25, "xgoxxgoxxgoxxgox", 0.8);
            }
        });
    };

    // Intro: the band alone with a bouncing tom figure.
    band(0, {"G", "C", "G", "D"}, "R . 8 . R . 8 .", true);
    for (int b = 0; b < 4; b++)
        s.Hits(tm, s.BarBeat(b) + 3.0, 0.25, "x.oo", 0.7, b % 2 ? 50 : 55);
    // Two eighths fill the last beat of the intro as a pickup into the theme at bar 4.
    s.Mel(xyl, s.BarBeat(3) + 3.0, 0.5, "d5 d5", 0.7);

    // 64 tokens of half a beat make 8 bars. Bar lines do not count, so one token too few would
    // pull everything after it early.
    const char* themeA =
        "d5 . g5 . b5 . a5 g5 | e5 . g5 . b5 - . . | c5 . e5 . g5 . a5 g5 | f#5 - a5 - d5 - . . |"
        "d5 . g5 . b5 . d6 b5 | c6 . b5 . g5 - e5 . | c5 . e5 . d5 . f#5 . | g5 - - - . . d5 d5";
    const char* themeB =
        "d5 . g5 . b5 . a5 g5 | e5 . g5 . b5 - . . | c5 . e5 . g5 . a5 g5 | f#5 - a5 - d5 - . . |"
        "d5 . g5 . b5 . d6 b5 | c6 . b5 . g5 - e5 . | a5 . g5 . f#5 . a5 . | g5 - b5 - g5 . . .";

    s.Mel(mar, s.BarBeat(4), 0.5, themeA, 0.85);
    band(4, verse, "R . 8 . R . 8 .", true);

    s.Mel(mar, s.BarBeat(12), 0.5, themeB, 0.85);
    s.Mel(xyl, s.BarBeat(12), 0.5, themeB, 0.6, 12);
    band(12, verse, "R . 8 . 5 . 8 .", true);

    // Chorus: a smoother line, the xylophone answering each phrase.
    s.Mel(mar, s.BarBeat(20), 1.0,
          "e5:2 g5 e5 | f#5:2 a5 f#5 | d5 f#5 b5 a5 | g5:3 . |"
          "c5 e5 a5 g5 | f#5 e5 d5 c5 | b4 d5 e5 g5 | f#5:2 a5:2",
          0.85);
    s.Mel(xyl, s.BarBeat(20), 0.5,
          ". . . . . . g6 e6 | . . . . . . a6 f#6 | . . . . . . b6 a6 | . . . . g6 f#6 e6 d6 |"
          ". . . . . . a6 g6 | . . . . . . d6 c6 | . . . . . . g6 e6 | . . . . d6 e6 f#6 a6",
          0.55);
    band(20, chorus, "R . 5 . 8 . 5 .", true);

    s.Mel(mar, s.BarBeat(28), 0.5, themeA, 0.85);
    // One held note per bar, split in two in bar 7, keeps the xylophone clear of the busy marimba
    // theme.
    s.Mel(xyl, s.BarBeat(28), 1.0,
          "b5:4 | g5:4 | e5:4 | a5:4 | b5:4 | g5:4 | e5:2 f#5:2 | g5:4", 0.45);
    band(28, verse, "R . 8 . R . 8 .", true);

    // Tag: a run down the xylophone, the tom bounces into the intro.
    band(36, {"C", "D", "C", "D"}, "R . 8 . R . 8 .", true);
    s.Mel(xyl, s.BarBeat(36), 0.25,
          "g6 f#6 e6 d6 b5 a5 g5 . . . . . . . . . | a6 g6 f#6 e6 d6 b5 a5 . . . . . . . . . |"
          "g6 f#6 e6 d6 b5 a5 g5 . . . . . . . . . | a6 - f#6 - d6 - a5 - f#5 - d5 - . . . .",
          0.55);
    s.Mel(mar, s.BarBeat(36), 1.0, "e5:2 g5:2 | f#5:2 a5:2 | e5:2 g5:2 | f#5:2 . .", 0.75);
    // Eight sixteenth steps from beat 2 end exactly on the loop point.
    s.Hits(tm, s.BarBeat(39) + 2.0, 0.25, "x.x.o.o.", 0.7, 52);
    return s;
}
