// What the game looks like at the end of a loop pass, as named fields: the
// JSON trace line and the golden-run digests are both made from it.
#pragma once

#include <cstdint>
#include <cstdio>

struct PassFields {
    static constexpr int kMaxFields = 64;
    static constexpr int kValueSize = 64;
    int pass = 0;
    int count = 0;
    // "group.name" for fields inside a JSON object ("player.x"); the value is
    // the JSON text exactly as written ("192.000", "[3,12]").
    const char* name[kMaxFields] = {};
    char value[kMaxFields][kValueSize] = {};
};

// Fills `record` from the game's tables; timing is not part of it.
void CollectTrace(int pass, PassFields* record);
// The value of a field, or nullptr.
const char* TraceValue(const PassFields& record, const char* name);
// One JSON object a line: the record's fields, then "work_us".
void WriteTraceLine(std::FILE* out, const PassFields& record, std::int64_t work_us);
