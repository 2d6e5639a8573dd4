#include "player/run_result.h"

#include "assets/catalogue.h"
#include "player/player.h"

namespace {

// Lower bounds of each rank, best first: a total above the bound earns the cell.
constexpr long long kRankAbove[RANK_CELLS] = {600000, 450000, 380000, 300000, 200000, 0};

}  // namespace

long long ResultTotal() {
    const long long g = static_cast<long long>(player.spell_gauge);
    return ((g + 5LL * player.graze) * 100 + player.score / 2) * player.lives;
}

int ResultRank(long long total) {
    for (int cell = 0; cell < RANK_CELLS; ++cell) {
        if (total > kRankAbove[cell]) return cell;
    }
    return -1;
}
