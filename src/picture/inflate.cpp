#include "picture/inflate.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace picture {
namespace {

constexpr int kMaxBits = 15;         // longest Huffman code deflate allows
constexpr int kLitLenSymbols = 288;  // 286 used, 2 more in the fixed code
constexpr int kDistSymbols = 32;     // 30 used, 2 more in the fixed code
constexpr int kCodeLenSymbols = 19;

// Base and extra bits of the length symbols 257..285 and distance symbols 0..29.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code-length code's lengths are sent in.
constexpr std::uint8_t kCodeLenOrder[kCodeLenSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                         11, 4,  12, 3, 13, 2, 14, 1, 15};

// Reads bits least significant first. Past the end it gives zero bits and
// counts them, so a cut stream is found where its bits are first used.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> in) : in_(in) {}

    // At least `n` (<= 32) bits in the buffer; it is filled to 57 bits or
    // more at a time, so that most calls read nothing.
    void Need(int n) {
        if (count_ >= n) return;
        while (count_ <= 56) {
            std::uint64_t byte = 0;
            if (pos_ < in_.size()) {
                byte = in_[pos_];
            } else {
                past_end_ += 8;
            }
            ++pos_;
            bits_ |= byte << count_;
            count_ += 8;
        }
    }
    std::uint32_t Peek(int n) const {
        return static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << n) - 1));
    }
    void Drop(int n) {
        bits_ >>= n;
        count_ -= n;
    }
    std::uint32_t Take(int n) {
        if (n == 0) return 0;
        Need(n);
        const std::uint32_t v = Peek(n);
        Drop(n);
        return v;
    }
    // True once a bit beyond the input has been used.
    bool Overrun() const { return past_end_ > count_; }
    // Drops the rest of the current byte.
    void AlignToByte() { Drop(count_ % 8); }
    // Bytes of input used so far (the buffered whole bytes given back).
    std::size_t BytesUsed() const { return pos_ - static_cast<std::size_t>(count_ / 8); }
    // Moves on by `n` whole bytes once aligned; false when they are not there.
    bool CopyBytes(std::uint8_t* to, std::size_t n) {
        const std::size_t at = BytesUsed();
        if (Overrun() || at > in_.size() || in_.size() - at < n) return false;
        if (n > 0) std::memcpy(to, in_.data() + at, n);
        pos_ = at + n;
        bits_ = 0;
        count_ = 0;
        return true;
    }

private:
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    int past_end_ = 0;  // zero bits given beyond the input
};

// A canonical Huffman code as one table indexed by the next `bits` input
// bits: each entry is symbol << 4 | code length, 0 where no code starts.
class Huffman {
public:
    // Which codes that zlib takes are taken besides complete ones.
    enum Lax : std::uint8_t {
        kStrict = 0,
        kOneSymbol = 1,  // a single code one bit long
        kNoSymbols = 2,  // no code at all (a block with no distances)
    };
    // nullptr when the lengths make a usable code.
    const char* Build(const std::uint8_t* lengths, int symbols, int lax) {
        std::array<int, kMaxBits + 1> count{};
        for (int s = 0; s < symbols; ++s) ++count[lengths[s]];
        count[0] = 0;
        bits_ = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            if (count[len]) bits_ = len;
        }
        if (bits_ == 0) {
            table_[0] = 0;  // every use is an error
            return lax & kNoSymbols ? nullptr : "a Huffman code with no symbols";
        }
        int left = 1;
        for (int len = 1; len <= kMaxBits; ++len) {
            left = left * 2 - count[len];
            if (left < 0) return "an over-subscribed Huffman code";
        }
        if (left > 0 && !((lax & kOneSymbol) && bits_ == 1 && count[1] == 1)) {
            return "an incomplete Huffman code";
        }
        std::array<int, kMaxBits + 2> next{};
        for (int len = 1; len <= kMaxBits; ++len) next[len + 1] = (next[len] + count[len]) << 1;
        const int size = 1 << bits_;
        std::fill(table_.begin(), table_.begin() + size, std::uint16_t{0});
        for (int s = 0; s < symbols; ++s) {
            const int len = lengths[s];
            if (len == 0) continue;
            const int code = next[len]++;
            int reversed = 0;
            for (int i = 0; i < len; ++i) reversed |= ((code >> i) & 1) << (len - 1 - i);
            const auto entry = static_cast<std::uint16_t>(s << 4 | len);
            for (int at = reversed; at < size; at += 1 << len) table_[at] = entry;
        }
        return nullptr;
    }

    // The next symbol, or -1 for bits that start no code.
    int Decode(BitReader& in) const {
        in.Need(bits_);
        const std::uint16_t entry = table_[in.Peek(bits_)];
        if (entry == 0) return -1;
        in.Drop(entry & 15);
        return entry >> 4;
    }

