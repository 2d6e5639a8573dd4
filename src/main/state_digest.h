// A 64-bit digest of the state that decides how a game goes on: the scene and
// clocks, where the random source stands, the ship and its counters, the
// boss, and every live enemy, bullet, beam and item. Two runs with the same
// digest at a pass are, for all a player could tell, at the same point.
#pragma once

#include <cstdint>

std::uint64_t GameStateDigest();
