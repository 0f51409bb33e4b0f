// One note of each instrument kind.
#include <algorithm>

#include "song.h"

namespace {

// Linear attack, exponential decay to the sustain level, exponential
// release after the gate closes.
class Adsr {
public:
    // Times arrive in seconds and become sample counts or per-sample factors here, so Next needs
    // no division or exp.
    Adsr(double a, double d, double s, double r, double gateSec, double rate)
        : sus(s), gate((long)(gateSec * rate))
    {
        // The floor of one sample keeps the step at 1 or less and avoids dividing by zero. An
        // attack of 0.002 s at 22050 Hz spans 44.1 samples, a step of about 0.023; an attack of 0
        // reaches full level on the first sample.
        ka = 1.0 / std::max(1.0, a * rate);
        kd = std::exp(-1.0 / std::max(1.0, d * rate));
        kr = std::exp(-1.0 / std::max(1.0, r * rate));
        tail = (long)(r * rate * 5.5);  // -48 dB
    }
    // Level and stage carry over between calls, so this has to be called once per sample with i
    // rising from 0; i itself only decides when the gate closes.
    double Next(long i)
    {
        // Tested before the stages, so the release starts from whatever level was reached, even in
        // mid-attack, and the level does not jump. A gate shorter than one sample gives silence,
        // since the level is still 0.
        if (i >= gate)
            stage = 3;
        if (stage == 0) {
            v += ka;
            if (v >= 1.0) {
                v = 1.0;
                stage = 1;
            }
        } else if (stage == 1) {
            // There is no separate sustain stage: the distance to the sustain level keeps
            // shrinking until the gate closes.
            v = sus + (v - sus) * kd;
        } else {
            v *= kr;
        }
        return v;
    }
    long Length() const { return gate + tail; }

private:
    double sus;
    long gate;
    double ka, kd, kr;
    long tail;
    double v = 0.0;
    int stage = 0;
};

// The damper of a struck or plucked voice: the note rings while the key is
// held (at most `limit` seconds), then dies away over the release.
class Damper {
public:
    // The buffer runs for seven release time constants past the hold, where the level is about
    // 0.0009, or -61 dB. Capping the hold keeps a very long key press from rendering samples after
    // the voice has already died away.
    Damper(double gate, double limit, double release, double rate)
    {
        double hold = std::min(gate, limit);
        releaseAt = (long)(hold * rate);
        length = (long)((hold + release * 7.0) * rate);
        rel = std::exp(-1.0 / (release * rate));
    }
    // The level stays at 1 until the release point and then shrinks on each call, so it too needs
    // exactly one call per sample.
    double Next(long i)
    {
        if (i >= releaseAt)
            v *= rel;
        return v;
    }
    long Length() const { return length; }

private:
    long releaseAt, length;
    double rel;
    double v = 1.0;
};

// Ramps the last 64 samples down to an exact zero, so a note cut off before full silence does not
// click. Notes shorter than that are ramped over their whole length. Only the size of l is read,
// so r must be just as long.
void fade_tail(std::vector<float>& l, std::vector<float>& r)
{
    size_t n = l.size();
    size_t f = std::min<size_t>(64, n);
    for (size_t i = 0; i < f; i++) {
        double g = (double)i / f;
        l[n - 1 - i] *= (float)g;
        r[n - 1 - i] *= (float)g;
    }
}

// Saturation that keeps a full-scale input at full scale.
double overdrive(double x, double drive)
{
    return soft_clip(x * (1.0 + drive)) / soft_clip(1.0 + drive);
}

// Returns a multiplier for the note's frequency, exactly 1 when neither vibrato nor glide applies.
// Voices call it per sample and scale their phase step with it, so pitch moves without a jump in
// phase.
double vib_factor(const Instrument& in, double t)
{
    double f = 1.0;
    if (in.vibrato > 0.0 && t > in.vibDelay) {
        // Vibrato depth grows over a quarter second once the delay has passed: with a delay of 0.3
        // s it is at half depth at 0.425 s.
        double ramp = std::min(1.0, (t - in.vibDelay) / 0.25);
        f *= bend(in.vibrato * ramp * sin_cycle(in.vibRate * t));
    }
    // The glide offset is full at the start and fades with a 25 ms time constant. By 0.25 s it is
    // down to e^-10, under 0.00005 of its size, so stopping there makes no audible step.
    if (in.glide != 0.0 && t < 0.25)
        f *= bend(-in.glide * std::exp(-t / 0.025));
    return f;
}

// Mono voice: it sizes and fills l alone, and render_voice copies the result to the right channel.
void pulse_voice(const Instrument& in, double hz, double gate, double rate, std::vector<float>& l)
{
    Adsr env(in.attack, in.decay, in.sustain, in.release, gate, rate);
    long n = env.Length();
    l.assign(n, 0.0f);
    Osc o;
    for (long i = 0; i < n; i++) {
        double t = i / rate;
        // The phase step is in cycles per sample, for example 440 / 22050 = 0.02. The oscillator
        // is read before it advances, so the first sample uses the starting phase.
        double dt = hz * vib_factor(in, t) / rate;
        l[i] = (float)(o.Pulse(dt, in.duty) * env.Next(i) * 0.5);
        o.Advance(dt);
    }
}

void tri_voice(const Instrument& in, double hz, double gate, double rate, std::vector<float>& l)
{
    Adsr env(in.attack, in.decay, in.sustain, in.release, gate, rate);
    long n = env.Length();
    l.assign(n, 0.0f);
    Osc o;
    o.phase = 0.25;  // starts at zero level
    OnePole smooth;
    smooth.Tune(6000.0, rate);
    for (long i = 0; i < n; i++) {
        double t = i / rate;
        double dt = hz * vib_factor(in, t) / rate;
        double v = o.Tri();
        // Rounds the triangle to a staircase, as old sound chips did. With 16 steps the grid is
        // 1/8, so 0.3 becomes floor(2.4 + 0.5) / 8 = 0.25. The low-pass that follows takes the
        // edge off the stairs.
        if (in.steps > 0)
            v = std::floor(v * in.steps * 0.5 + 0.5) / (in.steps * 0.5);
        l[i] = (float)(smooth.Low(v) * env.Next(i) * 0.7);
        o.Advance(dt);
    }
}

// Sums a stack of detuned saws into a stereo pair, adds the sub-oscillator, runs each side through
// its own filter and then through saturation and the envelope. The envelope comes last, so the
// amount of saturation does not change as the note fades.
void saw_voice(const Instrument& in, double hz, double gate, double bright, double lfoHz,
               double rate, Rng& rng, std::vector<float>& l, std::vector<float>& r)
{
    Adsr env(in.attack, in.decay, in.sustain, in.release, gate, rate);
    long n = env.Length();
    l.assign(n, 0.0f);
    r.assign(n, 0.0f);
    int voices = std::max(1, in.unison);
    std::vector<Osc> osc(voices);
    std::vector<double> ratio(voices), panL(voices), panR(voices);
    for (int v = 0; v < voices; v++) {
        // Positions run evenly from -1 to 1 and set both tuning and panning. A single voice sits
        // at 0, which also avoids dividing by zero. With seven voices and a detune of 28, the
        // outermost two are 14 cents below and above the note.
        double pos = voices == 1 ? 0.0 : (double)v / (voices - 1) * 2.0 - 1.0;
        ratio[v] = std::pow(2.0, pos * in.detune * 0.5 / 1200.0);
        // Random starting phases keep stacked saws from lining up in one loud spike at the start.
        // A lone voice starts at 0 and draws nothing from the generator.
        osc[v].phase = voices == 1 ? 0.0 : rng.Uniform();
        double p = pos * in.spread;
        // Equal-power panning: the squares of the two gains add up to 1. The spread must not
        // exceed 1, or a square root would get a negative argument.
        panL[v] = std::sqrt(0.5 * (1.0 - p));
        panR[v] = std::sqrt(0.5 * (1.0 + p));
    }
    // Voices with unrelated phases add up in power, so dividing by the root of their number keeps
    // the loudness about level as the stack grows.
    double norm = 1.0 / std::sqrt((double)voices);
    Osc subOsc;
    Svf fl, fr;
    // Key tracking is measured from middle C: at 1 the cutoff moves up an octave with each octave
    // of the note, at 0 it stays put.
    double base = in.cutoff * bright * std::pow(hz / 261.6, in.keyTrack);
    double lfoPhase = 0.0;
    // The caller's rate wins when it is positive; otherwise the instrument's own drift drives the
    // wobble.
    if (lfoHz <= 0.0)
        lfoHz = in.drift;
    for (long i = 0; i < n; i++) {
        double t = i / rate;
        double vf = vib_factor(in, t);
        // Retuning every eighth sample saves most of the exp and pow work. Sample 0 is included,
        // so both filters are tuned before their first run.
        if ((i & 7) == 0) {
            double oct = in.filterEnv * std::exp(-t / in.filterDecay);
            // The raised cosine runs from 0 to 1, so the wobble starts at no offset and only opens
            // the filter, by at most in.wobble octaves.
            if (in.wobble > 0.0 && lfoHz > 0.0)
                oct += in.wobble * (0.5 - 0.5 * std::cos(kTwoPi * lfoPhase));
            double fc = base * std::pow(2.0, oct);
            fl.Tune(fc, in.reso, rate);
            fr.Tune(fc, in.reso, rate);
        }
        lfoPhase += lfoHz / rate;
        double a = 0.0, b = 0.0;
        for (int v = 0; v < voices; v++) {
            double dt = hz * ratio[v] * vf / rate;
            double s = osc[v].Saw(dt);
            osc[v].Advance(dt);
            a += s * panL[v];
            b += s * panR[v];
        }
        a *= norm;
        b *= norm;
        // A square wave an octave down goes equally to both sides. It joins ahead of the filters,
        // so the cutoff shapes it along with the saws.
        if (in.sub > 0.0) {
            double dt = hz * 0.5 * vf / rate;
            double s = subOsc.Pulse(dt, 0.5) * in.sub;
            subOsc.Advance(dt);
            a += s * 0.7071;
            b += s * 0.7071;
        }
        fl.Run(a);
        fr.Run(b);
        double e = env.Next(i);
        double x = fl.lp, y = fr.lp;
        if (in.drive > 0.0) {
            // A drive of 4 gives d = 5: the signal enters the clipper five times as loud, then is
            // divided by five and raised by half.
            double d = 1.0 + in.drive;
            x = soft_clip(x * d) / d * 1.5;
            y = soft_clip(y * d) / d * 1.5;
        }
        l[i] = (float)(x * e * 0.5);
        r[i] = (float)(y * e * 0.5);
    }
}

// A sine modulator shifts the phase of a sine carrier, and the depth of that shift sets the
// brightness. The depth has its own decay besides the loudness envelope, so a note can start
// bright and turn mellow while still sounding.
void fm_voice(const Instrument& in, double hz, double vel, double gate, double bright, double rate,
              std::vector<float>& l, std::vector<float>& r)
{
    Adsr env(in.attack, in.decay, in.sustain, in.release, gate, rate);
    long n = env.Length();
    l.assign(n, 0.0f);
    r.assign(n, 0.0f);
    double pc = 0.0, pm = 0.0;
    double kdec = std::exp(-1.0 / (in.fmDecay * rate));
    double dec = 1.0;
    // Harder notes are brighter: the velocity factor runs from 0.6 at zero to 1.1 at full.
    double index = in.fmIndex * bright * (0.6 + 0.5 * vel);
    for (long i = 0; i < n; i++) {
        double t = i / rate;
        double f = hz * vib_factor(in, t);
        // The depth falls from its full value towards the fmSustain share of it, and stays there.
        double idx = index * (in.fmSustain + (1.0 - in.fmSustain) * dec);
        dec *= kdec;
        double m = sin_cycle(pm);
        // The index is in radians while sin_cycle counts in whole cycles, hence the division.
        double c = sin_cycle(pc + idx * m / kTwoPi);
        pc += f / rate;
        pm += f * in.fmRatio / rate;
        if (pc > 1.0)
            pc -= 1.0;
        // The modulator may advance by more than a cycle per sample at a high ratio, so all whole
        // cycles are dropped, not just one.
        if (pm > 1.0)
            pm -= std::floor(pm);
        double e = env.Next(i);
        double a = c * e * 0.5, b = a;
        if (in.tremolo > 0.0) {
            // The two sides swing in opposite directions, so the tremolo is heard as movement
            // across the stereo field while their sum stays constant.
            double trem = std::sin(kTwoPi * 4.5 * t);
            a *= 1.0 + in.tremolo * trem;
            b *= 1.0 - in.tremolo * trem;
        }
        l[i] = (float)a;
        r[i] = (float)b;
    }
}

// Adds up to 14 decaying partials, each a pair of slightly detuned sines, plus a short burst of
// hammer noise. The partials die away on their own, and the damper cuts them short once the key is
// let go.
void piano_voice(const Instrument& in, double hz, double vel, double gate, double bright,
                 double rate, Rng& rng, std::vector<float>& l)
{
    const int maxPartials = 14;
    // Low strings ring longer: an octave down lasts about 1.37 times as long.
    double ring = in.decay * std::pow(261.6 / hz, 0.45);
    Damper damper(gate, ring * 5.0, in.release, rate);
    long n = damper.Length();
    l.assign(n, 0.0f);
    // String stiffness pushes upper partials sharp, more so on high notes. The cap takes hold from
    // about 872 Hz.
    double inharm = std::min(0.0004, 0.00012 * hz / 261.6);
    Phasor ph[maxPartials][2];
    double amp[maxPartials], k[maxPartials], a[maxPartials];
    int parts = 0;
    for (int p = 1; p <= maxPartials; p++) {
        double f = hz * p * std::sqrt(1.0 + inharm * p * p);
        // Partials rise in frequency, so the first one too close to half the sample rate ends the
        // list. A note at 1046.5 Hz and a 22050 Hz rate keeps nine of them. From here on, only the
        // first parts entries of the arrays are valid.
        if (f > rate * 0.45)
            break;
        // Models a hammer striking 1/7.3 of the way along the string: partials with a node near
        // that point are weak. The seventh gets about 0.13, the first 0.42.
        double hammer = std::fabs(std::sin(kPi * p / 7.3));
        // Loud, bright notes roll off more slowly. The tenth partial is weighted 0.056 at zero
        // velocity and 0.16 when velocity and brightness are both 1.
        double tilt = std::pow((double)p, -(1.25 - 0.45 * vel * bright));
        amp[parts] = hammer * tilt;
        double tau = ring / (1.0 + 0.35 * (p - 1));
        k[parts] = std::exp(-1.0 / (tau * rate));
        a[parts] = 1.0;
        // The pair lies 0.08% apart and beats slowly, about once in three seconds at 440 Hz, like
        // two strings of one key.
        ph[parts][0].Set(f * 1.0004, rate, rng.Uniform() * kTwoPi);
        ph[parts][1].Set(f * 0.9996, rate, rng.Uniform() * kTwoPi);
        parts++;
    }
    double attack = 1.0 / (0.0015 * rate);
    double atk = 0.0;
    OnePole hammerLp;
    hammerLp.Tune(2500.0, rate);
    long hammerN = (long)(0.006 * rate);
    for (long i = 0; i < n; i++) {
        double s = 0.0;
        for (int p = 0; p < parts; p++) {
            s += amp[p] * a[p] * (ph[p][0].Next() + ph[p][1].Next());
            a[p] *= k[p];
        }
        if ((i & 1023) == 0)
            for (int p = 0; p < parts; p++) {
                ph[p][0].Renorm();
                ph[p][1].Renorm();
            }
        // The noise lasts 6 ms and fades linearly to nothing, so it marks the strike without a
        // click of its own.
        if (i < hammerN)
            s += hammerLp.Low(rng.Bipolar()) * 0.6 * (1.0 - (double)i / hammerN);
        // Random phases mean the partials can add up to a nonzero first sample; the 1.5 ms ramp
        // hides that jump.
        atk = std::min(1.0, atk + attack);
        l[i] = (float)(s * damper.Next(i) * atk * 0.22);
    }
}

// Plucked string made from a feedback delay line: a noise burst one period long circulates, and
// each trip round averages neighbouring samples, so high harmonics die first and the tone mellows
// as it rings.
void pluck_voice(const Instrument& in, double hz, double vel, double gate, double bright,
                 double rate, Rng& rng, std::vector<float>& l)
{
    // The two-sample average in the loop delays by half a sample, which is taken off here to keep
    // the pitch true. At 220 Hz and a 22050 Hz rate the delay is 99.73 samples.
    double period = rate / hz - 0.5;
    if (period < 2.0)
        period = 2.0;
    size_t len = (size_t)period + 4;
    std::vector<double> line(len * 4, 0.0);
    size_t size = line.size();
    double ring = in.decay;
    Damper damper(gate, ring * 6.0, in.release, rate);
    long n = damper.Length();
    l.assign(n, 0.0f);
    // Excitation: a burst of low-passed noise one period long.
    OnePole ex;
    ex.Tune(std::min(rate * 0.45, 1200.0 + 7000.0 * bright * vel * in.tone), rate);
    size_t w = 0;
    // Loss per trip, chosen so that the ring * hz trips made in ring seconds multiply to 0.001, or
    // -60 dB.
    double loss = std::pow(0.001, 1.0 / (ring * hz));
    double prev = 0.0;
    for (long i = 0; i < n; i++) {
        double x = 0.0;
        if (i < (long)period)
            x = ex.Low(rng.Bipolar());
        // The period is rarely a whole number, so the delayed value is interpolated between two
        // cells. The period is at least 2, so both cells were written before this sample, or are
        // still zero early in the note.
        double readPos = (double)w - period;
        while (readPos < 0.0)
            readPos += size;
        size_t i0 = (size_t)readPos;
        double frac = readPos - i0;
        double d = line[i0 % size] * (1.0 - frac) + line[(i0 + 1) % size] * frac;
        double y = x + loss * 0.5 * (d + prev);
        prev = d;
        line[w] = y;
        if (++w == size)
            w = 0;
        double atk = std::min(1.0, i / (0.0007 * rate));
        l[i] = (float)(y * damper.Next(i) * atk * 0.6);
    }
}

// Seven sines at fixed ratios of the note are summed under one envelope. A single 5.8 Hz
// oscillator moves the pitch by 0.25% and the two sides' loudness in opposite directions, much
// like a rotating speaker.
void organ_voice(const Instrument& in, double hz, double gate, double rate, std::vector<float>& l,
                 std::vector<float>& r)
{
    static const double ratios[7] = {0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0};
    static const double levels[7] = {0.3, 1.0, 0.6, 0.35, 0.25, 0.12, 0.08};
    Adsr env(in.attack, in.decay, in.sustain, in.release, gate, rate);
    long n = env.Length();
    l.assign(n, 0.0f);
    r.assign(n, 0.0f);
    double ph[7] = {0};
    double perc = 1.0;
    double kp = std::exp(-1.0 / (0.18 * rate));
    for (long i = 0; i < n; i++) {
        double t = i / rate;
        double lfo = sin_cycle(5.8 * t);
        double f = hz * (1.0 + 0.0025 * lfo);
        double s = 0.0;
        for (int k = 0; k < 7; k++) {
            double fk = f * ratios[k];
            if (fk > rate * 0.45)
                continue;
            // The third harmonic gets a percussive start: with a tone of 1 it begins at three
            // times its level and settles back with a time constant of 0.18 s.
            double lv = levels[k] * (k == 3 ? 1.0 + 2.0 * perc * in.tone : 1.0);
            s += lv * sin_cycle(ph[k]);
            ph[k] += fk / rate;
            if (ph[k] > 1.0)
                ph[k] -= 1.0;
        }
        perc *= kp;
        // The seven levels sum to 2.7, so this factor keeps the peak near 0.43 before percussion
        // and stereo movement.
        double e = env.Next(i) * 0.16;
        l[i] = (float)(s * e * (1.0 + 0.25 * lfo));
        r[i] = (float)(s * e * (1.0 - 0.25 * lfo));
    }
}

// Struck bar or bell built from three or four sines, each with its own decay, plus a 3 ms noise
// tick for the mallet.
void modal_voice(const Instrument& in, double hz, double vel, double gate, double bright,
                 double rate, Rng& rng, std::vector<float>& l, std::vector<float>& r)
{
    struct Mode {
        double ratio, amp, decay;
    };
    // Each row holds a frequency ratio to the note, a level and a share of the ring time; upper
    // modes are quieter and die sooner.
    static const Mode marimba[] = {{1.0, 1.0, 1.0}, {3.93, 0.35, 0.3}, {9.2, 0.12, 0.12}};
    static const Mode vibes[] = {{1.0, 1.0, 1.0}, {4.0, 0.3, 0.35}, {10.0, 0.1, 0.12}};
    static const Mode xylo[] = {{1.0, 1.0, 1.0}, {3.0, 0.45, 0.5}, {6.2, 0.2, 0.2}};
    static const Mode glass[] = {
        {1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {4.0, 0.18, 0.35}, {5.43, 0.08, 0.2}};
    static const Mode celesta[] = {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.6}, {3.0, 0.12, 0.4},
                                   {4.16, 0.08, 0.25}};
    const Mode* m = marimba;
    int count = 3;
    switch (in.modes) {
    case Modes::Marimba: m = marimba; count = 3; break;
    case Modes::Vibes: m = vibes; count = 3; break;
    case Modes::Xylo: m = xylo; count = 3; break;
    case Modes::Glass: m = glass; count = 4; break;
    case Modes::Celesta: m = celesta; count = 4; break;
    }
    double ring = in.decay * std::pow(261.6 / hz, 0.3);
    Damper damper(gate, ring * 6.0, in.release, rate);
    long n = damper.Length();
    l.assign(n, 0.0f);
    r.assign(n, 0.0f);
    Phasor ph[4];
    double amp[4], k[4];
    int parts = 0;
    for (int i = 0; i < count; i++) {
        double f = hz * m[i].ratio;
        if (f > rate * 0.45)
            break;
        ph[parts].Set(f, rate, 0.0);
        // Velocity and brightness scale the upper modes alone, so a hard strike changes the colour
        // while the fundamental stays put. render_voice sets the overall level.
        amp[parts] = m[i].amp * (i == 0 ? 1.0 : bright * (0.5 + 0.7 * vel));
        k[parts] = std::exp(-1.0 / (ring * m[i].decay * rate));
        parts++;
    }
    long strikeN = (long)(0.003 * rate);
    OnePole lp;
    lp.Tune(3000.0, rate);
    for (long i = 0; i < n; i++) {
        double s = 0.0;
        for (int p = 0; p < parts; p++) {
            s += amp[p] * ph[p].Next();
            // The amplitude doubles as the running envelope, so the starting level is gone once
            // the loop begins.
            amp[p] *= k[p];
        }
        if ((i & 1023) == 0)
            for (int p = 0; p < parts; p++)
                ph[p].Renorm();
        if (i < strikeN)
            s += lp.Low(rng.Bipolar()) * 0.3 * bright;
        double atk = std::min(1.0, i / (0.001 * rate));
        double e = s * damper.Next(i) * atk * 0.45;
        double a = e, b = e;
        if (in.tremolo > 0.0) {
            double tr = std::sin(kTwoPi * 5.0 * i / rate);
            a *= 1.0 + in.tremolo * tr;
            b *= 1.0 - in.tremolo * tr;
        }
        l[i] = (float)a;
        r[i] = (float)b;
    }
}

void sub_voice(const Instrument& in, double hz, double gate, double rate, std::vector<float>& l)
{
    Adsr env(in.attack, in.decay, in.sustain, in.release, gate, rate);
    long n = env.Length();
    l.assign(n, 0.0f);
    double ph = 0.0;
    for (long i = 0; i < n; i++) {
        double t = i / rate;
        double f = hz * vib_factor(in, t);
        double s = sin_cycle(ph);
        ph += f / rate;
        if (ph > 1.0)
            ph -= 1.0;
        // Saturation comes before the envelope, so the added harmonics keep their proportion as
        // the note fades.
        if (in.drive > 0.0)
            s = overdrive(s, in.drive);
        l[i] = (float)(s * env.Next(i) * 0.7);
    }
}

// Six detuned square waves, the classic metallic cymbal source.
struct Metal {
    Osc o[6];
    double f[6];
    // One scale shifts all six frequencies together, which keeps their uneven ratios and so the
    // metallic character.
    Metal(double scale)
    {
        static const double base[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        for (int i = 0; i < 6; i++)
            f[i] = base[i] * scale;
    }
    double Next(double rate)
    {
        double s = 0.0;
        for (int i = 0; i < 6; i++) {
            // Plain squares: the aliasing only adds to the noise.
            s += o[i].phase < 0.5 ? 1.0 : -1.0;
            o[i].Advance(f[i] / rate);
        }
        return s / 6.0;
    }
};

// Drums ignore the gate: the kind and its decay alone fix the length. The first switch sets that
// length, the second renders into the zeroed buffer, and a kind without a case there stays silent.
void drum_voice(const Instrument& in, double hz, double bright, double rate, Rng& rng,
                std::vector<float>& l)
{
    // Seven time constants end near -61 dB. Kinds with an opening phase, such as the clap's 30 ms,
    // add it on top; cymbals stop at 4.5 and rely on a closing window.
    double len = in.decay * 7.0;
    switch (in.kind) {
    case Kind::Clap:
    case Kind::Brush: len = 0.03 + in.decay * 7.0; break;
    case Kind::Ride:
    case Kind::Crash: len = in.decay * 4.5; break;
    case Kind::Shaker: len = 0.012 + in.decay * 7.0; break;
    case Kind::Rim: len = 0.05; break;
    case Kind::ChipKick: len = in.decay * 6.0; break;
    default: break;
    }
    long n = (long)(len * rate);
    l.assign(n, 0.0f);
    double tone = in.tone * bright;
    switch (in.kind) {
    case Kind::Kick: {
        double ph = 0.0;
        OnePole click;
        click.Tune(3000.0, rate);
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            // The pitch drops from 226 Hz to 46 Hz, both times in.tone, first very fast and then
            // more slowly. The note's own pitch and the brightness play no part.
            double f = in.tone * (46.0 + 120.0 * std::exp(-t / 0.03) + 60.0 * std::exp(-t / 0.006));
            double s = sin_cycle(ph) * std::exp(-t / in.decay);
            ph += f / rate;
            if (t < 0.004)
                s += click.High(rng.Bipolar()) * 0.5 * (1.0 - t / 0.004) * std::min(1.0, t / 0.0003);
            if (in.drive > 0.0)
                s = overdrive(s, in.drive);
            l[i] = (float)(s * 0.9);
        }
        break;
    }
    case Kind::Snare: {
        Svf bp;
        bp.Tune(2800.0 * tone, 0.7, rate);
        OnePole hp;
        hp.Tune(600.0, rate);
        double p1 = 0.0, p2 = 0.0;
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            double body = (sin_cycle(p1) + 0.6 * sin_cycle(p2)) *
                          std::exp(-t / 0.045);
            p1 += 185.0 * in.tone * (1.0 + 0.3 * std::exp(-t / 0.01)) / rate;
            p2 += 330.0 * in.tone / rate;
            bp.Run(rng.Bipolar());
            // The band-passed and high-passed noise use separate random draws. This noise follows
            // the instrument's decay, while the drum body always fades with 45 ms.
            double noise = (bp.bp * 1.2 + hp.High(rng.Bipolar()) * 0.35) * std::exp(-t / in.decay);
            double atk = std::min(1.0, t / 0.0008);
            l[i] = (float)((0.45 * body + 0.75 * noise) * atk);
        }
        break;
    }
    case Kind::Clap: {
        Svf bp;
        bp.Tune(1150.0 * tone, 1.4, rate);
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            double e;
            if (t < 0.03) {
                // The time wraps every 10 ms, restarting the burst at 0, 10 and 20 ms like several
                // hands slightly apart; the real decay starts at 30 ms.
                double u = std::fmod(t, 0.01);
                e = std::exp(-u / 0.0035) * std::min(1.0, u / 0.0005);
            } else {
                e = std::exp(-(t - 0.03) / in.decay);
            }
            bp.Run(rng.Bipolar());
            l[i] = (float)(bp.bp * e * 1.6);
        }
        break;
    }
    case Kind::HatClosed:
    case Kind::HatOpen:
    case Kind::Ride:
    case Kind::Crash: {
        bool ride = in.kind == Kind::Ride;
        bool crash = in.kind == Kind::Crash;
        Metal metal(ride ? 1.9 * in.tone : crash ? 2.3 * in.tone : 3.0 * in.tone);
        Svf hp;
        double cut = ride ? 3500.0 : crash ? 2800.0 : 6500.0;
        hp.Tune(cut * bright, 0.8, rate);
        double ph = 0.0;
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            double s = metal.Next(rate) * (ride ? 0.9 : 0.7) + rng.Bipolar() * (crash ? 0.8 : 0.45);
            hp.Run(s);
            // A squared ramp to zero over the whole note. Without it a ride or crash would end at
            // around 1% of its level.
            double w = 1.0 - (double)i / n;
            double e = std::exp(-t / in.decay) * std::min(1.0, t / (crash ? 0.002 : 0.0005)) * w * w;
            double out = hp.hp * e;
            if (ride) {
                // The ride's bell tone bypasses the filter and the window and has its own 0.35 s
                // decay.
                out += sin_cycle(ph) * 0.12 * std::exp(-t / 0.35);
                ph += 1480.0 * in.tone / rate;
            }
            l[i] = (float)(out * 0.8);
        }
        break;
    }
    case Kind::Shaker: {
        Svf bp;
        bp.Tune(6500.0 * tone, 1.0, rate);
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            // The level swells for 12 ms before decaying, so the peak comes slightly after the
            // note's start.
            double e = t < 0.012 ? t / 0.012 : std::exp(-(t - 0.012) / in.decay);
            bp.Run(rng.Bipolar());
            l[i] = (float)(bp.bp * e * 1.1);
        }
        break;
    }
    case Kind::Tom: {
        double ph = 0.0;
        double f0 = hz * in.tone;
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            // Unlike the kick, the tom follows the note's pitch, starting half as high again and
            // sinking to it with a 20 ms time constant.
            double f = f0 * (1.0 + 0.5 * std::exp(-t / 0.02));
            double s = sin_cycle(ph) * std::exp(-t / in.decay);
            ph += f / rate;
            s += rng.Bipolar() * 0.15 * std::exp(-t / 0.01);
            l[i] = (float)(s * 0.8 * std::min(1.0, t / 0.0005));
        }
        break;
    }
    case Kind::Rim: {
        double p1 = 0.0, p2 = 0.0;
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            double s = sin_cycle(p1) * 0.7 + sin_cycle(p2) * 0.5;
            p1 += 1750.0 * in.tone / rate;
            p2 += 450.0 * in.tone / rate;
            s = s * std::exp(-t / 0.009) + rng.Bipolar() * 0.3 * std::exp(-t / 0.002);
            l[i] = (float)(s * std::min(1.0, t / 0.0003) * 0.8);
        }
        break;
    }
    case Kind::Brush: {
        Svf lp;
        lp.Tune(4500.0 * tone, 0.6, rate);
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            double e = t < 0.03 ? t / 0.03 : std::exp(-(t - 0.03) / in.decay);
            lp.Run(rng.Bipolar());
            l[i] = (float)((lp.lp - 0.3 * lp.bp) * e * 0.9);
        }
        break;
    }
    case Kind::ChipKick: {
        Osc o;
        o.phase = 0.25;
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            double f = 45.0 + 220.0 * std::exp(-t / 0.025);
            double v = o.Tri();
            v = std::floor(v * 8.0 + 0.5) / 8.0;
            o.Advance(f / rate);
            l[i] = (float)(v * std::exp(-t / in.decay) * std::min(1.0, t / 0.0005));
        }
        break;
    }
    case Kind::ChipNoise: {
        // 15-bit shift register clocked at the note's pitch times 16.
        unsigned reg = 1;
        double clock = 0.0, step = hz * 16.0 / rate;
        double v = 1.0;
        OnePole smooth;
        smooth.Tune(9000.0, rate);
        for (long i = 0; i < n; i++) {
            double t = i / rate;
            clock += step;
            // A loop, as high notes clock the register more than once per sample: 2000 Hz gives a
            // step of 1.45 at 22050 Hz.
            while (clock >= 1.0) {
                clock -= 1.0;
                // Feedback from bits 0 and 1 gives a long, hissing sequence; with steps set, bit 6
                // replaces bit 1 and the much shorter cycle sounds pitched. The register starts at
                // 1 because an all-zero state would never change.
                unsigned bit = ((reg >> 0) ^ (reg >> (in.steps ? 6 : 1))) & 1u;
                reg = (reg >> 1) | (bit << 14);
                v = (reg & 1u) ? 1.0 : -1.0;
            }
            double e = std::exp(-t / in.decay) * std::min(1.0, t / 0.0005);
            // Rounds the envelope to 16 levels, as a 4-bit volume control would: 0.5 becomes 8/15.
            e = std::floor(e * 15.0 + 0.5) / 15.0;
            l[i] = (float)(smooth.Low(v) * e * 0.6);
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

// Picks the voice for the instrument's kind and leaves both channels filled to equal length. Each
// voice replaces the buffers' contents, so a caller can reuse them. The noisy voices advance the
// shared generator, so the order of notes affects their exact sound.
void render_voice(const Instrument& in, double hz, double vel, double gate, double bright,
                  double lfoHz, double rate, Rng& rng, std::vector<float>& l,
                  std::vector<float>& r)
{
    bool stereo = false;
    switch (in.kind) {
    case Kind::Pulse: pulse_voice(in, hz, gate, rate, l); break;
    case Kind::Tri: tri_voice(in, hz, gate, rate, l); break;
    case Kind::Saw:
        saw_voice(in, hz, gate, bright, lfoHz, rate, rng, l, r);
        stereo = true;
        break;
    case Kind::Fm:
        fm_voice(in, hz, vel, gate, bright, rate, l, r);
        stereo = true;
        break;
    case Kind::Piano: piano_voice(in, hz, vel, gate, bright, rate, rng, l); break;
    case Kind::Pluck: pluck_voice(in, hz, vel, gate, bright, rate, rng, l); break;
    case Kind::Organ:
        organ_voice(in, hz, gate, rate, l, r);
        stereo = true;
        break;
    case Kind::Modal:
        modal_voice(in, hz, vel, gate, bright, rate, rng, l, r);
        stereo = true;
        break;
    case Kind::Sub: sub_voice(in, hz, gate, rate, l); break;
    // Every kind not named above is treated as a drum.
    default: drum_voice(in, hz, bright, rate, rng, l); break;
    }
    if (!stereo)
        r = l;
    // Velocity sets the level; a cubic-ish curve keeps soft notes soft.
    float g = (float)(vel * (0.35 + 0.65 * vel));
    // Velocity 1 leaves the level unchanged, while 0.5 gives 0.5 * 0.675, about 0.34.
    for (size_t i = 0; i < l.size(); i++) {
        l[i] *= g;
        r[i] *= g;
    }
    if (!l.empty())
        fade_tail(l, r);
}
