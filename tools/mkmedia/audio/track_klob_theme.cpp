// Klob Theme: the title tune, an upbeat chiptune in D major.
#include "tracks.h"

// Builds the 48-bar title loop from pulse, stepped-triangle and noise voices set up by hand. Three
// lambdas write the backing: bass_verse and arps take a start bar and a chord list, and kit takes
// a start bar, a bar count and a style. The lead and harmony lines are token strings placed over
// the same bars. The backing and the melodies are joined only by bar numbers, so moving a section
// means changing each call that names it.
Song klob_theme()
{
    // The 48 bars are used up as 4 + 8 + 8 + 8 + 4 + 8 + 8.
    Song s(150.0, 4, 48, 101);
    // At 150 beats a minute a beat lasts 0.4 s, so the echo comes back after 0.3 s.
    s.echoBeats = 0.75;
    s.echoFeedback = 0.3;
    s.revSize = 0.4;

    Instrument lead;
    lead.kind = Kind::Pulse;
    lead.duty = 0.25;
    lead.attack = 0.004;
    lead.decay = 0.18;
    lead.sustain = 0.7;
    lead.release = 0.05;
    lead.vibrato = 0.22;
    lead.vibDelay = 0.16;
    lead.gain = 0.34;
    lead.echo = 0.22;
    lead.reverb = 0.12;
    int ld = s.Add(lead);

    // Copied once the lead is complete, so the harmony shares its envelope, echo and reverb and
    // differs just in the fields set below.
    Instrument harm = lead;
    harm.duty = 0.125;
    harm.gain = 0.4;
    harm.pan = -0.35;
    harm.vibrato = 0.12;
    int hm = s.Add(harm);

    Instrument arp;
    arp.kind = Kind::Pulse;
    arp.duty = 0.125;
    arp.attack = 0.002;
    arp.decay = 0.05;
    arp.sustain = 0.35;
    arp.release = 0.02;
    arp.gain = 0.3;
    arp.pan = 0.4;
    arp.echo = 0.15;
    int ar = s.Add(arp);

    Instrument bass;
    bass.kind = Kind::Tri;
    bass.steps = 16;
    bass.attack = 0.002;
    bass.decay = 0.2;
    bass.sustain = 0.8;
    bass.release = 0.02;
    bass.gain = 0.36;
    int bs = s.Add(bass);

    Instrument kick;
    kick.kind = Kind::ChipKick;
    kick.decay = 0.05;
    kick.gain = 0.75;
    int kk = s.Add(kick);

    Instrument snare;
    snare.kind = Kind::ChipNoise;
    snare.decay = 0.09;
    snare.gain = 0.47;
    snare.reverb = 0.1;
    int sn = s.Add(snare);

    // The hat is the same noise with a much shorter decay. kit plays it at pitch 100 against 74
    // for the snare, which clocks the noise at another rate.
    Instrument hat = snare;
    hat.decay = 0.016;
    hat.gain = 0.55;
    hat.pan = 0.2;
    // Clears the send that came along with the snare's settings.
    hat.reverb = 0.0;
    int ht = s.Add(hat);

    const std::vector<const char*> verse = {"D", "Bm", "G", "A", "D", "Bm", "Em7", "D"};
    const std::vector<const char*> bridge = {"G", "A", "F#m", "Bm", "Em", "A", "G", "A"};

    auto bass_verse = [&](int from, const std::vector<const char*>& chords) {
        over(chords, s.BarBeat(from), 4.0, [&](const char* c, double at) {
            s.Bass(bs, at, 0.5, c, "R 8 R 8 R 8 5 8", 2, 0.85, 0.7);
        });
    };
    auto arps = [&](int from, const std::vector<const char*>& chords, double vel) {
        over(chords, s.BarBeat(from), 4.0, [&](const char* c, double at) {
            s.Arp(ar, at, 4.0, c, 74, 3, 0.25, "0120", vel, 0.6);
        });
    };
    // Style 0 is a light beat without snare; any other value gives the full kit, but just style 1
    // adds the fill. The count must be at least 1, or the fill would land before the section.
    auto kit = [&](int from, int count, int style) {
        for (int b = from; b < from + count; b++) {
            double at = s.BarBeat(b);
            if (style == 0) {
                s.Hits(kk, at, 1.0, "X.X.", 0.9);
                s.Hits(ht, at, 0.5, "x.x.x.x.", 0.6, 100);
            } else {
                s.Hits(kk, at, 0.5, "X..xX.x.", 0.9);
                s.Hits(sn, at, 1.0, ".X.X", 0.8, 74);
                s.Hits(ht, at, 0.25, "x.o.x.o.x.o.x.oo", 0.65, 100);
            }
        }
        // A fill into the next section.
        double last = s.BarBeat(from + count - 1);
        // Eight sixteenths from beat 2 end on the next section's first beat: kit(4, 8, 1) fills
        // the second half of bar 11. They are added on top of the regular pattern, not in place of
        // it.
        if (style == 1)
            s.Hits(sn, last + 2.0, 0.25, "xoxoXxXX", 0.8, 74);
    };

    // Intro: 4 bars, bass, arps and a light beat.
    bass_verse(0, {"D", "Bm", "G", "A"});
    arps(0, {"D", "Bm", "G", "A"}, 0.7);
    kit(0, 4, 0);
    // The same d5 e5 pickup closes themeA, so both lead into the f#5 that opens either theme.
    s.Mel(ld, s.BarBeat(3) + 3.0, 0.5, "d5 e5", 0.75);

    // Theme, twice: the second time with a harmony line and a new ending.
    const char* themeA =
        "f#5 - a5 - f#5 e5 d5 e5 | f#5 - d5 - b4 - . . |"
        "g5 - b5 - g5 f#5 e5 f#5 | g5 - e5 - c#5 - . a4 |"
        "d5 f#5 a5 - d6 - a5 f#5 | b5 - a5 f#5 d5 - b4 d5 |"
        "e5 - g5 f#5 e5 - c#5 e5 | d5 - - - . . d5 e5";
    const char* themeB =
        "f#5 - a5 - f#5 e5 d5 e5 | f#5 - d5 - b4 - . . |"
        "g5 - b5 - g5 f#5 e5 f#5 | g5 - e5 - c#5 - . a4 |"
        "d5 f#5 a5 - d6 - a5 f#5 | b5 - a5 f#5 d5 - b4 d5 |"
        "e5 g5 b5 a5 g5 e5 c#5 a4 | d5 - - - d6 - . . ";
    // Has the same 64 steps as themeB and mostly its rhythm, so a change to one usually needs the
    // same change in the other.
    const char* harmB =
        "d5 - f#5 - d5 c#5 b4 c#5 | d5 - b4 - f#4 - . . |"
        "d5 - g5 - d5 d5 c#5 d5 | e5 - c#5 - a4 - . . |"
        "a4 d5 f#5 - a5 - f#5 d5 | f#5 - f#5 d5 b4 - f#4 b4 |"
        "b4 e5 g5 e5 e5 c#5 a4 e4 | f#4 - - - a5 - . . ";
    s.Mel(ld, s.BarBeat(4), 0.5, themeA, 0.8);
    s.Mel(ld, s.BarBeat(12), 0.5, themeB, 0.8);
    s.Mel(hm, s.BarBeat(12), 0.5, harmB, 0.7);
    std::vector<const char*> verse2 = verse;
    verse2[6] = "Em7";
    bass_verse(4, verse);
    bass_verse(12, verse2);
    arps(4, verse, 0.6);
    arps(12, verse, 0.7);
    kit(4, 8, 1);
    kit(12, 8, 1);

    // Bridge: longer notes, the bass walks, the harmony answers.
    s.Mel(ld, s.BarBeat(20), 1.0,
          "b4 d5 g5 f#5 | e5:2 c#5 a4 | a4 c#5 f#5 e5 | d5 - - b4 |"
          "g4 b4 e5 d5 | c#5 e5 a5 g5 | f#5 e5 d5 b4 | c#5:2 e5:2",
          0.8);
    // The harmony waits half a bar, then plays four eighths. It is silent in the last bar, where
    // the drum fill comes.
    s.Mel(hm, s.BarBeat(20), 0.5,
          ". . . . g4 a4 b4 d5 | . . . . e5 c#5 a4 c#5 | . . . . f#4 a4 c#5 a4 |"
          ". . . . d5 c#5 b4 f#4 | . . . . e4 g4 b4 g4 | . . . . a4 c#5 e5 c#5 |"
          ". . . . d5 b4 g4 b4 | . . . . . . . .",
          0.6);
    over(bridge, s.BarBeat(20), 4.0, [&](const char* c, double at) {
        // Each dash holds the note for a second eighth, which turns the verse's eighths into
        // quarter notes.
        s.Bass(bs, at, 0.5, c, "R - 5 - 8 - 5 -", 2, 0.85, 0.8);
    });
    arps(20, bridge, 0.55);
    kit(20, 8, 1);

    // Break: the beat thins, the arps carry the chords, a fragment echoes.
    bass_verse(28, {"D", "Bm", "G", "A"});
    arps(28, {"D", "Bm", "G", "A"}, 0.75);
    kit(28, 4, 0);
    // The closing c#5 and e5 belong to the A chord and lead back to D at bar 32.
    s.Mel(hm, s.BarBeat(28), 0.5,
          "f#5 - a5 - . . . . | . . . . . . . . | g5 - b5 - . . . . | . . . . c#5 - e5 -", 0.6);

    // Theme once more, an octave of harmony above, then the new ending
    // that settles on D and leads back to the intro.
    s.Mel(ld, s.BarBeat(32), 0.5, themeA, 0.85);
    // Long chord tones: a5 on D, f#5 on Bm, b5 on G, then c#6 and a5 on A.
    s.Mel(hm, s.BarBeat(32), 1.0,
          "a5:4 | f#5:4 | b5:4 | c#6:2 a5:2 | a5:4 | f#5:4 | g5:2 e5:2 | f#5:4", 0.55);
    s.Mel(ld, s.BarBeat(40), 0.5, themeB, 0.85);
    s.Mel(hm, s.BarBeat(40), 0.5, harmB, 0.7);
    bass_verse(32, verse);
    bass_verse(40, verse2);
    arps(32, verse, 0.7);
    arps(40, verse, 0.7);
    kit(32, 8, 1);
    // The fill in bar 47 runs up to the loop point and into the intro.
    kit(40, 8, 1);
    return s;
}

