// The ten sound effects.
#include "effects.h"

#include <algorithm>

#include "dsp.h"

namespace {

// Being a double, it makes i / R a time in seconds instead of an integer division.
const double R = kEffectRate;

std::vector<double> blank(double seconds)
{
    // Rounds to the nearest sample, since a product such as 0.095 * R need not be exact in binary
    // and truncation could lose one.
    return std::vector<double>((size_t)std::llround(seconds * R), 0.0);
}

// Short fades at both ends and the peak set to -1.5 dBFS.
std::vector<float> finish(std::vector<double> s, double fadeInMs, double fadeOutMs)
{
    size_t n = s.size();
    // The + 1 avoids a zero fade length, and the limit n keeps both loops inside a buffer shorter
    // than its fade. The first and last samples become exactly 0, so the sound starts and ends
    // without a click.
    size_t fi = std::min(n, (size_t)(fadeInMs * 0.001 * R) + 1);
    size_t fo = std::min(n, (size_t)(fadeOutMs * 0.001 * R) + 1);
    for (size_t i = 0; i < fi; i++)
        s[i] *= std::sin(0.5 * kPi * i / fi);
    for (size_t i = 0; i < fo; i++)
        s[n - 1 - i] *= std::sin(0.5 * kPi * i / fo);
    // The tiny start value keeps the division below finite for a silent buffer. The peak is taken
    // after the fades, and because of this scaling the levels inside an effect matter only
    // relative to each other.
    double peak = 1e-12;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    double g = db_gain(-1.5) / peak;
    std::vector<float> out(n);
    for (size_t i = 0; i < n; i++)
        out[i] = (float)(s[i] * g);
    return out;
}

// Noise through a band-pass whose centre glides from f0 to f1.
std::vector<double> swept_noise(double seconds, double f0, double f1, double q, double peakAt,
                                uint64_t seed)
{
    std::vector<double> s = blank(seconds);
    Rng rng(seed);
    Svf bp, bp2;
    size_t n = s.size();
    for (size_t i = 0; i < n; i++) {
        double u = (double)i / n;
        // Equal times give equal pitch intervals: from 700 to 5200 Hz the halfway point is about
        // 1908 Hz, not 2950.
        double fc = f0 * std::pow(f1 / f0, u);
        // Each Tune needs a tangent, so the filters follow the glide only every fourth sample.
        // Sample 0 is included, which matters because an untuned Svf has zero coefficients.
        if ((i & 3) == 0) {
            bp.Tune(fc, q, R);
            bp2.Tune(fc * 1.5, q, R);
        }
        double x = rng.Bipolar();
        bp.Run(x);
        bp2.Run(x);
        // A quarter sine up to peakAt and a quarter cosine down from it, squared below so that
        // both ends start and stop smoothly. With 0.16 s and 0.55 the peak comes at 88 ms.
        double e = u < peakAt ? std::sin(0.5 * kPi * u / peakAt)
                              : std::cos(0.5 * kPi * (u - peakAt) / (1.0 - peakAt));
        s[i] = (bp.bp + 0.5 * bp2.bp) * e * e;
    }
    return s;
}

// Rotation: an upward whoosh.
std::vector<float> swish1()
{
    std::vector<double> s = swept_noise(0.16, 700.0, 5200.0, 2.2, 0.55, 11);
    return finish(s, 2.0, 6.0);
}

// Menu cursor: shorter, higher and falling.
std::vector<float> swish2()
{
    std::vector<double> s = swept_noise(0.095, 6000.0, 2200.0, 3.0, 0.3, 12);
    size_t n = s.size();
    double ph = 0.0;
    for (size_t i = 0; i < n; i++) {
        double t = i / R;
        s[i] += 0.15 * std::sin(kTwoPi * ph) * std::exp(-t / 0.02);
        // The tone falls from 2600 Hz to about 1840 Hz at 0.095 s. Phase is summed step by step,
        // because multiplying a changing frequency by t would give the wrong pitch.
        ph += (2600.0 - 8000.0 * t) / R;
    }
    return finish(s, 1.5, 6.0);
}

// A piece landing: a soft wooden knock with a low body.
std::vector<float> plop1()
{
    std::vector<double> s = blank(0.17);
    Rng rng(13);
    Svf knock;
    knock.Tune(1300.0, 2.0, R);
    double p1 = 0.0, p2 = 0.0;
    for (size_t i = 0; i < s.size(); i++) {
        double t = i / R;
        double body = std::sin(kTwoPi * p1) * std::exp(-t / 0.04);
        // The body drops quickly from 410 Hz to 150 Hz, which makes the thump; the second tone
        // stays at 82 Hz and rings longer.
        p1 += (150.0 + 260.0 * std::exp(-t / 0.012)) / R;
        double low = std::sin(kTwoPi * p2) * std::exp(-t / 0.055);
        p2 += 82.0 / R;
        knock.Run(rng.Bipolar());
        double k = knock.bp * std::exp(-t / 0.006);
        s[i] = 0.9 * body + 0.5 * low + 1.2 * k;
    }
    return finish(s, 1.0, 20.0);
}

// Lines breaking: a bright rising "wee", a voice-like glide through an
// "ee" vowel with a glittering top.
std::vector<float> wee1()
{
    const double len = 0.55;
    std::vector<double> s = blank(len);
    Osc saw, pulse;
    Svf f1, f2, f3;
    f1.Tune(330.0, 5.0, R);
    f2.Tune(2300.0, 7.0, R);
    f3.Tune(3100.0, 8.0, R);
    double sp = 0.0;
    for (size_t i = 0; i < s.size(); i++) {
        double t = i / R;
        double u = t / len;
        double glide = 1.0 - std::exp(-u * 3.2);
        // Dividing by the glide's final value makes the rise exactly 1.55 octaves at the end, from
        // 440 to about 1288 Hz. The vibrato on the next line reaches full depth halfway through.
        double hz = 440.0 * std::pow(2.0, 1.55 * glide / (1.0 - std::exp(-3.2)));
        hz *= 1.0 + 0.012 * std::min(1.0, u * 2.0) * std::sin(kTwoPi * 7.0 * t);
        double dt = hz / R;
        double x = saw.Saw(dt);
        // The pulse runs an octave above the saw. It needs the same step here as in Advance, since
        // the step tells poly_blep which samples lie next to an edge.
        double y = pulse.Pulse(dt * 2.0, 0.25);
        saw.Advance(dt);
        pulse.Advance(dt * 2.0);
        f1.Run(x);
        f2.Run(x);
        f3.Run(x);
        double voice = f1.bp * 0.9 + f2.bp * 1.3 + f3.bp * 0.8 + 0.55 * saw.Tri();
        double glitter = std::sin(kTwoPi * sp) * 0.25;
        sp += hz * 3.0 / R;
        // Rises over 30 ms, holds until 70 % of the length and then follows a quarter cosine down
        // to zero.
        double e = std::min(1.0, t / 0.03) * (u < 0.7 ? 1.0 : std::cos(0.5 * kPi * (u - 0.7) / 0.3));
        s[i] = (voice + 0.18 * y + glitter) * e;
    }
    return finish(s, 3.0, 10.0);
}

// A crisp tick.
std::vector<float> tick()
{
    std::vector<double> s = blank(0.03);
    Rng rng(14);
    OnePole hp;
    // High returns the input minus its low-passed part, so the noise click keeps mainly what lies
    // above 2500 Hz.
    hp.Tune(2500.0, R);
    for (size_t i = 0; i < s.size(); i++) {
        double t = i / R;
        double tone = std::sin(kTwoPi * 2900.0 * t) * 0.8 + std::sin(kTwoPi * 5300.0 * t) * 0.35;
        double click = hp.High(rng.Bipolar()) * std::exp(-t / 0.0012);
        s[i] = tone * std::exp(-t / 0.0045) + click * 0.8;
    }
    return finish(s, 1.0, 8.0);
}

// A ball bounce: a short rubbery tone with a falling pitch.
std::vector<double> bounce(double seconds, double f0, double f1, double tau, double second,
                          double hollow, uint64_t seed)
{
    std::vector<double> s = blank(seconds);
    Rng rng(seed);
    OnePole lp;
    lp.Tune(1800.0, R);
    double ph = 0.0;
    for (size_t i = 0; i < s.size(); i++) {
        double t = i / R;
        // The pitch starts at f0 and settles towards f1: 980 and 520 Hz give about 689 Hz after 18
        // ms.
        double hz = f1 + (f0 - f1) * std::exp(-t / 0.018);
        // hollow sets how strongly the octave above bends the phase, 0 leaving a plain sine;
        // second adds that octave directly as a tone of its own.
        double x = std::sin(kTwoPi * ph + hollow * std::sin(kTwoPi * ph * 2.0));
        x += second * std::sin(kTwoPi * ph * 2.0);
        ph += hz / R;
        double e = std::exp(-t / tau);
        double thud = lp.Low(rng.Bipolar()) * std::exp(-t / 0.004);
        s[i] = x * e + thud * 0.6;
    }
    return s;
}

std::vector<float> bounce1()
{
    return finish(bounce(0.09, 980.0, 520.0, 0.022, 0.25, 0.3, 15), 1.0, 12.0);
}

std::vector<float> bounce2()
{
    return finish(bounce(0.11, 640.0, 330.0, 0.03, 0.1, 0.9, 16), 1.0, 15.0);
}

// A spring: the pitch scoops up and wobbles as the ringing decays.
std::vector<float> toing()
{
    std::vector<double> s = blank(0.5);
    double ph = 0.0, ph2 = 0.0;
    for (size_t i = 0; i < s.size(); i++) {
        double t = i / R;
        // Starts at 72 % of the pitch, about 238 Hz, and climbs to 330 Hz. The 17 Hz wobble fades
        // more slowly than the scoop.
        double scoop = 0.72 + 0.28 * (1.0 - std::exp(-t / 0.025));
        double wobble = 1.0 + 0.09 * std::exp(-t / 0.16) * std::sin(kTwoPi * 17.0 * t);
        double hz = 330.0 * scoop * wobble;
        // The modulation depth falls from 1.9 towards 0.3, so the twang starts bright and mellows
        // as it rings.
        double index = 1.6 * std::exp(-t / 0.12) + 0.3;
        double x = std::sin(kTwoPi * ph + index * std::sin(kTwoPi * ph2));
        ph += hz / R;
        // A ratio slightly off 2 keeps the overtones from lining up, which gives a slow metallic
        // beating.
        ph2 += hz * 2.01 / R;
        double e = std::min(1.0, t / 0.004) * std::exp(-t / 0.14);
        s[i] = x * e;
    }
    return finish(s, 1.0, 30.0);
}

// A bell-like tone: two-operator FM with a bright attack.
void bell(std::vector<double>& s, double at, double hz, double level, double tau, double ratio,
          double index)
{
    // Mixes into s from this sample to the end of the buffer, so notes can overlap; a start past
    // the end adds nothing.
    size_t start = (size_t)(at * R);
    for (size_t i = start; i < s.size(); i++) {
        double t = (i - start) / R;
        // The modulation dies away in 0.4 of the time the loudness takes, so the strike is bright
        // and the tail close to a pure sine.
        double idx = index * std::exp(-t / (tau * 0.4));
        double x = std::sin(kTwoPi * hz * t + idx * std::sin(kTwoPi * hz * ratio * t));
        s[i] += level * x * std::min(1.0, t / 0.002) * std::exp(-t / tau);
    }
}

// A brassy note: detuned saws through a low-pass that opens at the attack.
void brass(std::vector<double>& s, double at, double hz, double level, double hold,
           double bright)
{
    size_t start = (size_t)(at * R);
    Osc o[3];
    // 0.4 % is about 7 cents to either side, enough for a slow beating. The different start phases
    // keep the three saws from jumping together on the first sample.
    const double det[3] = {1.0, 1.004, 0.996};
    o[1].phase = 0.33;
    o[2].phase = 0.71;
    Svf lp;
    Osc sq;
    for (size_t i = start; i < s.size(); i++) {
        double t = (i - start) / R;
        // Counted from the note's start, so the filter is tuned before its first Run wherever the
        // note begins. The cutoff falls from hz * (1.5 + bright) to hz * 1.5: for G4 with bright
        // 6, from about 2940 to 588 Hz.
        if (((i - start) & 7) == 0)
            lp.Tune(hz * (1.5 + bright * std::exp(-t / 0.09)), 0.9, R);
        double x = 0.0;
        for (int k = 0; k < 3; k++) {
            double dt = hz * det[k] / R;
            x += o[k].Saw(dt);
            o[k].Advance(dt);
        }
        double dq = hz / R;
        double q = sq.Pulse(dq, 0.3);
        sq.Advance(dq);
        lp.Run(x / 3.0 + 0.3 * q);
        double e = std::min(1.0, t / 0.008);
        if (t > hold)
            e *= std::exp(-(t - hold) / 0.06);
        else
            e *= 0.8 + 0.2 * std::exp(-t / 0.05);
        s[i] += level * lp.lp * e;
    }
}

// A rule change: a rising bell arpeggio with a brass call under it.
std::vector<float> newrule()
{
    std::vector<double> s = blank(1.05);
    const double notes[4] = {79, 84, 88, 91};  // G5 C6 E6 G6
    // The four notes start 75 ms apart, at 0, 75, 150 and 225 ms, and the last one rings longest.
    for (int k = 0; k < 4; k++)
        bell(s, 0.075 * k, midi_hz(notes[k]), 0.55, k == 3 ? 0.32 : 0.18, 3.5, 1.3);
    bell(s, 0.30, midi_hz(96), 0.2, 0.3, 2.0, 0.8);  // C7 sparkle
    // A short pickup note, then two notes together at 150 ms that hold longer.
    brass(s, 0.0, midi_hz(67), 0.35, 0.09, 6.0);       // G4
    brass(s, 0.15, midi_hz(72), 0.45, 0.32, 7.0);      // C5
    brass(s, 0.15, midi_hz(76), 0.25, 0.32, 7.0);      // E5
    return finish(s, 1.0, 60.0);
}

// The end of a game: "two bits", ti then do over sol then do, short and
// short.
std::vector<float> twobits()
{
    std::vector<double> s = blank(0.8);
    // Levels here may add up to more than 1, since finish scales the whole mix. Each brass pair
    // starts together with its own bell.
    brass(s, 0.0, midi_hz(71), 0.8, 0.13, 8.0);   // B4
    brass(s, 0.0, midi_hz(55), 0.3, 0.13, 5.0);   // G3 under it
    brass(s, 0.28, midi_hz(72), 0.8, 0.2, 8.0);   // C5
    brass(s, 0.28, midi_hz(60), 0.3, 0.2, 5.0);   // C4 under it
    bell(s, 0.0, midi_hz(83), 0.12, 0.12, 3.0, 0.8);
    bell(s, 0.28, midi_hz(84), 0.12, 0.2, 3.0, 0.8);
    return finish(s, 1.0, 60.0);
}

}  // namespace

const std::vector<Effect>& effects()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The functions are only named here, so building the list renders no sound.
    static const std::vector<Effect> list = {
        {"swish1.wav", swish1}, {"swish2.wav", swish2}, {"plop1.wav", plop1},
        {"wee1.wav", wee1},     {"tick.wav", tick},     {"bounce1.wav", bounce1},
        {"bounce2.wav", bounce2}, {"toing.wav", toing}, {"newrule.wav", newrule},
        {"twobits.wav", twobits},
    };
    return list;
}
