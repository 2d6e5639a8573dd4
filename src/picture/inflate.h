// A zlib stream unpacked in memory: the two-byte header, deflate's stored,
// fixed-Huffman and dynamic-Huffman blocks, and the Adler-32 of what comes
// out. The PNG reader unpacks its picture data with it and the glyph atlas
// its bitmaps, so that a platform without zlib still reads both.
//
// The caller says how many bytes the stream must give: the output is sized
// once from that (never from anything in the stream), and a stream that
// gives more or fewer is refused. Every fault, a damaged or cut stream
// included, is an error string, never a read or write outside the buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace picture {

// Unpacks the zlib stream `in` into `out`, which ends up exactly
// `expected_size` bytes long. nullptr when it worked, else what is wrong
// (a constant string); `out` is then unspecified. Bytes after the Adler-32
// are refused too.
const char* ZlibInflate(std::span<const std::uint8_t> in, std::size_t expected_size,
                        std::vector<std::uint8_t>* out);

// The same for a bare deflate stream, into a buffer the caller owns: it
// must be filled exactly. *used is how many bytes of `in` the blocks took.
const char* Inflate(std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                    std::size_t* used);

// Adler-32 of `bytes`, continuing from `adler` (1 for a fresh sum).
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

// The largest number of bytes a deflate stream of `packed` bytes can give
// (258 bytes from each pair of 1-bit codes, and a little slack): anything
// promising more is refused before its buffer is made.
constexpr std::uint64_t MaxInflatedSize(std::uint64_t packed) {
    return packed * 1032 + 1024;
}

}  // namespace picture
