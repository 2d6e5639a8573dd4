// What the replay folder holds: which slots have a file. The folder is read
// at start-up (ScanReplaySlots, which also sets aside a best.qrp that cannot
// be used); after that the
// table learns every replay the game writes. Where a kept replay goes and
// whether a game replaces best.qrp are decided when the file is written, on
// the writer thread under the folder's lock, from the folder as it is then:
// another copy of the game may have filled a slot or kept a better best since.
#pragma once

#include <cstdint>
#include <string>

#include "platform/user_files.h"

// Reads `folder` ("<data>/replays/"): a slot is taken when anything bears its
// name; best.qrp is read and decoded for its score, and one that cannot be
// used is set aside (logged) and counts as no best.
void ScanReplaySlots(const std::string& folder);
// True when the table describes `folder`.
bool ReplaySlotsScanned(const std::string& folder);
// Forgets the table (the next use of a folder scans it again).
void ForgetReplaySlots();

bool ReplaySlotTaken(int slot);
// A replay has been handed to the writer for `slot`.
void NoteReplaySlotWritten(int slot);

// The lock every copy of the game takes to choose a kept slot or replace
// best.qrp in `folder`.
std::string ReplayFolderLock(const std::string& folder);
// Run by the writer thread under that lock. A kept replay: the first slot
// without anything bearing its name, or none (the note says all are taken).
UserFileChoice ChooseKeptSlot(const std::string& folder);
// best.qrp: replaced when a game of `score` beats the one on disk, or there
// is none; one that cannot be used is set aside first (the note says so).
UserFileChoice ChooseBestReplay(const std::string& folder, std::int32_t score);
