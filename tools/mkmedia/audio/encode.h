// Writers for the two sound formats the game reads.
#ifndef KLOB_MKAUDIO_ENCODE_H
#define KLOB_MKAUDIO_ENCODE_H

#include <string>
#include <vector>

// 16-bit PCM WAV, mono, from samples in -1..1.
bool write_wav(const std::string& path, const std::vector<float>& samples, int rate);

// Ogg Vorbis, stereo, from interleaved samples; the stream serial is given
// so that the same input always gives the same bytes.
bool write_ogg(const std::string& path, const std::vector<float>& interleaved, int rate,
               int serial, float quality, const char* title);

#endif
