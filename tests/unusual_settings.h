// A state of the settings far from the defaults, shared by the settings
// file's tests and the helper program that writes it in a process of its own.
#ifndef KLOB_TESTS_UNUSUAL_SETTINGS_H
#define KLOB_TESTS_UNUSUAL_SETTINGS_H

#include "option/option.h"

inline void set_unusual(Option& o)
{
    o.SetLevel(2);
    o.SetVideoFlags(0);
    o.SetMusic(7);
    o.SetSoundFx(false);
    o.SetMarathon(false);
    o.SetSpeed(0);
    o.SetJunk(6);
    o.SetPadPlacement(2);
    o.SetPadSize(5);
    o.SetTetSpeedUp(false);
    o.SetBallSpeedsUp(false);
    o.SetRandomRule(false);
    o.SetRuleFrequency(7);
    o.SetVideoBpp(32);
    o.SetAudioBuffers(1024);
    o.SetAudioFreq(44100);
    o.keys[0] = 'a';
    o.keys[1] = 'd';
    o.keys[2] = 's';
    o.keys[3] = 'w';
    o.keys[4] = 9999;
    o.UpdateKeys();
    o.DenyRule(1024);
    o.DenyRule(4096);
    o.DenyRule(2052);
    o.DenyRule(4097);
    o.InsertScore(500, "Ann", 0);
    o.InsertScore(500, "Bo", 0);
    o.InsertScore(77, "Cyd", 0);
    o.InsertScore(-100, "Dee", 1);
    o.InsertScore(-9999998, "Eve", 2);
    o.InsertScore(123456, "Flo", 3);
}

#endif
