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

namespace {

// One coded packet of the stream, kept until the whole track is coded.
struct Packet {
    std::vector<unsigned char> bytes;
    long block = 0;  // its block size in samples
    long end = 0;    // the sample its decoded output reaches, counted from the input's start
};

// A decoder rebuilds each stretch of output from two neighbouring packets, the
// one that ends there and the one before it. So if the packets ending from
// just before the end of the track to a little after it (the run-on) also sit
// around the loop point, the file plays there the very samples that would
// follow its end: the jump joins one decoded waveform to itself. That needs the
// blocks around both places to fall alike, which they do when the loop body is
// a whole number of 128 samples and the music before the loop point repeats
// the music before the end. Returns false if they do not line up.
bool CopyEndOntoLoop(std::vector<Packet>& packets, long loop, long end) {
    const long body = end - loop;
    auto find = [&packets](long at) {  // first packet whose output reaches `at`
        return static_cast<std::size_t>(
            std::lower_bound(packets.begin(), packets.end(), at,
                             [](const Packet& p, long v) { return p.end < v; }) -
            packets.begin());
    };
    // From the last packet ending at least 256 samples before the end (at the end
    // itself for a track looping from its start, whose first packet then becomes
    // it) to the first ending 2048 after it; the blocks on either side must agree too.
    const long margin = std::min(256L, loop);
    std::size_t from = find(end - margin);
    if (from < packets.size() && packets[from].end > end - margin && from > 0) --from;
    const std::size_t to = find(end + 2048);
    if (from < 1 || to + 1 >= packets.size()) return false;
    const std::size_t onto = find(packets[from].end - body);
    if (onto + (to - from) + 1 > from || packets[onto].end != packets[from].end - body)
        return false;
    for (std::size_t k = onto > 0 ? 0 : 1; k <= to - from + 2; ++k) {
        const Packet& a = packets[from - 1 + k];
        const Packet& b = packets[onto - 1 + k];
        if (a.block != b.block || a.end - b.end != body) return false;
    }
    for (std::size_t k = 0; k <= to - from; ++k) packets[onto + k].bytes = packets[from + k].bytes;
    return true;
}

// Codes `total` samples, sample i of channel c being heard(c, i), into packets.
template <typename Heard>
std::vector<Packet> Code(vorbis_info& info, long total, Heard heard) {
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    std::vector<Packet> packets;
    long decoded = 0, previous_block = 0;
    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                Packet p;
                p.bytes.assign(packet.packet, packet.packet + packet.bytes);
                p.block = vorbis_packet_blocksize(&info, &packet);
                // Each packet but the first gives a quarter of its block and of the one before.
                if (previous_block > 0) decoded += previous_block / 4 + p.block / 4;
                previous_block = p.block;
                p.end = decoded;
                packets.push_back(std::move(p));
            }
        }
    };
    constexpr long kChunk = 4096;
    for (long pos = 0; pos < total; pos += kChunk) {
        const long n = std::min(kChunk, total - pos);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (long i = 0; i < n; ++i) {
            buffer[0][i] = heard(0, pos + i);
            buffer[1][i] = heard(1, pos + i);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    return packets;
}

}  // namespace

bool WriteOggVorbis(const std::string& path, const std::vector<float>& left,
                    const std::vector<float>& right, float quality, std::int32_t serial,
                    const std::string& title, long loop_sample) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f || left.size() != right.size() || left.empty()) return false;
    const bool loops = loop_sample >= 0 && static_cast<std::size_t>(loop_sample) < left.size();
    const long size = static_cast<long>(left.size());
    // Beyond the end, the run-on: what follows the jump, long enough that the
    // packets that run into it are coded well clear of the end of the input.
    constexpr long kRunOn = 8192;
    const long run_on = loops ? std::min(kRunOn, size - loop_sample) : 0;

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
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    bool ok = true;
    ogg_page page;
    {
        vorbis_dsp_state dsp;
        vorbis_analysis_init(&dsp, &info);
        ogg_packet id, comm, code;
        vorbis_analysis_headerout(&dsp, &comment, &id, &comm, &code);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &comm);
        ogg_stream_packetin(&stream, &code);
        // The headers get pages of their own, as decoders expect.
        while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(f.get(), page);
        vorbis_dsp_clear(&dsp);
    }

    // The encoder hears the track, then (looping) the run-on. How it cuts the
    // stream into blocks depends on all it heard before, so for a track that
    // loops whole the blocks at its start may not fall as they do at its end;
    // then the circle is turned a little (the file starts that much earlier in
    // it, the end's last samples moved to the front) and coded again.
    std::vector<Packet> packets;
    bool joined = !loops;
    for (int attempt = 0; attempt < (loops && loop_sample == 0 ? 16 : 1) && !joined; ++attempt) {
        const long turn = loop_sample == 0 ? std::min(size - 1, 300L * attempt) : 0;
        packets = Code(info, size + run_on, [&](int c, long i) {
            const std::vector<float>& ch = c == 0 ? left : right;
            const long j = i < size ? i : loop_sample + (i - size);
            return ch[static_cast<std::size_t>((j + size - turn) % size)];
        });
        joined = CopyEndOntoLoop(packets, loop_sample, size);
    }
    if (!joined) {
        std::fprintf(stderr,
                     "assetgen: %s: the coded blocks at the loop point and the end differ\n",
                     path.c_str());
        ok = false;
    }

    // Granule positions count from the track's first sample. The packet that
    // reaches the end closes the stream, its granule position cut back to the
    // length; the run-on after it is dropped.
    for (std::size_t i = 0; ok && i < packets.size(); ++i) {
        ogg_packet packet{};
        packet.packet = packets[i].bytes.data();
        packet.bytes = static_cast<long>(packets[i].bytes.size());
        packet.packetno = static_cast<ogg_int64_t>(3 + i);
        packet.granulepos = packets[i].end;
        if (packets[i].end >= size || i + 1 == packets.size()) {
            packet.granulepos = size;
            packet.e_o_s = 1;
        }
        ogg_stream_packetin(&stream, &packet);
        while (ok && ogg_stream_pageout(&stream, &page) != 0) ok = WritePage(f.get(), page);
        if (packet.e_o_s) break;
    }
    while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(f.get(), page);

    ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

}  // namespace audio
