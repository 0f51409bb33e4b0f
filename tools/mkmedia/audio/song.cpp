/*
 * Turns short text patterns for melodies, drums, chords and bass into a list of timed notes, then
 * renders the list as a stereo loop. Instruments are added first, since the note methods refer to
 * them by index, and those methods all store their notes through Play(). Mixdown() does the
 * rendering: it lays each voice on a circular buffer, applies ducking, reverb and echo, and scales
 * the sum. Render() uses it for the whole song and PrintLevels() also for one instrument at a
 * time. Text that cannot be parsed ends the program with exit code 2.
 */
#include "song.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Pitch class of a note letter with its sharps and flats; advances p.
int parse_class(const char*& p)
{
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
    int c = std::tolower((unsigned char)*p);
    // Far below what ordinary accidentals can reach ("cb" is -1), so callers test for less than
    // -20 and not for a negative value.
    if (c < 'a' || c > 'g')
        return -100;
    int pc = letters[c - 'a'];
    p++;
    for (;;) {
        if (*p == '#')
            pc++;
        else if (*p == 'b')
            pc--;
        else
            break;
        p++;
    }
    // Left unwrapped so that the octave stays as written: "b#4" becomes 60 + 12 = 72, the same as
    // "c5".
    return pc;
}

// "c#5" -> MIDI 73; -1 when the text is no note.
int parse_pitch(const char*& p)
{
    int pc = parse_class(p);
    if (pc < -20)
        return -1;
    bool neg = false;
    if (*p == '-') {
        neg = true;
        p++;
    }
    if (!std::isdigit((unsigned char)*p))
        return -1;
    int oct = 0;
    while (std::isdigit((unsigned char)*p))
        oct = oct * 10 + (*p++ - '0');
    if (neg)
        oct = -oct;
    return (oct + 1) * 12 + pc;
}

struct Quality {
    const char* name;
    // Semitones above the root; values from 12 up lie in the next octave, and Voicing and Bass
    // fold them back with % 12.
    std::vector<int> steps;
};

const std::vector<Quality>& qualities()
{
    // Longest names first, so that "m7b5" wins over "m7" and "m".
    static const std::vector<Quality> q = {
        {"maj13", {0, 4, 7, 11, 14, 21}}, {"m7b5", {0, 3, 6, 10}}, {"7sus4", {0, 5, 7, 10}},
        {"madd9", {0, 3, 7, 14}}, {"maj9", {0, 4, 7, 11, 14}}, {"maj7", {0, 4, 7, 11}},
        {"dim7", {0, 3, 6, 9}}, {"add9", {0, 4, 7, 14}}, {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}}, {"7b9", {0, 4, 7, 10, 13}}, {"m11", {0, 3, 7, 10, 14, 17}},
        {"m9", {0, 3, 7, 10, 14}}, {"m7", {0, 3, 7, 10}}, {"m6", {0, 3, 7, 9}},
        {"dim", {0, 3, 6}}, {"aug", {0, 4, 8}}, {"69", {0, 4, 7, 9, 14}},
        {"13", {0, 4, 10, 14, 21}}, {"9", {0, 4, 7, 10, 14}}, {"7", {0, 4, 7, 10}},
        {"6", {0, 4, 7, 9}}, {"5", {0, 7}}, {"m", {0, 3, 7}}, {"", {0, 4, 7}},
    };
    return q;
}

struct ChordInfo {
    int root;               // pitch class
    int bass;               // pitch class of the bass note
    std::vector<int> steps; // intervals above the root
};

ChordInfo parse_chord(const char* sym)
{
    ChordInfo ci;
    const char* p = sym;
    ci.root = parse_class(p);
    if (ci.root < -20) {
        fprintf(stderr, "bad chord %s\n", sym);
        exit(2);
    }
    // Brings "cb" from -1 to 11 and "b#" from 12 to 0.
    ci.root = (ci.root + 12) % 12;
    const char* slash = std::strchr(p, '/');
    // The quality ends at the slash: "am7/g" splits into root 9, quality "m7" and bass 7.
    size_t qlen = slash ? (size_t)(slash - p) : std::strlen(p);
    bool found = false;
    for (const Quality& q : qualities()) {
        // Comparing the lengths as well makes this a match of the whole quality, so "m7" is not
        // found at the start of "m7b5".
        if (std::strlen(q.name) == qlen && std::strncmp(p, q.name, qlen) == 0) {
            ci.steps = q.steps;
            found = true;
            break;
        }
    }
    if (!found) {
        fprintf(stderr, "bad chord quality %s\n", sym);
        exit(2);
    }
    ci.bass = ci.root;
    if (slash) {
        const char* b = slash + 1;
        int pc = parse_class(b);
        if (pc < -20) {
            fprintf(stderr, "bad chord bass %s\n", sym);
            exit(2);
        }
        ci.bass = (pc + 12) % 12;
    }
    return ci;
}

