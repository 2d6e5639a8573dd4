// A small valid WAV made in memory, for tests that need a sound file.
#pragma once

#include <cstdint>
#include <string>

// 16-bit mono PCM at 8 kHz, `ms` milliseconds of a quiet square wave.
inline std::string WavBytes(int ms) {
    const int rate = 8000;
    const std::uint32_t frames = static_cast<std::uint32_t>(rate * ms / 1000);
    const std::uint32_t data_bytes = frames * 2;
    std::string b;
    auto put16 = [&b](unsigned v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    auto put32 = [&put16](std::uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    b += "RIFF";
    put32(36 + data_bytes);
    b += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    b += "data";
    put32(data_bytes);
    for (std::uint32_t i = 0; i < frames; ++i) put16((i / 20) % 2 ? 0x0400 : 0xfc00);
    return b;
}
