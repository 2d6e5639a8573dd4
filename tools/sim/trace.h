// One JSON object per loop pass describing the game at the end of that pass.
#pragma once

#include <cstdint>
#include <cstdio>

void WriteTraceLine(std::FILE* out, int pass, std::int64_t work_us);