// A "!" suffix accents a note, a "'" softens it; advances p past it.
bool accent(const char*& p, double& vel)
{
    // Callers repeat this until it returns false, so marks multiply: "!!" raises the velocity by
    // 1.25 twice.
    if (*p == '!')
        vel *= 1.25;
    else if (*p == '\'')
        vel *= 0.6;
    else
        return false;
    p++;
    return true;
}

}  // namespace

Song::Song(double bpm_, int beatsPerBar_, int bars_, uint64_t seed_)
    : bpm(bpm_), beatsPerBar(beatsPerBar_), bars(bars_), seed(seed_)
{
}

int Song::Add(const Instrument& inst)
{
    insts.push_back(inst);
    return (int)insts.size() - 1;
}

// Notes are only ever appended, so an index taken before the call stays valid for later ties. The
// index also seeds the note's random sequence in Mixdown, so adding a note early in a song changes
// the variation of those after it.
void Song::Play(int inst, double beat, double len, double pitch, double vel, double bright,
                double lfo)
{
    notes.push_back(Note{beat, len, pitch, vel, inst, bright, lfo});
}

// A token is one or more pitches joined by "+", then an optional ":" length and accents in any
// order. With step 0.5 and gate 0.9, "c4+e4:2 -" gives both notes a length of 0.9, the tie adds
// 0.5, and the return value is beat + 1.5, where a next phrase can start.
double Song::Mel(int inst, double beat, double step, const char* text, double vel, int transpose,
                 double gate)
{
    double at = beat;
    std::vector<size_t> last;  // notes that a "-" extends
    const char* p = text;
    while (NextNote(p, at, step, last)) {
        std::vector<int> pitches;
        for (;;) {
            int m = parse_pitch(p);
            if (m < 0) {
                fprintf(stderr, "bad note in \"%s\"\n", text);
                exit(2);
            }
            pitches.push_back(m + transpose);
            if (*p != '+')
                break;
            p++;
        }
        double n = 1.0, v = vel;
        for (;;) {
            if (*p == ':')
                n = std::strtod(p + 1, (char**)&p);
            else if (!accent(p, v))
                break;
        }
        last.clear();
        for (int m : pitches) {
            last.push_back(notes.size());
            Play(inst, at, n * step * gate, m, v);
        }
        at += n * step;
    }
    return at;
}

// Consumes bar lines, blanks, ties and rests itself, and returns true with p on the next note
// token or false at the end of the text. The caller parses that token, advances at, and refills
// last with the indices of its notes.
bool Song::NextNote(const char*& p, double& at, double step, std::vector<size_t>& last)
{
    for (;;) {
        while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '|')
            p++;
        if (*p == '-') {
            // A tie adds the full step, without the gate. After a rest last is empty, so a "-"
            // there only moves time on.
            for (size_t i : last)
                notes[i].len += step;
            at += step;
            p++;
        } else if (*p == '.') {
            p++;
            double n = 1.0;
            if (*p == ':')
                n = std::strtod(p + 1, (char**)&p);
            last.clear();
            at += n * step;
        } else {
            return *p != 0;
        }
    }
}

double Song::Hits(int inst, double beat, double step, const char* pattern, double vel,
                  double pitch)
{
    double at = beat;
    for (const char* p = pattern; *p; p++) {
        double v = 0.0;
        switch (*p) {
        case 'X': v = 1.0; break;
        case 'x': v = 0.78; break;
        case 'o': v = 0.55; break;
        case 'g': v = 0.32; break;
        case '.': break;
        // Other characters, such as blanks and bar lines, take no time. With step 0.25, "X. x."
        // plays at 0 and 0.5 and returns beat + 1.
        default: continue;
        }
        if (v > 0.0)
            Play(inst, at, step, pitch, v * vel);
        at += step;
    }
    return at;
}

