// Ready-made instruments that the tracks adjust.
#ifndef KLOB_MKAUDIO_PRESETS_H
#define KLOB_MKAUDIO_PRESETS_H

#include "song.h"

// Level, stereo position and effect sends in one call.
Instrument mix(Instrument in, double gain, double pan = 0.0, double reverb = 0.0,
               double echo = 0.0);

// A kick that settles on a pitch in Hz, best the key's tonic or fifth.
Instrument kick(double hz = 46.0, double decay = 0.3, double drive = 0.5);
Instrument snare(double tone = 1.0, double decay = 0.15);
Instrument clap(double decay = 0.12);
Instrument hat(double decay = 0.04, double tone = 1.0);
Instrument open_hat(double decay = 0.25);
Instrument ride(double decay = 1.1);
Instrument crash(double decay = 1.4);
Instrument shaker(double decay = 0.05);
Instrument tom(double decay = 0.25);
Instrument rim();
Instrument brush(double decay = 0.1);

Instrument pad(int unison, double detune, double cutoff, double attack, double release);
Instrument saw_bass(double cutoff, double env, double decay);
Instrument saw_lead(double cutoff, double vibrato);
Instrument sub_bass(double decay = 0.3, double sustain = 0.9);
Instrument epiano(double index = 1.2, double decay = 1.4);
Instrument bell(double ratio = 3.5, double index = 2.0, double decay = 2.5);
Instrument piano(double decay = 2.2);
Instrument pluck(double decay = 1.0, double tone = 1.0);
Instrument organ();
Instrument mallet(Modes modes, double decay);

#endif
