/*
 * Turns float sample buffers into sound files, through libsndfile for WAV and through libvorbis
 * and libogg for Ogg Vorbis. Both writers work on path plus ".tmp", gather the outcome in one flag
 * and pass it to finish() once the file is closed. In the Ogg writer samples travel through
 * analysis buffer, block, packet and page before they are written, after the three header packets.
 */
#include "encode.h"

#include <cmath>
#include <cstdio>

#include <ogg/ogg.h>
#include <sndfile.h>
#include <vorbis/vorbisenc.h>

namespace {

// Written under a temporary name and renamed when complete, so that a
// failed run never leaves a truncated file behind under the real name.
bool finish(const std::string& tmp, const std::string& path, bool ok)
{
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0)
        return true;
    std::remove(tmp.c_str());
    return false;
}

}  // namespace

bool write_wav(const std::string& path, const std::vector<float>& samples, int rate)
{
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); i++) {
        // Clamped before the cast, because a value outside the range of short would not survive
        // it: 1.2 scales to 39320 and is stored as 32767.
        double v = std::lrint(samples[i] * 32767.0);
        pcm[i] = (short)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::string tmp = path + ".tmp";
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) {
        fprintf(stderr, "%s: %s\n", tmp.c_str(), sf_strerror(nullptr));
        return false;
    }
    bool ok = sf_writef_short(f, pcm.data(), (sf_count_t)pcm.size()) == (sf_count_t)pcm.size();
    // sf_close stands first in the expression so that the file is closed even after a short write.
    ok = sf_close(f) == 0 && ok;
    return finish(tmp, path, ok);
}

bool write_ogg(const std::string& path, const std::vector<float>& interleaved, int rate,
               int serial, float quality, const char* title)
{
    std::string tmp = path + ".tmp";
    FILE* out = fopen(tmp.c_str(), "wb");
    if (!out) {
        perror(tmp.c_str());
        return false;
    }
    bool ok = true;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) {
        fprintf(stderr, "vorbis: cannot encode at %d Hz, quality %.2f\n", rate, quality);
        vorbis_info_clear(&vi);
        fclose(out);
        return finish(tmp, path, false);
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title);
    vorbis_comment_add_tag(&vc, "ALBUM", "KLOB");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_page og;
    ogg_packet op;
    auto put = [&](const ogg_page& page) {
        // After one failed write ok stays false and later writes are skipped, while encoding runs
        // on to the shared cleanup.
        ok = ok && fwrite(page.header, 1, page.header_len, out) == (size_t)page.header_len;
        ok = ok && fwrite(page.body, 1, page.body_len, out) == (size_t)page.body_len;
    };
    {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&vd, &vc, &id, &comments, &codebooks);
        ogg_stream_packetin(&os, &id);
        ogg_stream_packetin(&os, &comments);
        ogg_stream_packetin(&os, &codebooks);
        // Flushing, unlike pageout, forces out part-filled pages, so the audio starts on a fresh
        // page as Vorbis in Ogg requires.
        while (ogg_stream_flush(&os, &og))
            put(og);
    }
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    put(og);
            }
        }
    };
    const size_t frames = interleaved.size() / 2;
    const size_t chunk = 4096;
    for (size_t at = 0; at < frames; at += chunk) {
        // The last chunk takes what is left: 10000 frames go in as 4096, 4096 and 1808.
        size_t n = frames - at < chunk ? frames - at : chunk;
        float** buf = vorbis_analysis_buffer(&vd, (int)n);
        for (size_t i = 0; i < n; i++) {
            buf[0][i] = interleaved[2 * (at + i)];
            buf[1][i] = interleaved[2 * (at + i) + 1];
        }
        vorbis_analysis_wrote(&vd, (int)n);
        drain();
    }
    // A count of zero tells the encoder that the input has ended; the drain after it collects the
    // final blocks, and the flush writes the last page even when it is not full.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og))
        put(og);

    // Torn down in reverse order of setup, since the block refers to the dsp state and that to vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    ok = fclose(out) == 0 && ok;
    return finish(tmp, path, ok);
}
