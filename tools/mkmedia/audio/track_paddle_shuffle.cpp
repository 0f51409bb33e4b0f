// Paddle Shuffle: a swinging Bb blues: walking bass, ride cymbal, organ
// comping and a vibraphone head with a solo chorus.
#include "presets.h"
#include "tracks.h"

Song paddle_shuffle()
{
    Song s(126.0, 4, 48, 505);
    s.swing = 0.66;
    s.swingUnit = 1.0;
    s.revSize = 0.55;

    Instrument upright = pluck(0.9, 0.45);
    upright.human = 6.0;
    int bs = s.Add(mix(upright, 1.5, 0.0, 0.1));
    Instrument org = organ();
    org.human = 5.0;
    int og = s.Add(mix(org, 0.63, -0.3, 0.25));
    Instrument vib = mallet(Modes::Vibes, 1.4);
    vib.tremolo = 0.3;
    vib.human = 4.0;
    int vb = s.Add(mix(vib, 0.7, 0.25, 0.3, 0.1));
    int rd = s.Add(mix(ride(0.7), 0.34, 0.35, 0.1));
    int hh = s.Add(mix(hat(0.05, 0.9), 1.0, -0.2));
    Instrument br = snare(0.9, 0.09);
    br.human = 5.0;
    int sn = s.Add(mix(br, 0.8, 0.1, 0.2));
    int kk = s.Add(mix(kick(58.3, 0.2, 0.2), 1.0));

    // Twelve bars; two chords in a bar split it in halves.
    const std::vector<std::vector<const char*>> blues = {
        {"Bb7"}, {"Eb7"}, {"Bb7"}, {"Bb7"}, {"Eb7"}, {"Eb7"},
        {"Bb7"}, {"G7"},  {"Cm7"}, {"F7"},  {"Bb7", "G7"}, {"Cm7", "F7"}};

    // Walking bass: root, chord tones, and a half-step approach into the
    // next root on the last beat.
    Rng walk(77);
    auto chorus_band = [&](int bar, bool organOn) {
        for (int i = 0; i < 12; i++) {
            const std::vector<const char*>& ch = blues[i];
            const std::vector<const char*>& next = blues[(i + 1) % 12];
            int nextRoot = Song::Root(next[0], 1);
            double at = s.BarBeat(bar + i);
            if (ch.size() == 1) {
                int r = Song::Root(ch[0], 1);
                std::vector<int> tones = Song::Voicing(ch[0], r + 7, 4);
                int second = tones[walk.Below((int)tones.size())];
                int third = r + (walk.Below(2) ? 7 : 9);
                int approach = nextRoot + (walk.Below(3) ? -1 : 1);
                if (approach < r - 5)
                    approach += 12;
                int line[4] = {r, second, third, approach};
                for (int k = 0; k < 4; k++)
                    s.Play(bs, at + k, 0.9, line[k], k == 0 ? 0.9 : 0.75);
            } else {
                for (int h = 0; h < 2; h++) {
                    int r = Song::Root(ch[h], 1);
                    int to = h == 0 ? Song::Root(ch[1], 1) : nextRoot;
                    s.Play(bs, at + 2 * h, 0.9, r, 0.85);
                    s.Play(bs, at + 2 * h + 1, 0.9, to - 1, 0.7);
                }
            }
            // Ride "ding, ding-a-ding", hats on 2 and 4, a soft kick feathered.
            s.Hits(rd, at, 0.5, "X.xoX.xo", 0.8);
            s.Hits(hh, at, 1.0, ".x.x", 0.8);
            s.Hits(kk, at, 1.0, "oggg", 0.6);
            // Brush comping: a different ghost figure every bar.
            static const char* const comp[4] = {"...g..x.", ".g....g.", "...x.g..", ".....g.x"};
            s.Hits(sn, at, 0.5, comp[(bar + i) % 4], 0.8);
            if (organOn) {
                // Charleston: on the beat and on the "and" of two.
                for (size_t h = 0; h < ch.size(); h++) {
                    double t = at + 2.0 * h;
                    if (ch.size() == 1) {
                        s.Chord(og, t, 1.2, ch[h], 62, 4, 0.7);
                        s.Chord(og, t + 1.5, 0.4, ch[h], 62, 4, 0.6);
                        s.Chord(og, t + 3.5, 0.4, ch[h], 62, 4, 0.55);
                    } else {
                        s.Chord(og, t, 0.8, ch[h], 62, 4, 0.7);
                        s.Chord(og, t + 1.5, 0.4, ch[h], 62, 4, 0.6);
                    }
                }
            }
        }
    };

    const char* head =
        "f5 . d5 f5 - . bb4 . | db5 d5 bb4 . . . . . | f5 . d5 f5 - . bb4 . | g5 f5 d5 f5 . . . . |"
        "ab5 . g5 ab5 - . eb5 . | gb5 g5 eb5 . . . . . | f5 . d5 f5 - . bb4 . | b4 d5 f5 . g5 . . . |"
        "eb5 . c5 eb5 g5 . f5 eb5 | f5 - . . c5 . a4 . | bb4 . d5 . f5 . b5 . | c6 - eb5 . a4 - c5 .";
    const char* solo =
        "bb4 db5 d5 f5 ab5 - f5 d5 | eb5 - db5 bb4 . . g4 bb4 | d5 f5 bb5 - ab5 f5 d5 bb4 |"
        "c5 db5 d5 . . . f5 . | g5 ab5 bb5 ab5 g5 eb5 c5 eb5 | gb5 - f5 eb5 db5 - . . |"
        "d5 f5 ab5 f5 d5 bb4 ab4 f4 | b4 - d5 f5 ab5 - g5 . | g5 - eb5 c5 bb4 g4 . eb5 |"
        "f5 - - c5 a4 c5 eb5 . | d5 - bb4 . b4 - d5 . | c5 . eb5 . g5 f5 eb5 c5";

    // Head, head with organ, vibes solo, head out.
    chorus_band(0, false);
    s.Mel(vb, s.BarBeat(0), 0.5, head, 0.8);
    chorus_band(12, true);
    s.Mel(vb, s.BarBeat(12), 0.5, head, 0.85);
    chorus_band(24, true);
    s.Mel(vb, s.BarBeat(24), 0.5, solo, 0.8);
    chorus_band(36, true);
    s.Mel(vb, s.BarBeat(36), 0.5, head, 0.85);
    // The organ doubles the last head an octave down, like a horn section.
    s.Mel(og, s.BarBeat(36), 0.5, head, 0.35, -12, 0.6);
    return s;
}
