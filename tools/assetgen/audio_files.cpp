#include "audio_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "audio_synth.h"

namespace audio {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

bool WritePage(std::FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, page.header_len, f) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, f) == static_cast<std::size_t>(page.body_len);
}

}  // namespace

bool WriteWav16(const std::string& path, const std::vector<double>& samples) {
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + data_bytes);
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    PutLe(out, 36 + data_bytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(out, 16, 4);           // size of the format block
    PutLe(out, 1, 2);            // PCM
    PutLe(out, 1, 2);            // mono
    PutLe(out, kSampleRate, 4);  // frames per second
    PutLe(out, kSampleRate * 2, 4);
    PutLe(out, 2, 2);   // bytes per frame
    PutLe(out, 16, 2);  // bits per sample
    tag("data");
    PutLe(out, data_bytes, 4);
    for (double s : samples) {
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        PutLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFFu, 2);
    }
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    return std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
}

bool WriteOggVorbis(const std::string& path, const std::vector<float>& left,
                    const std::vector<float>& right, float quality, std::int32_t serial,
                    const std::string& title, long loop_sample) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f || left.size() != right.size() || left.empty()) return false;
    const bool loops = loop_sample >= 0 && static_cast<std::size_t>(loop_sample) < left.size();
    const auto length = static_cast<ogg_int64_t>(left.size());
    // Beyond the end, the run-on: up to two long blocks of what follows the jump.
    constexpr std::size_t kRunOn = 4096;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kSampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_comment_add_tag(&comment, "ARTIST", "Quorvel");

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    bool ok = true;
    ogg_page page;
    {
        ogg_packet id, comm, code;
        vorbis_analysis_headerout(&dsp, &comment, &id, &comm, &code);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &comm);
        ogg_stream_packetin(&stream, &code);
        // The headers get pages of their own, as decoders expect.
        while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(f.get(), page);
    }

    // Drains every finished block into pages. The packet that reaches the
    // length ends the stream, its granule position cut back to the length;
    // packets after it (run-on only) are dropped.
    bool ended = false;
    auto drain = [&]() {
        ogg_packet packet;
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
                if (ended) continue;
                if (packet.granulepos >= length || packet.e_o_s) {
                    packet.granulepos = length;
                    packet.e_o_s = 1;
                    ended = true;
                }
                ogg_stream_packetin(&stream, &packet);
                while (ok && ogg_stream_pageout(&stream, &page) != 0) ok = WritePage(f.get(), page);
            }
        }
    };

    // The samples the encoder hears: the track, then (looping) the run-on.
    const std::size_t run_on =
        loops ? std::min(kRunOn, left.size() - static_cast<std::size_t>(loop_sample)) : 0;
    auto heard = [&](const std::vector<float>& ch, std::size_t i) {
        return i < ch.size() ? ch[i] : ch[static_cast<std::size_t>(loop_sample) + (i - ch.size())];
    };
    constexpr std::size_t kChunk = 4096;
    const std::size_t total = left.size() + run_on;
    for (std::size_t pos = 0; ok && pos < total; pos += kChunk) {
        const std::size_t n = std::min(kChunk, total - pos);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            buffer[0][i] = heard(left, pos + i);
            buffer[1][i] = heard(right, pos + i);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // End of input: the packet that reaches the length closes the stream.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(f.get(), page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

}  // namespace audio
