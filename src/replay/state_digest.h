// A 64-bit digest of the state that decides how a game goes on: the scene and
// clocks, where the random source stands, the ship and its counters, the
// boss, and every live enemy, bullet, beam and item, and every value of the
// new-game carry table. Two runs with the same digest at a pass are, for all a
// player could tell, at the same point.
#pragma once

#include <cstdint>

enum class DigestCarry : std::uint8_t {
    With,     // the digest of the replays the game writes now
    Without,  // the digest of version-1 replay files, which did not cover the carry table
};

std::uint64_t GameStateDigest(DigestCarry carry = DigestCarry::With);