private:
    int bits_ = 0;
    std::array<std::uint16_t, 1 << kMaxBits> table_{};
};

struct Codes {
    Huffman lit_len;
    Huffman dist;
};

const char* BuildFixed(Codes& codes) {
    std::uint8_t lengths[kLitLenSymbols + kDistSymbols];
    for (int s = 0; s < 144; ++s) lengths[s] = 8;
    for (int s = 144; s < 256; ++s) lengths[s] = 9;
    for (int s = 256; s < 280; ++s) lengths[s] = 7;
    for (int s = 280; s < kLitLenSymbols; ++s) lengths[s] = 8;
    for (int s = 0; s < kDistSymbols; ++s) lengths[kLitLenSymbols + s] = 5;
    if (const char* why = codes.lit_len.Build(lengths, kLitLenSymbols, Huffman::kStrict)) {
        return why;
    }
    // Deflate's fixed distance code has 30 of its 32 codes in use.
    return codes.dist.Build(lengths + kLitLenSymbols, kDistSymbols, Huffman::kStrict);
}

const char* ReadDynamic(BitReader& in, Codes& codes) {
    const int lit_len_count = static_cast<int>(in.Take(5)) + 257;
    const int dist_count = static_cast<int>(in.Take(5)) + 1;
    const int code_len_count = static_cast<int>(in.Take(4)) + 4;
    if (lit_len_count > 286 || dist_count > 30) return "too many Huffman symbols in a block";
    std::uint8_t code_lengths[kCodeLenSymbols] = {};
    for (int i = 0; i < code_len_count; ++i) {
        code_lengths[kCodeLenOrder[i]] = static_cast<std::uint8_t>(in.Take(3));
    }
    if (in.Overrun()) return "the stream ends inside a block header";
    Huffman code_len_code;
    if (const char* why = code_len_code.Build(code_lengths, kCodeLenSymbols, Huffman::kStrict)) {
        return why;
    }
    std::uint8_t lengths[286 + 30] = {};
    const int total = lit_len_count + dist_count;
    for (int i = 0; i < total;) {
        const int symbol = code_len_code.Decode(in);
        if (symbol < 0) return "a bad code-length code";
        if (symbol < 16) {
            lengths[i++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        int repeat;
        if (symbol == 16) {
            if (i == 0) return "a repeat with no length before it";
            value = lengths[i - 1];
            repeat = 3 + static_cast<int>(in.Take(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<int>(in.Take(3));
        } else {
            repeat = 11 + static_cast<int>(in.Take(7));
        }
        if (i + repeat > total) return "code lengths repeated past their end";
        while (repeat-- > 0) lengths[i++] = value;
    }
    if (in.Overrun()) return "the stream ends inside a block header";
    if (lengths[256] == 0) return "a block with no end-of-block code";
    if (const char* why = codes.lit_len.Build(lengths, lit_len_count, Huffman::kOneSymbol)) {
        return why;
    }
    return codes.dist.Build(lengths + lit_len_count, dist_count,
                            Huffman::kOneSymbol | Huffman::kNoSymbols);
}

// Unpacks one block's symbols up to its end code.
const char* ReadCompressed(BitReader& in, const Codes& codes, std::span<std::uint8_t> out,
                           std::size_t& at) {
    for (;;) {
        const int symbol = codes.lit_len.Decode(in);
        if (symbol < 0) return "a bad literal or length code";
        if (in.Overrun()) return "the stream is cut short";
        if (symbol < 256) {
            if (at >= out.size()) return "more data than expected";
            out[at++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        if (symbol == 256) return nullptr;
        if (symbol > 285) return "a length code deflate does not use";
        const int li = symbol - 257;
        const std::size_t length = kLengthBase[li] + in.Take(kLengthExtra[li]);
        const int ds = codes.dist.Decode(in);
        if (ds < 0) return "a bad distance code";
        if (ds > 29) return "a distance code deflate does not use";
        const std::size_t distance = kDistBase[ds] + in.Take(kDistExtra[ds]);
        if (in.Overrun()) return "the stream is cut short";
        if (distance > at) return "a distance back before the start";
        if (length > out.size() - at) return "more data than expected";
        std::uint8_t* to = out.data() + at;
        const std::uint8_t* from = to - distance;
        if (distance >= length) {
            std::memcpy(to, from, length);
        } else {
            // A run repeating the last `distance` bytes: copied a period at a
            // time, each period twice the last (any multiple of `distance`
            // back lands on the same bytes).
            std::size_t done = 0;
            for (std::size_t period = distance; done < length; period *= 2) {
                const std::size_t chunk = std::min(period, length - done);
                std::memcpy(to + done, to + done - period, chunk);
                done += chunk;
            }
        }
        at += length;
    }
}

}  // namespace

std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    constexpr std::uint32_t kMod = 65521;
    constexpr std::size_t kRun = 5552;  // longest run whose sums cannot overflow
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = std::min(bytes.size(), i + kRun);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return b << 16 | a;
}

const char* Inflate(std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                    std::size_t* used) {
    BitReader bits(in);
    static thread_local Codes codes;  // two 64 KiB tables: kept, not on the stack
    std::size_t at = 0;
    for (bool last = false; !last;) {
        last = bits.Take(1) != 0;
        const std::uint32_t type = bits.Take(2);
        if (bits.Overrun()) return "the stream is cut short";
        if (type == 0) {
            bits.AlignToByte();
            std::uint8_t header[4];
            if (!bits.CopyBytes(header, 4)) return "the stream is cut short";
            const unsigned len = header[0] | header[1] << 8;
            const unsigned nlen = header[2] | header[3] << 8;
            if ((len ^ 0xFFFF) != nlen) return "a stored block with a wrong length";
            if (len > out.size() - at) return "more data than expected";
            if (!bits.CopyBytes(out.data() + at, len)) return "the stream is cut short";
            at += len;
        } else if (type == 1 || type == 2) {
            const char* why = type == 1 ? BuildFixed(codes) : ReadDynamic(bits, codes);
            if (why) return why;
            if ((why = ReadCompressed(bits, codes, out, at))) return why;
        } else {
            return "a block of the reserved type 3";
        }
    }
    if (at != out.size()) return "less data than expected";
    bits.AlignToByte();
    if (used) *used = bits.BytesUsed();
    return nullptr;
}

const char* ZlibInflate(std::span<const std::uint8_t> in, std::size_t expected_size,
                        std::vector<std::uint8_t>* out) {
    if (in.size() < 6) return "the stream is cut short";
    const unsigned cmf = in[0], flg = in[1];
    if ((cmf & 15) != 8 || (cmf >> 4) > 7) return "not a deflate stream";
    if ((cmf << 8 | flg) % 31 != 0) return "a damaged zlib header";
    if (flg & 0x20) return "a zlib stream that needs a preset dictionary";
    if (expected_size > MaxInflatedSize(in.size())) return "more data than the stream can hold";
    out->resize(expected_size);
    std::size_t used = 0;
    if (const char* why = Inflate(in.subspan(2), *out, &used)) return why;
    const std::size_t tail = 2 + used;
    if (in.size() - tail < 4) return "the stream is cut short";
    const std::uint32_t want = std::uint32_t{in[tail]} << 24 | std::uint32_t{in[tail + 1]} << 16 |
                               std::uint32_t{in[tail + 2]} << 8 | in[tail + 3];
    if (Adler32(*out) != want) return "a wrong Adler-32 checksum";
    if (in.size() - tail != 4) return "bytes after the end of the stream";
    return nullptr;
}

}  // namespace picture
