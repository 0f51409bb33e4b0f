/*
 * Builds instruments by taking a default Instrument and setting the fields that shape one kind of
 * sound; fields not set here keep their defaults. The results are plain values, so a track can
 * change a field afterwards or pass the instrument through mix() to place it in the song. The
 * drums share one helper and differ mainly in kind, decay and tone.
 */
#include "presets.h"

// Works on a copy and sets the four fields together, so arguments left at their defaults reset pan
// and both sends to 0 instead of keeping earlier values.
Instrument mix(Instrument in, double gain, double pan, double reverb, double echo)
{
    in.gain = gain;
    in.pan = pan;
    in.reverb = reverb;
    in.echo = echo;
    return in;
}

namespace {

Instrument drum(Kind kind, double decay, double tone)
{
    Instrument in;
    in.kind = kind;
    in.decay = decay;
    in.tone = tone;
    in.gain = 0.5;
    return in;
}

}  // namespace

Instrument kick(double hz, double decay, double drive)
{
    // The pitch is passed on as a tone factor relative to 46 Hz: 46 gives 1.0 and 55 about 1.2.
    Instrument in = drum(Kind::Kick, decay, hz / 46.0);
    in.drive = drive;
    // Mixdown marks the start of each trigger note, and instruments with duck set dip there.
    in.trigger = true;
    return in;
}

Instrument snare(double tone, double decay) { return drum(Kind::Snare, decay, tone); }
Instrument clap(double decay) { return drum(Kind::Clap, decay, 1.0); }
Instrument hat(double decay, double tone) { return drum(Kind::HatClosed, decay, tone); }
Instrument open_hat(double decay) { return drum(Kind::HatOpen, decay, 1.0); }
Instrument ride(double decay) { return drum(Kind::Ride, decay, 1.0); }
Instrument crash(double decay) { return drum(Kind::Crash, decay, 1.0); }
Instrument shaker(double decay) { return drum(Kind::Shaker, decay, 1.0); }
Instrument tom(double decay) { return drum(Kind::Tom, decay, 1.0); }
Instrument rim() { return drum(Kind::Rim, 0.02, 1.0); }
Instrument brush(double decay) { return drum(Kind::Brush, decay, 1.0); }

Instrument pad(int unison, double detune, double cutoff, double attack, double release)
{
    Instrument in;
    in.kind = Kind::Saw;
    in.unison = unison;
    in.detune = detune;
    in.spread = 0.8;
    in.cutoff = cutoff;
    in.reso = 0.6;
    in.attack = attack;
    in.decay = 1.0;
    in.sustain = 0.85;
    in.release = release;
    return in;
}

Instrument saw_bass(double cutoff, double env, double decay)
{
    Instrument in;
    in.kind = Kind::Saw;
    in.cutoff = cutoff;
    in.reso = 1.1;
    in.filterEnv = env;
    // The decay argument shapes the filter sweep; the decay of the loudness is fixed at 0.3 below.
    in.filterDecay = decay;
    in.attack = 0.003;
    in.decay = 0.3;
    in.sustain = 0.8;
    in.release = 0.03;
    in.sub = 0.5;
    return in;
}

Instrument saw_lead(double cutoff, double vibrato)
{
    Instrument in;
    in.kind = Kind::Saw;
    in.unison = 2;
    in.detune = 12.0;
    in.spread = 0.3;
    in.cutoff = cutoff;
    in.reso = 0.9;
    in.filterEnv = 1.0;
    in.filterDecay = 0.25;
    in.attack = 0.01;
    in.decay = 0.4;
    in.sustain = 0.8;
    in.release = 0.12;
    in.vibrato = vibrato;
    in.vibDelay = 0.2;
    in.vibRate = 5.2;
    return in;
}

Instrument sub_bass(double decay, double sustain)
{
    Instrument in;
    in.kind = Kind::Sub;
    in.attack = 0.004;
    in.decay = decay;
    in.sustain = sustain;
    in.release = 0.05;
    return in;
}

Instrument epiano(double index, double decay)
{
    Instrument in;
    in.kind = Kind::Fm;
    in.fmRatio = 1.0;
    in.fmIndex = index;
    in.fmDecay = 0.35;
    in.fmSustain = 0.15;
    in.attack = 0.002;
    in.decay = decay;
    // With no sustain level a held note still dies away, over the decay given.
    in.sustain = 0.0;
    in.release = 0.25;
    in.tremolo = 0.2;
    return in;
}

Instrument bell(double ratio, double index, double decay)
{
    Instrument in;
    in.kind = Kind::Fm;
    in.fmRatio = ratio;
    in.fmIndex = index;
    // The modulation times follow the length of the note's ring: a decay of 2.5 gives an fmDecay
    // of 0.75 and a release of 1.25.
    in.fmDecay = decay * 0.3;
    in.fmSustain = 0.1;
    in.attack = 0.002;
    in.decay = decay;
    in.sustain = 0.0;
    in.release = decay * 0.5;
    return in;
}

Instrument piano(double decay)
{
    Instrument in;
    in.kind = Kind::Piano;
    in.decay = decay;
    in.release = 0.12;
    return in;
}

Instrument pluck(double decay, double tone)
{
    Instrument in;
    in.kind = Kind::Pluck;
    in.decay = decay;
    in.tone = tone;
    in.release = 0.06;
    return in;
}

Instrument organ()
{
    Instrument in;
    in.kind = Kind::Organ;
    in.attack = 0.006;
    in.decay = 1.0;
    // At full sustain there is no level to fall to, so the organ holds steady until release.
    in.sustain = 1.0;
    in.release = 0.06;
    in.tone = 0.5;
    return in;
}

Instrument mallet(Modes modes, double decay)
{
    Instrument in;
    in.kind = Kind::Modal;
    in.modes = modes;
    in.decay = decay;
    in.release = 0.15;
    return in;
}
