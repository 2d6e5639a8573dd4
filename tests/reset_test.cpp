/*
 * Checks that a new game puts the shared game state back to its starting values, and that doing so
 * does not touch bullet memory no game has used. The tests write junk straight into the global
 * tables, call ResetGame, then compare whole objects byte by byte as well as single fields.
 * SetDefaults fills start-up tables that a reset must leave alone, so it runs before the first
 * ResetGame of a test. The bullet pool is tested apart from the other tables, because there the
 * cost counts too: pages of unused groups must stay out of memory.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "enemy/schedule.h"
#include "fx/screen_effects.h"
#include "fx/sprite_effects.h"
#include "headless_platform.h"
#include "input/input.h"
#include "main/game_loop.h"
#include "main/new_game.h"
#include "player/bomb.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"

namespace {

// Filling with 0x5A rather than 0 makes a field that nobody wrote stand out: a 32-bit int would
// read 1515870810. This overwrites raw bytes without running constructors or destructors, so it
// suits only plain data; a string or vector member would lose its storage.
template <typename T>
void Dirty(T& table) {
    std::memset(static_cast<void*>(&table), 0x5A, sizeof table);
}

bool AllZero(const void* p, size_t n) {
    const unsigned char* bytes = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// Taking the table by reference keeps an array's full type, so sizeof covers all its elements and
// not just a pointer. Padding bytes are compared too, so an object passes only if its whole memory
// was cleared.
template <typename T>
bool AllZero(const T& table) {
    return AllZero(&table, sizeof table);
}

// Resident size of the process in bytes.
long ResidentBytes() {
    long pages_total = 0;
    long pages_resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    // Both statm fields count pages, total size first and resident size second. The total is read
    // only to reach the second number, which is then multiplied by the page size.
    const int got = std::fscanf(f, "%ld %ld", &pages_total, &pages_resident);
    std::fclose(f);
    return got == 2 ? pages_resident * sysconf(_SC_PAGESIZE) : -1;
}

using ResetTest = HeadlessPlatform;

TEST_F(ResetTest, SetDefaultsFillsButtonMapBulletKindsAndStageTables) {
    Dirty(button_map);
    Dirty(bullet_kind_info);
    // Start from values that differ from the expected 0 and 250, so that the checks pass only if
    // SetDefaults writes both.
    stage_no = 3;
    title_card_frame[0] = -1;
    SetDefaults();
    EXPECT_EQ(button_map.left, 1);
    EXPECT_EQ(button_map.up, 3);
    EXPECT_EQ(button_map.right, 2);
    EXPECT_EQ(button_map.down, 0);
    EXPECT_EQ(button_map.shot, 4);
    EXPECT_EQ(button_map.bomb, 6);
    EXPECT_EQ(button_map.slow, 9);
    EXPECT_EQ(button_map.spare1, 13);
    EXPECT_EQ(button_map.spare2, 7);
    EXPECT_EQ(button_map.pause, 10);
    EXPECT_EQ(stage_no, 0);
    EXPECT_EQ(title_card_frame[0], 250);

    const double radius[BULLET_KIND_COUNT] = {17.0, 4.0, 2.5, 2.0, 2.0, 3.5,
                                              2.0,  2.5, 1.5, 2.0, 1.0, 2.0};
    const int colours[BULLET_KIND_COUNT] = {5, 6, 10, 5, 10, 3, 3, 4, 10, 3, 8, 8};
    for (int k = 0; k < BULLET_KIND_COUNT; ++k) {
        EXPECT_EQ(bullet_kind_info[k].radius, radius[k]) << "kind " << k;
        EXPECT_EQ(bullet_kind_info[k].colours, colours[k]) << "kind " << k;
        EXPECT_EQ(bullet_kind_info[k].spins, 0) << "kind " << k;
    }
    EXPECT_EQ(bullet_kind_info[2].width, 5);
    EXPECT_EQ(bullet_kind_info[2].height, 120);
    EXPECT_EQ(bullet_kind_info[7].width, 20);  // not the 20 x 25 of its picture cells
    EXPECT_EQ(bullet_kind_info[7].height, 20);
    EXPECT_EQ(bullet_kind_info[11].width, 35);
    EXPECT_EQ(bullet_kind_info[11].height, 32);
}

TEST_F(ResetTest, NewGameClearsEveryTableAndSetsTheStartingValues) {
    SetDefaults();
    Dirty(player);
    Dirty(enemy);
    Dirty(laser);
    Dirty(enemy_order);
    Dirty(player_shot);
    Dirty(effect);
    Dirty(defeat_marker);
    Dirty(shake);
    Dirty(boss);
    Dirty(title_card);
    Dirty(item);
    Dirty(boss_shot);
    bomb_start = 1;
    bomb_frame = 7;
    music_phase = MUSIC_BOSS_PLAYING;
    stage_loop_ms = 1;
    boss_loop_ms = 2;
    title_music_on = 1;
    music_sound = 42;
    stage_count = 2500;
    world_brightness = WORLD_DIMMED;
    // Unlike the values above, frame_count and fade must come through ResetGame unchanged, so they
    // get recognisable values that are checked at the end.
    frame_count = 12345;
    fade = Fade{1, 10, FADE_OUT, 90, 200.0};

    ResetGame();

    EXPECT_EQ(stage_count, 1);
    EXPECT_TRUE(AllZero(enemy));
    EXPECT_TRUE(AllZero(laser));
    EXPECT_TRUE(AllZero(enemy_order));
    EXPECT_TRUE(AllZero(player_shot));
    EXPECT_TRUE(AllZero(effect));
    EXPECT_TRUE(AllZero(defeat_marker));
    EXPECT_TRUE(AllZero(shake));
    EXPECT_TRUE(AllZero(item));
    EXPECT_TRUE(AllZero(boss_shot));
    EXPECT_EQ(bomb_start, 0);
    EXPECT_EQ(bomb_frame, 0);

    // The player: only the starting values are non-zero.
    Player p;
    // memcpy brings the padding along, so AllZero(p) still judges every byte of the live player.
    // Working on a copy lets the checked fields be blanked without altering the game state.
    std::memcpy(static_cast<void*>(&p), &player, sizeof p);
    EXPECT_EQ(p.x, 192.0);
    EXPECT_EQ(p.y, 336.0);
    EXPECT_EQ(p.spell_gauge, 10.0);
    EXPECT_EQ(p.power, 300);
    EXPECT_EQ(p.lives, 3);
    // With the five expected starting values blanked, a non-zero byte left in the copy belongs to
    // something the reset missed.
    p.x = p.y = p.spell_gauge = 0.0;
    p.power = p.lives = 0;
    EXPECT_TRUE(AllZero(p));
    EXPECT_EQ(world_brightness, WORLD_BRIGHT);

    // The boss: entry frames, last phases and the two phase tables.
    Boss b;
    std::memcpy(static_cast<void*>(&b), &boss, sizeof b);
    EXPECT_EQ(b.mid_entry_frame, 1000);
    EXPECT_EQ(b.final_entry_frame, 3000);
    EXPECT_EQ(b.mid_last_phase, 1);
    EXPECT_EQ(b.final_last_phase, 5);
    EXPECT_EQ(b.hp_max, 30000);
    const std::vector<int> hp(b.phase_hp, b.phase_hp + 7);
    const std::vector<int> backdrop(b.phase_backdrop, b.phase_backdrop + 7);
    EXPECT_EQ(hp, (std::vector<int>{30000, 30000, 30000, 50000, 50000, 40000, 0}));
    EXPECT_EQ(backdrop, (std::vector<int>{0, 1, 1, 1, 1, 1, 0}));
    b.mid_entry_frame = b.final_entry_frame = b.mid_last_phase = b.final_last_phase = 0;
    b.hp_max = 0;
    // Six of the seven entries are blanked in both tables; the seventh is expected to be 0
    // already, so AllZero(b) still covers it.
    std::memset(b.phase_hp, 0, 6 * sizeof(int));
    std::memset(b.phase_backdrop, 0, 6 * sizeof(int));
    EXPECT_TRUE(AllZero(b));

    TitleCard t = title_card;
    EXPECT_EQ(t.start_frame, 250);
    t.start_frame = 0;
    EXPECT_TRUE(AllZero(t));

    EXPECT_EQ(music_phase, MUSIC_NONE);
    EXPECT_EQ(title_music_on, 0);
    EXPECT_EQ(music_sound, 0);
    EXPECT_EQ(stage_loop_ms, 7999);
    EXPECT_EQ(boss_loop_ms, 3034);

    // What outlasts a game: the animation clock, the fade, the start-up tables.
    EXPECT_EQ(frame_count, 12345);
    EXPECT_EQ(fade.active, 1);
    EXPECT_EQ(fade.alpha, 200.0);
    EXPECT_EQ(bullet_kind_info[0].radius, 17.0);
    EXPECT_EQ(button_map.bomb, 6);
}

TEST_F(ResetTest, NewGameEmptiesTheBulletGroupsThatWereUsed) {
    SetDefaults();
    ResetGame();
    // Groups 0 and 1 are neighbours and 7 leaves a gap, so a reset that stopped at the first empty
    // group would fail. The marked bullets sit at slots 0, 100 and 700, plus slot 999 in each
    // group.
    for (int g : {0, 1, 7}) {
        shot[g].status = SHOT_OWNER_GONE;
        shot[g].frame = 300;
        shot[g].bullet[g * 100].in_use = 1;
        shot[g].bullet[999].x = 55.0;
        shot[g].bullet_end = SHOT_BULLET_MAX;
    }
    // The groups were written directly, so the mark is raised by hand to one past group 7. It is
    // only ever raised here, never lowered.
    if (shot_high_water < 8) shot_high_water = 8;
    ResetGame();
    for (int g = 0; g < 8; ++g) EXPECT_TRUE(AllZero(shot[g])) << "group " << g;
    EXPECT_EQ(shot_high_water, 0);
}

TEST_F(ResetTest, NewGameFreesATitleCardStillShowing) {
    SetDefaults();
    ResetGame();
    // A real image is needed: its handle must stop working after the reset, which a made-up number
    // could not show.
    const int card = CreateBlankImage(8, 8);
    ASSERT_GT(card, 0);
    title_card.active = 1;
    title_card.image = card;
    ResetGame();
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(card, &w, &h), -1) << "the abandoned card's picture is freed";
    EXPECT_EQ(title_card.image, 0);
}

TEST_F(ResetTest, TenNewGamesDoNotTouchTheUnusedBulletPool) {
    constexpr int kUsed = 4;  // groups a short game uses
    SetDefaults();
    ResetGame();  // every group is zero now
    // Hand the pages of the groups no game here uses back to the system: they
    // are zero, and stay zero-filled on demand. A reset that wrote over the
    // whole pool would bring them all back.
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // Round the start up and the end down to page borders, so that only whole pages inside unused
    // groups are given back. With 4096-byte pages, a start of 10000 becomes 12288 and an end of
    // 10000 becomes 8192. Group kUsed itself is left out as a margin.
    const std::uintptr_t from =
        (reinterpret_cast<std::uintptr_t>(&shot[kUsed + 1]) + page - 1) & ~(page - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(&shot[SHOT_MAX]) & ~(page - 1);
    const size_t length = to - from;
    void* region = reinterpret_cast<void*>(from);
    ASSERT_EQ(madvise(region, length, MADV_DONTNEED), 0);
    std::vector<unsigned char> resident(length / page);
    auto resident_pages = [&] {
        EXPECT_EQ(mincore(region, length, resident.data()), 0);
        size_t n = 0;
        // mincore writes one byte per page and defines only the lowest bit, which says whether the
        // page is resident, so the others are masked off.
        for (unsigned char r : resident) n += r & 1;
        return n;
    };
    // The later check means something only if the count starts at 0, so the test stops here if the
    // pages were not really released.
    ASSERT_EQ(resident_pages(), 0u);

    const long before = ResidentBytes();
    for (int game = 0; game < 10; ++game) {
        for (int g = 0; g < kUsed; ++g) {
            shot[g].status = SHOT_ACTIVE;
            shot[g].bullet[500].in_use = 1;
            // The end is one past the last used slot, so slot 500 gives 501.
            shot[g].bullet_end = 501;
        }
        if (shot_high_water < kUsed) shot_high_water = kUsed;
        ResetGame();
    }
    EXPECT_EQ(resident_pages(), 0u) << "of " << resident.size() << " pages of unused groups";
    // The second measure covers the whole process, so it also catches growth outside the pool. The
    // 32 MiB allowance leaves room for ordinary allocations.
    const long grown = ResidentBytes() - before;
    EXPECT_LT(grown, 32L * 1024 * 1024) << "resident size grew by " << grown << " bytes";
    // Shows that the resets still cleared the groups in use and did not pass merely by doing
    // nothing.
    EXPECT_EQ(shot[3].bullet[500].in_use, 0);
}

}  // namespace
