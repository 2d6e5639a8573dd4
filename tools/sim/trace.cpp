/*
 * Takes a snapshot of the game's global tables as a list of named texts, and prints such a list as
 * one line of JSON. CollectTrace fills a PassFields through Add and its helpers; TraceValue looks
 * a field up by name, and WriteTraceLine writes them all out. Each value is formatted as JSON text
 * when it is added, so the writer copies it without quoting. The order of adding is the order of
 * printing, and fields of one group must be added next to each other, or the group's object would
 * be opened twice.
 */
#include "trace.h"

#include <cstdarg>
#include <cstring>

#include "audio/sound.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "core/game_state.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "fx/sprite_effects.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "profile/high_scores.h"
#include "replay/new_game_carry.h"
#include "replay/state_digest.h"

namespace {

// Takes the table by reference so that its length comes from its type. Each row in use adds one,
// whatever nonzero number in_use holds.
template <typename T, int N>
int CountInUse(const T (&table)[N]) {
    int n = 0;
    for (const T& entry : table) n += entry.in_use != 0;
    return n;
}

// Lets the compiler check the arguments against the format, which is parameter 3, with the values
// from parameter 4 on.
void Add(PassFields* r, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Keeps the name pointer without copying the text, so the name must outlive the record: a literal
// or static storage. A full record drops further fields, and a value is cut to 63 characters plus
// the terminator.
void Add(PassFields* r, const char* name, const char* format, ...) {
    if (r->count >= PassFields::kMaxFields) return;
    r->name[r->count] = name;
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(r->value[r->count], PassFields::kValueSize, format, args);
    va_end(args);
    ++r->count;
}

// Writes the numbers of the requested sounds as a JSON array, straight into the next free value.
// Requests 3 and 12 give "[", "[3", "[3,12" and then "[3,12]", with used going 1, 2, 5.
void AddSoundRequests(PassFields* r) {
    if (r->count >= PassFields::kMaxFields) return;
    char* out = r->value[r->count];
    int used = std::snprintf(out, PassFields::kValueSize, "[");
    bool first = true;
    // snprintf returns the length it wanted to write, so used can pass the size of the value; this
    // test and the one after the loop keep out + used inside it.
    for (int n = 0; n < SE_TABLE_SIZE && used < PassFields::kValueSize; ++n) {
        if (se_request[n] != 1) continue;
        used += std::snprintf(out + used, static_cast<size_t>(PassFields::kValueSize - used),
                              first ? "%d" : ",%d", n);
        first = false;
    }
    if (used < PassFields::kValueSize) {
        std::snprintf(out + used, static_cast<size_t>(PassFields::kValueSize - used), "]");
    }
    r->name[r->count++] = "se";
}

// The group of a "group.name" field, as a length; 0 for a top-level field.
size_t GroupLength(const char* name) {
    const char* dot = std::strchr(name, '.');
    return dot ? static_cast<size_t>(dot - name) : 0;
}

// Every row of the new-game carry table, as "carry.<name>".
void AddCarry(PassFields* r) {
    // Built once, on the first call, and kept for the life of the program, because the records
    // hold pointers to these names.
    static const struct Names {
        char text[CARRY_ROWS][32];
        Names() {
            for (int i = 0; i < CARRY_ROWS; ++i) {
                std::snprintf(text[i], sizeof text[i], "carry.%s", kCarryRows[i].name);
            }
        }
    } names;
    for (int i = 0; i < CARRY_ROWS; ++i) {
        const CarryRow& row = kCarryRows[i];
        // A row points to either a whole number or a real one; a null whole means the value is
        // behind real.
        if (row.whole) {
            Add(r, names.text[i], "%d", *row.whole);
        } else {
            Add(r, names.text[i], "%.3f", *row.real);
        }
    }
}

}  // namespace

void CollectTrace(int pass, PassFields* r) {
    r->pass = pass;
    // Starting again from 0 lets one record be reused for each pass; texts left beyond count are
    // not read.
    r->count = 0;
    int groups = 0, bullets = 0;
    // Bullets count only in groups with a nonzero status: two such groups with 5 and 3 bullets in
    // use give 2 groups and 8 bullets.
    for (const Shot& group : shot) {
        if (group.status == 0) continue;
        ++groups;
        bullets += CountInUse(group.bullet);
    }
    const int boss_bullets = boss_shot.in_use ? CountInUse(boss_shot.bullet) : 0;

    Add(r, "func_state", "%d", func_state);
    Add(r, "stage_count", "%d", stage_count);
    Add(r, "frame_count", "%d", frame_count);
    Add(r, "player.state", "%d", player.state);
    Add(r, "player.x", "%.3f", player.x);
    Add(r, "player.y", "%.3f", player.y);
    Add(r, "player.lives", "%d", player.lives);
    Add(r, "player.power", "%d", player.power);
    Add(r, "player.spell_gauge", "%.3f", player.spell_gauge);
    Add(r, "player.score", "%d", player.score);
    Add(r, "player.graze", "%d", player.graze);
    Add(r, "player.point", "%d", player.point);
    Add(r, "player.invincible", "%d", player.invincible);
    Add(r, "counts.player_shots", "%d", CountInUse(player_shot));
    Add(r, "counts.enemies", "%d", CountInUse(enemy));
    Add(r, "counts.bullet_groups", "%d", groups);
    Add(r, "counts.bullets", "%d", bullets);
    Add(r, "counts.boss_bullets", "%d", boss_bullets);
    Add(r, "counts.lasers", "%d", CountInUse(laser));
    Add(r, "counts.items", "%d", CountInUse(item));
    Add(r, "counts.effects", "%d", CountInUse(effect));
    Add(r, "boss.active", "%d", boss.active);
    Add(r, "boss.phase", "%d", boss.phase);
    Add(r, "boss.state", "%d", boss.state);
    Add(r, "boss.hp", "%d", boss.hp);
    Add(r, "boss.hp_max", "%d", boss.hp_max);
    Add(r, "boss.x", "%.3f", boss.x);
    Add(r, "boss.y", "%.3f", boss.y);
    Add(r, "hiscore", "%lld", HighScoreShown());  // the panel's HISCORE row
    AddSoundRequests(r);
    AddCarry(r);
    // Every bit of the state a replay's checkpoints compare, where the fields
    // above are rounded: a difference in the last bit of one bullet's place
    // shows on the pass it appears, on whatever machine it was played.
    Add(r, "state", "\"%016llx\"", static_cast<unsigned long long>(GameStateDigest()));
}

// The text returned lies inside the record, so it changes when the record is filled again.
const char* TraceValue(const PassFields& r, const char* name) {
    for (int i = 0; i < r.count; ++i) {
        if (std::strcmp(r.name[i], name) == 0) return r.value[i];
    }
    return nullptr;
}

void WriteTraceLine(std::FILE* out, const PassFields& r, std::int64_t work_us) {
    // The pass comes first and has no comma, so each top-level field after it can begin with one.
    std::fprintf(out, "{\"pass\":%d", r.pass);
    const char* open_group = nullptr;
    size_t open_length = 0;
    for (int i = 0; i < r.count; ++i) {
        const char* name = r.name[i];
        const size_t group = GroupLength(name);
        // open_group points at a whole field name, not just its group, so both the length and the
        // letters are compared. For "player.x" the length is 6.
        const bool same_group =
            open_group && group == open_length && std::strncmp(name, open_group, group) == 0;
        // A top-level field closes the group too: "hiscore" after "boss.y" ends the boss object.
        if (open_group && !same_group) {
            std::fputc('}', out);
            open_group = nullptr;
        }
        if (group && !same_group) {
            std::fprintf(out, ",\"%.*s\":{", static_cast<int>(group), name);
            open_group = name;
            open_length = group;
            // The first field in a group takes no comma. Skipping the group and its dot turns
            // "player.x" into "x".
            std::fprintf(out, "\"%s\":%s", name + group + 1, r.value[i]);
        } else if (group) {
            std::fprintf(out, ",\"%s\":%s", name + group + 1, r.value[i]);
        } else {
            std::fprintf(out, ",\"%s\":%s", name, r.value[i]);
        }
    }
    // Needed when the last field belongs to a group, as nothing after it would close the object.
    if (open_group) std::fputc('}', out);
    std::fprintf(out, ",\"work_us\":%lld}\n", static_cast<long long>(work_us));
}
