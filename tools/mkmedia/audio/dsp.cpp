/*
 * Implements a stereo reverb in Freeverb's layout, where eight parallel comb filters per side feed
 * four allpass filters in series. The constructor sizes the delay buffers for the sample rate and
 * fixes the gains; Run then turns one mono sample into a stereo pair and moves each buffer on by
 * one place. The buffers carry the echo from call to call, so samples must arrive in time order.
 */
#include "dsp.h"

namespace {

// Freeverb's tunings, in samples at 44.1 kHz.
const int kCombTune[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int kAllpassTune[4] = {556, 441, 341, 225};
const int kStereoSpread = 23;

// At least one sample is kept because Run reads the buffer before it wraps the position. 1116 at
// 22050 Hz gives 558.
size_t scaled(int samples, double rate)
{
    size_t n = (size_t)(samples * rate / 44100.0);
    return n < 1 ? 1 : n;
}

}  // namespace

Reverb::Reverb(double rate, double size, double damp, double width)
{
    for (int i = 0; i < 8; i++) {
        combL[i].buf.assign(scaled(kCombTune[i], rate), 0.0);
        combR[i].buf.assign(scaled(kCombTune[i] + kStereoSpread, rate), 0.0);
    }
    for (int i = 0; i < 4; i++) {
        apL[i].buf.assign(scaled(kAllpassTune[i], rate), 0.0);
        apR[i].buf.assign(scaled(kAllpassTune[i] + kStereoSpread, rate), 0.0);
    }
    // A size from 0 to 1 gives 0.70 to 0.98. Feedback has to stay below 1, or the combs would grow
    // instead of dying away.
    feedback = 0.7 + 0.28 * size;
    damp1 = 0.4 * damp;
    damp2 = 1.0 - damp1;
    // The two gains add up to 0.5 for any width. Width 1 keeps the sides apart (0.5 and 0), width
    // 0 mixes them equally (0.25 each).
    wet1 = 0.5 * (width / 2.0 + 0.5);
    wet2 = 0.5 * ((1.0 - width) / 2.0);
}

void Reverb::Run(double in, double& outL, double& outR)
{
    double input = in * 0.03;
    double l = 0.0, r = 0.0;
    for (int i = 0; i < 8; i++) {
        Comb& cl = combL[i];
        double o = cl.buf[cl.pos];
        // A low-pass inside the loop: its weights add up to 1, so high frequencies fade faster
        // with each echo while low ones lose only the feedback factor.
        cl.store = o * damp2 + cl.store * damp1;
        cl.buf[cl.pos] = input + cl.store * feedback;
        if (++cl.pos == cl.buf.size())
            cl.pos = 0;
        l += o;

        Comb& cr = combR[i];
        o = cr.buf[cr.pos];
        cr.store = o * damp2 + cr.store * damp1;
        cr.buf[cr.pos] = input + cr.store * feedback;
        if (++cr.pos == cr.buf.size())
            cr.pos = 0;
        r += o;
    }
    for (int i = 0; i < 4; i++) {
        Allpass& al = apL[i];
        double b = al.buf[al.pos];
        al.buf[al.pos] = l + b * 0.5;
        if (++al.pos == al.buf.size())
            al.pos = 0;
        l = b - l;

        Allpass& ar = apR[i];
        b = ar.buf[ar.pos];
        ar.buf[ar.pos] = r + b * 0.5;
        if (++ar.pos == ar.buf.size())
            ar.pos = 0;
        r = b - r;
    }
    outL = l * wet1 + r * wet2;
    outR = r * wet1 + l * wet2;
}
