// Small signal-processing kit for the sound generator: a seeded random
// source, band-limited oscillators, filters and a stereo reverb.
#ifndef KLOB_MKAUDIO_DSP_H
#define KLOB_MKAUDIO_DSP_H

#include <cmath>
#include <cstdint>
#include <vector>

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// splitmix64: the same numbers on every run and every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return (double)(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Bipolar() { return 2.0 * Uniform() - 1.0; }
    int Below(int n) { return (int)(Uniform() * n); }

private:
    uint64_t state;
};

inline double midi_hz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

inline double db_gain(double db)
{
    return std::pow(10.0, db / 20.0);
}

// sin(2 pi x) from a table with linear interpolation, for any x.
inline double sin_cycle(double x)
{
    static const std::vector<double> table = [] {
        std::vector<double> t(4097);
        for (int i = 0; i <= 4096; i++)
            t[i] = std::sin(kTwoPi * i / 4096.0);
        return t;
    }();
    double f = (x - std::floor(x)) * 4096.0;
    int i = (int)f;
    if (i >= 4096)
        i = 4095;
    double frac = f - i;
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// Correction that removes the step discontinuity of a naive oscillator.
inline double poly_blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase accumulator with band-limited saw and pulse outputs.
struct Osc {
    double phase = 0.0;

    void Advance(double dt)
    {
        phase += dt;
        if (phase >= 1.0)
            phase -= std::floor(phase);
    }
    double Saw(double dt) const { return 2.0 * phase - 1.0 - poly_blep(phase, dt); }
    double Pulse(double dt, double duty) const
    {
        double v = phase < duty ? 1.0 : -1.0;
        v += poly_blep(phase, dt);
        double t = phase - duty;
        if (t < 0.0)
            t += 1.0;
        v -= poly_blep(t, dt);
        return v - (2.0 * duty - 1.0);
    }
    double Tri() const { return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; }
};

// Sine oscillator by rotating a phasor: no sin() per sample.
struct Phasor {
    double c = 1.0, s = 0.0, wc = 1.0, ws = 0.0;

    void Set(double hz, double rate, double phase = 0.0)
    {
        double w = kTwoPi * hz / rate;
        wc = std::cos(w);
        ws = std::sin(w);
        c = std::cos(phase);
        s = std::sin(phase);
    }
    double Next()
    {
        double out = s;
        double nc = c * wc - s * ws;
        double ns = c * ws + s * wc;
        c = nc;
        s = ns;
        return out;
    }
    // Keeps the magnitude at one over long runs.
    void Renorm()
    {
        double m = 1.0 / std::sqrt(c * c + s * s);
        c *= m;
        s *= m;
    }
};

// Trapezoidal state-variable filter (stable at any cutoff).
struct Svf {
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0;
    double lp = 0.0, bp = 0.0, hp = 0.0;

    void Tune(double hz, double q, double rate)
    {
        double limit = rate * 0.45;
        if (hz > limit)
            hz = limit;
        if (hz < 10.0)
            hz = 10.0;
        double g = std::tan(kPi * hz / rate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void Run(double x)
    {
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k * v1 - v2;
    }
};

struct OnePole {
    double a = 0.0, z = 0.0;
    void Tune(double hz, double rate) { a = std::exp(-kTwoPi * hz / rate); }
    double Low(double x) { return z = x + a * (z - x); }
    double High(double x) { return x - Low(x); }
};

// Soft saturation that keeps small signals linear (a rational tanh).
inline double soft_clip(double x)
{
    if (x > 3.0)
        return 1.0;
    if (x < -3.0)
        return -1.0;
    double x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

// 2^(semitones / 12) for the small bends of vibrato and glides.
inline double bend(double semitones)
{
    double y = semitones * (0.69314718055994531 / 12.0);
    return 1.0 + y * (1.0 + y * (0.5 + y * (1.0 / 6.0 + y * (1.0 / 24.0))));
}

// Freeverb-style stereo reverb. Run() processes one sample pair.
class Reverb {
public:
    Reverb(double rate, double size, double damp, double width);
    void Run(double in, double& outL, double& outR);

private:
    struct Comb {
        std::vector<double> buf;
        size_t pos = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> buf;
        size_t pos = 0;
    };
    Comb combL[8], combR[8];
    Allpass apL[4], apR[4];
    double feedback, damp1, damp2, wet1, wet2;
};

#endif
