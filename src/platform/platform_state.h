// State the core of the platform shares with its clock, input, log and data
// file parts, and what a backend hands in from its events. Never included
// by game code.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_control.h"

struct PlatformRuntime {
    bool close_requested = false;
};
extern PlatformRuntime g_platform;

void ClockStart(const PlatformOptions& options);
// Milliseconds of the real clock since the platform started.
std::int64_t RealMillis();
void RandomSeed(std::uint32_t seed);
void InputStart(const PlatformOptions& options);
void InputStop();
// Characters typed in the player's keyboard layout (UTF-8): kept while text
// input is on, as far as there is room; what does not fit is lost, as a key
// pressed too quickly is.
void AddTypedText(const char* text);
void DataFilesCloseAll();
void LogClose();
// One line of the log (its line feed added) counted as a line of `kind`
// instead of its format: the writer's reports of each file are a kind of
// their own. A `must_say` line (a file not saved) is always written: never
// left out as a repeat, past its kind's count or past the run's size.
int WriteLogLine(const char* kind, bool must_say, const char* line);

// The writer thread of the player's files (user_file_writer.cpp).
// Every pass: logs what the writer reported since (nothing to do, and no
// lock taken, when it reported nothing).
void ReportUserFileWrites();
// Until no write of `path` is queued or being written.
void WaitForUserFileWrite(const std::string& path);
// The end of the platform: every queued write finished, the thread stopped.
void EndUserFileWriter();
