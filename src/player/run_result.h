// What a run is worth: the results total of the player's counters and the
// rank it earns. The results screen shows them; the kept scores and the
// replay headers store them.
#pragma once

// The results total of the player's counters now: 100 per point of gauge, 500
// per graze and half the score, times the lives left. Formed in 64 bits so a
// score near its cap with several lives cannot overflow.
long long ResultTotal();
// The img_rank cell a total earns (0 is S), or -1 for a total of 0 or less.
int ResultRank(long long total);