// Collects the chord tones within 14 semitones of centre, keeps the count nearest and returns them
// in rising order. For "am" around 60 with count 3 the nearest are 60, 57 and 64, giving 57, 60,
// 64. A slash bass plays no part here; Root and Bass use it.
std::vector<int> Song::Voicing(const char* sym, int centre, int count)
{
    ChordInfo ci = parse_chord(sym);
    std::vector<int> cands;
    for (int p = centre - 14; p <= centre + 14; p++) {
        // The second % 12 keeps the result in 0..11 when p lies below the root.
        int rel = ((p - ci.root) % 12 + 12) % 12;
        for (int s : ci.steps)
            if (s % 12 == rel) {
                cands.push_back(p);
                break;
            }
    }
    std::stable_sort(cands.begin(), cands.end(), [centre](int a, int b) {
        int da = std::abs(a - centre), db = std::abs(b - centre);
        // On equal distance the lower pitch wins, which keeps the choice fixed.
        return da != db ? da < db : a < b;
    });
    // count is an upper limit: a chord with few tones, such as "c5" with its two, may offer fewer
    // within the window.
    if ((int)cands.size() > count)
        cands.resize(count);
    std::sort(cands.begin(), cands.end());
    return cands;
}

int Song::Root(const char* sym, int octave)
{
    ChordInfo ci = parse_chord(sym);
    return (octave + 1) * 12 + ci.bass;
}

void Song::Chord(int inst, double beat, double len, const char* sym, int centre, int count,
                 double vel, double strum)
{
    std::vector<int> v = Voicing(sym, centre, count);
    // Later notes start later but are shortened by the same amount, so the strummed chord ends
    // together at beat + len.
    for (size_t i = 0; i < v.size(); i++)
        Play(inst, beat + strum * i, len - strum * i, v[i], vel);
}

void Song::Arp(int inst, double beat, double len, const char* sym, int centre, int count,
               double step, const char* order, double vel, double gate)
{
    std::vector<int> v = Voicing(sym, centre, count);
    size_t n = std::strlen(order);
    if (v.empty() || n == 0)
        return;
    int k = 0;
    // The margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0 and would
    // otherwise give an eleventh note.
    for (double t = 0.0; t < len - 1e-9; t += step, k++) {
        char c = order[k % n];
        // A rest still advances t and k, so it keeps its place in the order and in the accent
        // count.
        if (c == '.')
            continue;
        int idx = c - '0';
        // Indices past the top of the voicing climb by octaves.
        int size = (int)v.size();
        // With three tones in the voicing, index 4 plays the second tone an octave up.
        int pitch = v[idx % size] + 12 * (idx / size);
        // Every fourth step counted from the start of the call is stronger, whatever the length of
        // order.
        double accent = (k % 4 == 0) ? 1.0 : 0.85;
        Play(inst, beat + t, step * gate, pitch, vel * accent);
    }
}

double Song::Bass(int inst, double beat, double step, const char* sym, const char* pattern,
                  int rootOctave, double vel, double gate)
{
    ChordInfo ci = parse_chord(sym);
    int root = (rootOctave + 1) * 12 + ci.bass;
    // The first matching step wins, so "maj13" gives 11 for its seventh and not the 9 that its
    // last step folds to. A chord without the degree falls back to a major third, perfect fifth or
    // minor seventh.
    auto tone = [&](int degree) {
        // The chord's own third, fifth or seventh when it has one.
        for (int s : ci.steps) {
            int r = s % 12;
            if (degree == 3 && (r == 3 || r == 4))
                return s % 12;
            if (degree == 5 && (r == 6 || r == 7 || r == 8))
                return s % 12;
            if (degree == 7 && (r == 9 || r == 10 || r == 11))
                return s % 12;
        }
        return degree == 3 ? 4 : degree == 5 ? 7 : 10;
    };
    double at = beat;
    std::vector<size_t> last;
    const char* p = pattern;
    while (NextNote(p, at, step, last)) {
        int pitch = -1000;
        if (*p == 'R') {
            pitch = root;
            p++;
        } else if (*p == 'L' && (p[1] == '5' || p[1] == '7')) {
            // "L" takes the tone below the root: for "am" with rootOctave 2 the root is 45 and
            // "L5" is 45 - 12 + 7 = 40.
            pitch = root - 12 + tone(p[1] - '0');
            p += 2;
        } else if (*p == '3' || *p == '5' || *p == '7') {
            pitch = root + tone(*p - '0');
            p++;
        } else if (*p == '8') {
            pitch = root + 12;
            p++;
        } else if (*p == '9') {
            pitch = root + 14;
            p++;
        } else {
            fprintf(stderr, "bad bass token in \"%s\"\n", pattern);
            exit(2);
        }
        double v = vel;
        while (accent(p, v)) {
        }
        last.clear();
        last.push_back(notes.size());
        Play(inst, at, step * gate, pitch, v);
        at += step;
    }
    return at;
}

