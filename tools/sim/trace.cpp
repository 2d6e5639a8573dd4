#include "trace.h"

#include "audio/sound.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "main/game_loop.h"
#include "main/high_scores.h"
#include "player/effects.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"

namespace {

template <typename T, int N>
int CountInUse(const T (&table)[N]) {
    int n = 0;
    for (const T& entry : table) n += entry.in_use != 0;
    return n;
}

}  // namespace

void WriteTraceLine(std::FILE* out, int pass, std::int64_t work_us) {
    int groups = 0, bullets = 0;
    for (const Shot& group : shot) {
        if (group.status == 0) continue;
        ++groups;
        bullets += CountInUse(group.bullet);
    }
    const int boss_bullets = boss_shot.in_use ? CountInUse(boss_shot.bullet) : 0;

    std::fprintf(out,
                 "{\"pass\":%d,\"func_state\":%d,\"stage_count\":%d,\"frame_count\":%d,"
                 "\"player\":{\"state\":%d,\"x\":%.3f,\"y\":%.3f,\"lives\":%d,\"power\":%d,"
                 "\"spell_gauge\":%.3f,\"score\":%d,\"graze\":%d,\"point\":%d,\"invincible\":%d},"
                 "\"counts\":{\"player_shots\":%d,\"enemies\":%d,\"bullet_groups\":%d,\"bullets\":%d,"
                 "\"boss_bullets\":%d,\"lasers\":%d,\"items\":%d,\"effects\":%d},"
                 "\"boss\":{\"active\":%d,\"phase\":%d,\"state\":%d,\"hp\":%d,\"hp_max\":%d,"
                 "\"x\":%.3f,\"y\":%.3f},\"hiscore\":%lld,\"se\":[",
                 pass, func_state, stage_count, frame_count, player.state, player.x, player.y,
                 player.lives, player.power, player.spell_gauge, player.score, player.graze,
                 player.point, player.invincible, CountInUse(player_shot), CountInUse(enemy), groups,
                 bullets, boss_bullets, CountInUse(laser), CountInUse(item), CountInUse(effect),
                 boss.active, boss.phase, boss.state, boss.hp, boss.hp_max, boss.x, boss.y,
                 HighScoreShown());
    bool first = true;
    for (int n = 0; n < SE_TABLE_SIZE; ++n) {
        if (se_request[n] != 1) continue;
        std::fprintf(out, first ? "%d" : ",%d", n);
        first = false;
    }
    std::fprintf(out, "],\"work_us\":%lld}\n", static_cast<long long>(work_us));
}
