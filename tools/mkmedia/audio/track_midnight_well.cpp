// Midnight Well: slow, dark ambient in D minor: wide pads over a low drone,
// a sparse bell melody deep in reverb, a faint heartbeat.
#include "presets.h"
#include "tracks.h"

Song midnight_well()
{
    Song s(64.0, 4, 24, 404);
    s.revSize = 0.92;
    s.revDamp = 0.6;
    s.revLevel = 1.3;
    s.echoBeats = 1.5;
    s.echoFeedback = 0.45;
    s.echoTone = 2200.0;

    // The pad breathes: its filter opens and closes over each chord.
    Instrument low = pad(5, 18.0, 650.0, 1.8, 2.5);
    low.wobble = 1.2;
    low.drift = 0.12;
    int pd = s.Add(mix(low, 0.23, 0.0, 0.5));
    Instrument hi = pad(3, 9.0, 2400.0, 2.5, 3.0);
    hi.sustain = 0.6;
    int ph = s.Add(mix(hi, 0.21, 0.0, 0.8));
    Instrument drone = sub_bass(2.0, 1.0);
    drone.attack = 1.5;
    drone.release = 2.0;
    int dr = s.Add(mix(drone, 0.27));
    int bl = s.Add(mix(bell(3.5, 1.8, 3.2), 0.28, 0.2, 0.7, 0.45));
    int gl = s.Add(mix(mallet(Modes::Glass, 1.6), 0.35, -0.4, 0.8, 0.3));
    int kk = s.Add(mix(kick(36.7, 0.35, 0.0), 0.7, 0.0, 0.15));
    Instrument wind = brush(0.9);
    wind.tone = 0.4;
    int wd = s.Add(mix(wind, 0.13, 0.4, 0.6));

    // Two bars per chord.
    const std::vector<const char*> a = {"Dm", "Bbmaj7", "Gm9", "Asus4"};
    const std::vector<const char*> b = {"Fmaj7", "C", "Bbmaj7", "A7b9"};
    const std::vector<const char*> c = {"Dm", "Bbmaj7", "Gm9", "A"};
    auto layer = [&](int bar, const std::vector<const char*>& chords) {
        over(chords, s.BarBeat(bar), 8.0, [&](const char* ch, double at) {
            s.Chord(pd, at, 7.6, ch, 57, 4, 0.7);
            s.Chord(ph, at + 4.0, 3.6, ch, 74, 2, 0.5);
            s.Play(dr, at, 7.8, Song::Root(ch, 1), 0.8);
            s.Play(wd, at + 2.0, 0.5, 60, 0.7);
        });
    };
    layer(0, a);
    layer(8, b);
    layer(16, c);

    // A heartbeat in the second and third parts.
    for (int bar = 8; bar < 24; bar++)
        s.Hits(kk, s.BarBeat(bar), 0.25, "x.o.............", 0.7);

    // The bell: long notes with wide gaps; the glass answers an octave up.
    s.Mel(bl, s.BarBeat(0), 1.0,
          ". . . . | a4:3 . | . . d5 e5 | f5:4 | . . e5 c5 | d5:4 | . . . . | e5:2 c#5:2", 0.7);
    s.Mel(bl, s.BarBeat(8), 1.0,
          "a5:3 g5 | f5:2 e5:2 | g5:4 | . . e5 c5 | d5:3 f5 | e5:2 d5:2 | c#5:4 | . . . .", 0.7);
    s.Mel(bl, s.BarBeat(16), 1.0,
          "d5:2 f5:2 | a5:4 | g5:2 f5:2 | d5:4 | bb4:2 d5:2 | g5:3 f5 | e5:4 | c#5:2 a4:2", 0.7);
    s.Mel(gl, s.BarBeat(2), 1.0, ". . d6 . | . a6:3 | . . . . | . . f6 e6", 0.6);
    s.Mel(gl, s.BarBeat(12), 1.0, ". . f6 . | . e6:3 | . . . . | . . d6 c#6", 0.6);
    s.Mel(gl, s.BarBeat(20), 1.0, ". . bb5 . | . d6:3 | . . . . | . . e6 c#6", 0.6);
    return s;
}