// Stretches the first half of each swing unit and squeezes the second, leaving the unit's ends in
// place. With swing 0.6 and a unit of 0.5, beat 0.25 moves to 0.3 while beat 0.5 stays.
double Song::Warp(double beat) const
{
    if (swing == 0.5)
        return beat;
    double pos = beat / swingUnit;
    double k = std::floor(pos);
    double f = pos - k;
    double g = f < 0.5 ? f * (swing / 0.5) : swing + (f - 0.5) * ((1.0 - swing) / 0.5);
    return (k + g) * swingUnit;
}

std::vector<float> Song::Render(int rate) const
{
    // Zero asks Mixdown to work out the gain itself; -1 selects all instruments.
    double gain = 0.0;
    return Mixdown(rate, -1, gain);
}

std::vector<float> Song::Mixdown(int rate, int solo, double& gain) const
{
    const double spb = 60.0 / bpm * rate;  // samples per beat
    // The loop length in frames. The buffers are treated as rings of this size, so a note that
    // rings past the end continues at the start.
    const size_t n = (size_t)std::llround(Beats() * spb);
    std::vector<double> dryL(n, 0.0), dryR(n, 0.0), duckL(n, 0.0), duckR(n, 0.0);
    std::vector<double> rev(n, 0.0), echoIn(n, 0.0);
    std::vector<char> trig(n, 0);

    std::vector<float> vl, vr;
    for (size_t k = 0; k < notes.size(); k++) {
        const Note& note = notes[k];
        const Instrument& in = insts[note.inst];
        // A skipped note sets no trigger either, so a soloed instrument is not ducked by another
        // one's kicks. Counting k over the full list keeps its random sequence unchanged.
        if (solo >= 0 && note.inst != solo)
            continue;
        // Each note draws from its own sequence, so a solo renders the same.
        Rng rng(seed * 0x100000001B3ull + k);
        double start = Warp(note.beat) * spb;
        // Start and end are warped separately, so swing changes the length of a note as well as
        // its position.
        double end = Warp(note.beat + note.len) * spb;
        double vel = note.vel;
        if (in.human > 0.0) {
            // human is in milliseconds. Only the start moves, so the gate computed below grows or
            // shrinks with it.
            start += rng.Bipolar() * in.human * 0.001 * rate;
            vel *= 1.0 + 0.06 * rng.Bipolar();
        }
        double gate = (end - start) / rate;
        if (gate < 0.005)
            gate = 0.005;
        double lfoHz = note.lfo * bpm / 60.0;
        render_voice(in, midi_hz(note.pitch), vel, gate, note.bright, lfoHz, rate, rng, vl, vr);

        double th = (in.pan + 1.0) * kPi / 4.0;
        // Equal-power panning, scaled so that the centre has gain 1: pan 0 gives 1 on both sides,
        // pan -1 gives about 1.41 left and 0 right.
        double gl = std::cos(th) * std::sqrt(2.0) * in.gain;
        double gr = std::sin(th) * std::sqrt(2.0) * in.gain;
        long s0 = (long)std::floor(start);
        // The shift above can put a start before the loop; adding n before the second modulo turns
        // -30 in a loop of 1000 into 970.
        size_t pos = (size_t)(((s0 % (long)n) + (long)n) % (long)n);
        if (in.trigger)
            trig[pos] = 1;
        std::vector<double>& outL = in.duck ? duckL : dryL;
        std::vector<double>& outR = in.duck ? duckR : dryR;
        for (size_t i = 0; i < vl.size(); i++) {
            double a = vl[i] * gl, b = vr[i] * gr;
            outL[pos] += a;
            outR[pos] += b;
            // The sends are a mono average taken after gain and pan but before ducking, so reverb
            // and echo do not dip with the dry sound.
            if (in.reverb > 0.0)
                rev[pos] += (a + b) * 0.5 * in.reverb;
            if (in.echo > 0.0)
                echoIn[pos] += (a + b) * 0.5 * in.echo;
            if (++pos == n)
                pos = 0;
        }
    }

    // Ducking envelope, two passes round the loop to settle.
    std::vector<double> duckGain(n, 1.0);
    {
        double e = 0.0, sm = 1.0;
        // A per-sample factor that lets the envelope fall to about 37% in duckRelease seconds. The
        // second constant smooths the gain over 4 ms, so that a trigger does not cause a sudden
        // jump.
        double k = std::exp(-1.0 / (duckRelease * rate));
        double ks = std::exp(-1.0 / (0.004 * rate));
        for (int pass = 0; pass < 2; pass++)
            for (size_t i = 0; i < n; i++) {
                if (trig[i])
                    e = 1.0;
                else
                    e *= k;
                double target = 1.0 - duckDepth * e;
                sm = target + ks * (sm - target);
                duckGain[i] = sm;
            }
    }

    // Reverb and ping-pong echo, run round the loop more than once so that
    // the tail of the end lands on the start.
    std::vector<double> revL(n), revR(n), echoL(n, 0.0), echoR(n, 0.0);
    {
        Reverb rv(rate, revSize, revDamp, revWidth);
        for (int pass = 0; pass < 2; pass++)
            for (size_t i = 0; i < n; i++)
                rv.Run(rev[i], revL[i], revR[i]);
    }
    {
        size_t d = (size_t)std::llround(echoBeats * spb);
        if (d < 1)
            d = 1;
        // A delay longer than the loop wraps too: 1200 frames in a loop of 1000 act as 200.
        d %= n;
        OnePole lpL, lpR;
        lpL.Tune(echoTone, rate);
        lpR.Tune(echoTone, rate);
        // echoL holds what the left tap plays; the right tap replays the left.
        for (int pass = 0; pass < 3; pass++)
            for (size_t i = 0; i < n; i++) {
                size_t j = (i + n - d) % n;
                // A sound sent in plays left after d frames, right after 2d, then left again after
                // 3d, lowered by echoFeedback and passed through the low-pass on the way. Near the
                // start j points to the end of the loop, which the previous pass has filled.
                echoL[i] = echoIn[j] + echoFeedback * lpL.Low(echoR[j]);
                echoR[i] = lpR.Low(echoL[j]);
            }
    }

    std::vector<double> mixL(n), mixR(n);
    // Starts above zero so that a silent song does not divide by zero below.
    double peak = 1e-9;
    for (size_t i = 0; i < n; i++) {
        double l = dryL[i] + duckL[i] * duckGain[i] + revL[i] * revLevel + echoL[i] * echoLevel;
        double r = dryR[i] + duckR[i] * duckGain[i] + revR[i] * revLevel + echoR[i] * echoLevel;
        mixL[i] = l;
        mixR[i] = r;
        peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
    }
    // A positive gain from the caller is used as it is; otherwise the peak is brought to peakDb
    // and the gain handed back through the reference.
    if (gain <= 0.0)
        gain = db_gain(peakDb) / peak;
    double g = gain;
    std::vector<float> out(2 * n);
    for (size_t i = 0; i < n; i++) {
        out[2 * i] = (float)(mixL[i] * g);
        out[2 * i + 1] = (float)(mixR[i] * g);
    }
    return out;
}

