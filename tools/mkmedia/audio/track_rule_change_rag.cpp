// Rule Change Rag: a piano rag in C: stride left hand, syncopated right
// hand, a first strain, a trio in F and the first strain again.
#include "presets.h"
#include "tracks.h"

Song rule_change_rag()
{
    Song s(100.0, 2, 68, 606);
    s.revSize = 0.35;
    s.revDamp = 0.6;

    Instrument rh = piano(2.0);
    rh.human = 4.0;
    int rt = s.Add(mix(rh, 0.7, 0.15, 0.18));
    Instrument lh = piano(1.6);
    lh.human = 4.0;
    int lt = s.Add(mix(lh, 0.62, -0.2, 0.15));

    // Left hand: bass note, chord, bass note, chord; one or two chords a bar.
    auto stride = [&](int bar, const std::vector<const char*>& bars) {
        for (size_t i = 0; i < bars.size(); i++) {
            std::string sym = bars[i];
            std::string first = sym, second = sym;
            size_t sp = sym.find(' ');
            if (sp != std::string::npos) {
                first = sym.substr(0, sp);
                second = sym.substr(sp + 1);
            }
            double at = s.BarBeat(bar + (int)i);
            int r1 = Song::Root(first.c_str(), 2);
            int r2 = Song::Root(second.c_str(), 2);
            bool split = first != second;
            s.Play(lt, at, 0.4, r1, 0.8);
            s.Play(lt, at, 0.4, r1 - 12, 0.5);
            s.Chord(lt, at + 0.5, 0.35, first.c_str(), 58, 3, 0.55);
            int b2 = split ? r2 : r1 + 7 - (r1 + 7 > 52 ? 12 : 0);
            s.Play(lt, at + 1.0, 0.4, b2, 0.75);
            s.Play(lt, at + 1.0, 0.4, b2 - 12, 0.45);
            s.Chord(lt, at + 1.5, 0.35, second.c_str(), 58, 3, 0.5);
        }
    };

    // Intro: a G7 vamp with a climbing call.
    stride(0, {"G7", "G7", "G7", "G7"});
    s.Mel(rt, s.BarBeat(0), 0.25,
          "g5 - - . d5 f5 - b5 | d6 - b5 - g5 . . . | f5 g5 - b5 d6 - f6 - | d6 . b5 . g5 . b4 .",
          0.8);

    const std::vector<const char*> strainA = {
        "C", "C", "G7", "G7", "G7", "G7", "C", "C",
        "C", "C7", "F", "Fm", "C/G A7", "D7 G7", "C", "C G7"};
    const char* melA =
        "c5 e5 - g5 c6 - g5 e5 | d#5 e5 - g5 e5 - c5 . | b4 d5 - f5 b5 - a5 g5 | f5 g5 - d5 b4 - g4 . |"
        "d5 f5 - g5 b5 - d6 b5 | a5 g5 - f5 d5 - b4 . | c5 e5 - g5 c6 - e6 c6 | g5 - e5 - c5 . . . |"
        "e5 g5 - e5 c6 - g5 e5 | a#5 g5 - e5 c5 - a#4 . | a4 c5 - f5 a5 - c6 a5 | g#5 f5 - c5 g#4 - f4 . |"
        "g4 c5 - e5 c#5 e5 - a5 | f#5 a5 - d5 f5 g5 - b4 | c5 - e5 - g5 - c6 - | c6 - . . g4 a4 b4 .";
    const std::vector<const char*> strainB = {
        "F", "F", "C7", "C7", "C7", "C7", "F", "F",
        "F", "F7", "Bb", "Bbm", "F/C D7", "G7 C7", "F", "C7"};
    const char* melB =
        "f5 a5 - c6 a5 - f5 . | e5 f5 - a5 f5 - c5 . | e5 g5 - a#5 g5 - e5 . | d5 e5 - g5 e5 - c5 . |"
        "g5 - g5 - a5 a#5 - g5 | e5 - c5 - a#4 . g4 . | f4 a4 - c5 f5 - a5 c6 | a5 - f5 - . . . . |"
        "f5 a5 - c6 a5 - f5 . | d#6 c6 - a5 f5 - d#5 . | d5 f5 - a#5 d6 - a#5 f5 | c#6 a#5 - f5 c#5 - a#4 . |"
        "a4 c5 - f5 f#5 a5 - c6 | b5 g5 - d5 e5 g5 - a#5 | a5 - f5 - c5 - a4 - | f4 . . . g4 a4 a#4 b4";

    // A, A an octave up with the melody doubled, B twice, A to close.
    stride(4, strainA);
    s.Mel(rt, s.BarBeat(4), 0.25, melA, 0.8);
    stride(20, strainA);
    s.Mel(rt, s.BarBeat(20), 0.25, melA, 0.75);
    s.Mel(rt, s.BarBeat(20), 0.25, melA, 0.45, 12);
    stride(36, strainB);
    s.Mel(rt, s.BarBeat(36), 0.25, melB, 0.8);
    stride(52, strainA);
    s.Mel(rt, s.BarBeat(52), 0.25, melA, 0.8);
    return s;
}
