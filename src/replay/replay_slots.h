// What the replay folder holds, known without reading it at the end of a
// game: which slots have a file and the score of best.qrp. The folder is
// read once, at start-up (ScanReplaySlots), and every replay the game hands
// to the writer is noted here, so the end of a game decides best.qrp and
// picks a kept slot from memory.
#pragma once

#include <cstdint>
#include <string>

// Reads `folder` ("<data>/replays/"): a slot is taken when anything bears its
// name; best.qrp is read and decoded for its score, and one that cannot be
// used is set aside (logged) and counts as no best.
void ScanReplaySlots(const std::string& folder);
// True when the table describes `folder`.
bool ReplaySlotsScanned(const std::string& folder);
// Forgets the table (the next use of a folder scans it again).
void ForgetReplaySlots();

bool ReplaySlotTaken(int slot);
// The first kept slot without a file, or -1 when all are taken.
int FirstFreeKeptSlot();
// True when a game of `score` beats best.qrp (or there is none).
bool BeatsBestReplay(std::int32_t score);
// A replay of `score` has been handed to the writer for `slot`.
void NoteReplaySlotWritten(int slot, std::int32_t score);
