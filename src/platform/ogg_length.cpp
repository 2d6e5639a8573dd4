// Ogg pages walked one after another: each link begins with a page marked
// as the beginning of its stream, whose first packet is the Vorbis
// identification header; its comment and setup headers follow in whole
// packets (a file cut inside them does not open); the granule position of a
// link's last page is the number of its samples.
#include "platform/ogg_length.h"

#include <array>
#include <cstring>

#include "platform/sound_decode.h"

namespace qsound {

namespace {

constexpr std::size_t kPageHeader = 27;
constexpr unsigned char kBeginsStream = 0x02;

// The Ogg checksum: CRC-32 with the polynomial 0x04c11db7, most significant
// bit first, starting from 0.
std::uint32_t OggCrc(const unsigned char* p, std::size_t n, std::size_t crc_at) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The page's own checksum counts as zeros.
        const unsigned char byte = i >= crc_at && i < crc_at + 4 ? 0 : p[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::int64_t Le64(const unsigned char* p) {
    return static_cast<std::int64_t>(std::uint64_t{Le32(p)} | std::uint64_t{Le32(p + 4)} << 32);
}

struct Page {
    unsigned char flags = 0;
    std::int64_t granule = -1;
    std::uint32_t serial = 0;
    const unsigned char* lacing =
        nullptr;  // a byte a segment: its length, 255 while a packet goes on
    std::size_t segments = 0;
    const unsigned char* body = nullptr;
    std::size_t first_packet = 0;  // bytes of the first packet that begin on this page
};

// The page at `at`, or false when none fits there; `next` is where the
// following page may begin (one byte on when this one is damaged).
bool PageAt(const std::vector<unsigned char>& bytes, std::size_t at, Page* page,
            std::size_t* next) {
    *next = at + 1;
    if (bytes.size() - at < kPageHeader || std::memcmp(&bytes[at], "OggS", 4) != 0 ||
        bytes[at + 4] != 0) {
        return false;
    }
    const unsigned char* head = &bytes[at];
    const std::size_t segments = head[26];
    if (bytes.size() - at < kPageHeader + segments) return false;
    std::size_t body = 0, first = 0;
    bool first_done = false;
    for (std::size_t i = 0; i < segments; ++i) {
        body += head[kPageHeader + i];
        if (!first_done) first += head[kPageHeader + i];
        if (head[kPageHeader + i] < 255) first_done = true;
    }
    const std::size_t size = kPageHeader + segments + body;
    if (bytes.size() - at < size || OggCrc(head, size, 22) != Le32(head + 22)) return false;
    page->flags = head[5];
    page->granule = Le64(head + 6);
    page->serial = Le32(head + 14);
    page->lacing = head + kPageHeader;
    page->segments = segments;
    page->body = head + kPageHeader + segments;
    page->first_packet = first;
    *next = at + size;
    return true;
}

// The rate and channels of a Vorbis identification header, or false.
bool ReadIdentification(const Page& page, int* rate, int* channels) {
    const unsigned char* p = page.body;
    if (page.first_packet < 30 || p[0] != 1 || std::memcmp(p + 1, "vorbis", 6) != 0 ||
        Le32(p + 7) != 0) {
        return false;
    }
    *channels = p[11];
    const std::uint32_t r = Le32(p + 12);
    *rate = r > 0 && r <= 0x7fffffffu ? static_cast<int>(r) : 0;
    return *channels > 0 && *rate > 0;
}

// The three header packets of a link (identification, comment, setup), each
// checked for its type and "vorbis" as it ends.
struct Headers {
    int whole = 0;                // packets ended so far, up to 3
    unsigned char start[7] = {};  // the first bytes of the packet under way
    std::size_t started = 0;
    bool wrong = false;

    void Take(const Page& page) {
        const unsigned char* at = page.body;
        for (std::size_t i = 0; i < page.segments && whole < 3; ++i) {
            const std::size_t n = page.lacing[i];
            for (std::size_t k = 0; k < n && started < sizeof start; ++k) start[started++] = at[k];
            at += n;
            if (n == 255) continue;
            static constexpr unsigned char kTypes[3] = {1, 3, 5};
            if (started < sizeof start || start[0] != kTypes[whole] ||
                std::memcmp(start + 1, "vorbis", 6) != 0) {
                wrong = true;
            }
            ++whole;
            started = 0;
        }
    }
    bool Complete() const { return whole == 3 && !wrong; }
};

}  // namespace

bool MeasureOgg(const std::vector<unsigned char>& bytes, OggLength* out) {
    *out = OggLength{};
    struct Link {
        std::uint32_t serial = 0;
        int rate = 0;
        std::int64_t end = 0;  // the last granule position seen
        Headers headers;
    };
    std::vector<Link> links;
    std::size_t at = 0;
    while (at < bytes.size()) {
        Page page;
        std::size_t next = 0;
        if (!PageAt(bytes, at, &page, &next)) {
            // Damaged bytes are skipped to the next page, as a decoder does.
            at = next;
            continue;
        }
        at = next;
        if (page.flags & kBeginsStream) {
            Link link;
            int channels = 0;
            if (!ReadIdentification(page, &link.rate, &channels)) return false;
            if (links.empty()) out->channels = channels;
            link.serial = page.serial;
            link.headers.Take(page);
            links.push_back(link);
            continue;
        }
        if (links.empty() || page.serial != links.back().serial) continue;
        links.back().headers.Take(page);
        if (page.granule >= 0) links.back().end = page.granule;
    }
    if (links.empty()) return false;
    for (const Link& link : links) {
        if (!link.headers.Complete()) return false;
    }
    out->rate = links.front().rate;
    // Runs of links at one rate, each brought to the mixing rate whole.
    std::int64_t run = 0;
    int run_rate = links.front().rate;
    for (const Link& link : links) {
        out->frames += link.end;
        if (link.rate != out->rate) out->one_rate = false;
        if (link.rate != run_rate) {
            out->frames_at_mix_rate += FramesAtMixRate(run, run_rate);
            run = 0;
            run_rate = link.rate;
        }
        run += link.end;
    }
    if (out->one_rate) {
        out->frames_at_mix_rate = FramesAtMixRate(out->frames, out->rate);
    } else {
        out->frames_at_mix_rate += FramesAtMixRate(run, run_rate);
    }
    return true;
}

}  // namespace qsound
