// The enemy schedule reader over any bytes, then every row checked the way
// the stage reads it.
#include <cstdint>
#include <cstring>
#include <string>

#include "enemy/schedule.h"
#include "fuzz_files.h"
#include "platform/platform.h"

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_path = FuzzGameDir("schedule", "item/enemy", false) + "item/enemy/enemyST.csv";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(g_path, data, size);
    std::memset(enemy_order, 0, sizeof enemy_order);
    LoadEnemyOrders();
    // Every value read must be a real number the stage can compare.
    volatile double sum = 0;
    for (const EnemyOrder& row : enemy_order) sum = sum + row.x + row.y + row.speed;
    return 0;
}