void Song::PrintLevels(int rate) const
{
    double gain = 0.0;
    // Run only for the gain of the full mix. Each solo below reuses it, so the printed levels are
    // those the instruments have in the finished track.
    Mixdown(rate, -1, gain);
    // Indexed by the value of Kind, so the names have to stay in the order of its enumerators.
    static const char* const names[] = {
        "pulse", "tri", "saw", "fm", "piano", "pluck", "organ", "modal", "sub", "kick", "snare",
        "clap", "hat", "open hat", "ride", "crash", "shaker", "tom", "rim", "brush",
        "chip kick", "chip noise"};
    for (size_t i = 0; i < insts.size(); i++) {
        double g = gain;
        std::vector<float> out = Mixdown(rate, (int)i, g);
        // Loudness weighs low frequencies less: a second-order high-pass
        // at 200 Hz before the weighted RMS.
        double sum = 0.0, wsum = 0.0, peak = 0.0;
        Svf hp;
        hp.Tune(200.0, 0.7071, rate);
        for (size_t k = 0; k < out.size(); k += 2) {
            // RMS is measured on the mono average, the peak on the louder of the two channels.
            double m = 0.5 * (out[k] + out[k + 1]);
            hp.Run(m);
            sum += m * m;
            wsum += hp.hp * hp.hp;
            peak = std::max(peak, (double)std::max(std::fabs(out[k]), std::fabs(out[k + 1])));
        }
        // At least 1, so that an empty render does not divide by zero. The small terms added
        // inside the logarithms make silence print as -240 dB.
        double frames = (double)std::max<size_t>(1, out.size() / 2);
        printf("  %2zu %-10s rms %6.1f dB  weighted %6.1f dB  peak %6.1f dB\n", i,
               names[(int)insts[i].kind], 10.0 * std::log10(sum / frames + 1e-24),
               10.0 * std::log10(wsum / frames + 1e-24), 20.0 * std::log10(peak + 1e-12));
    }
}
