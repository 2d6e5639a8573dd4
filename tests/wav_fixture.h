// A small valid WAV made in memory, for tests that need a sound file.
#pragma once

#include <cstdint>
#include <string>

// Little-endian writers for building sound files byte by byte.
inline void PutLe16(std::string* b, unsigned v) {
    b->push_back(static_cast<char>(v & 0xff));
    b->push_back(static_cast<char>((v >> 8) & 0xff));
}
inline void PutLe32(std::string* b, std::uint32_t v) {
    PutLe16(b, v & 0xffff);
    PutLe16(b, v >> 16);
}

// The 44-byte header of a mono PCM WAV whose samples take `data_bytes`.
inline std::string MonoWavHeader(std::uint32_t rate, unsigned bits, std::uint32_t data_bytes) {
    const unsigned block = bits / 8;
    std::string b = "RIFF";
    PutLe32(&b, 36 + data_bytes);
    b += "WAVEfmt ";
    PutLe32(&b, 16);
    PutLe16(&b, 1);  // PCM
    PutLe16(&b, 1);  // mono
    PutLe32(&b, rate);
    PutLe32(&b, rate * block);
    PutLe16(&b, block);
    PutLe16(&b, bits);
    b += "data";
    PutLe32(&b, data_bytes);
    return b;
}

// 16-bit mono PCM at 8 kHz, `ms` milliseconds of a quiet square wave.
inline std::string WavBytes(int ms) {
    const int rate = 8000;
    const std::uint32_t frames = static_cast<std::uint32_t>(rate * ms / 1000);
    std::string b = MonoWavHeader(rate, 16, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) PutLe16(&b, (i / 20) % 2 ? 0x0400 : 0xfc00);
    return b;
}

// 8-bit mono PCM of `frames` frames, all `value`.
inline std::string Wav8Bytes(int rate, std::uint32_t frames, unsigned char value) {
    std::string b = MonoWavHeader(static_cast<std::uint32_t>(rate), 8, frames);
    b.append(frames, static_cast<char>(value));
    return b;
}
