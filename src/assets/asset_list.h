// Every file under item/ that the game reads and tools/assetgen writes: one
// row per file. The catalogue, the scenery, the title card and the music load
// from it; the generator makes exactly these files, each at the size its row
// gives; the tests walk it. Nothing here loads or draws: the generator
// includes this header on its own.
#pragma once

// One name per file, in the order of the rows below. The catalogue's loading
// order is its own (assets/catalogue.cpp); files the catalogue does not load
// come after the ones it does.
enum AssetId {
    // Whole pictures.
    ASSET_TITLE,
    // Values count up from ASSET_TITLE at 0, so this is 1, and each name doubles as the index of
    // its row in asset_files. A name added in the middle shifts the ones after it, so its row must
    // go in at the same place; RowsInOrder stops the build otherwise.
    ASSET_PAUSE,
    ASSET_GAME_OVER,
    ASSET_RESULTS_BACKDROP,
    // One file with two uses: the catalogue loads it once for the top strip and once for the
    // bottom strip, so a change to this picture shows at both edges.
    ASSET_FRAME_TOP,
    ASSET_FRAME_LEFT,
    ASSET_STATUS_PANEL,
    ASSET_HIT_MARK,
    ASSET_BALL,
    ASSET_BOMB_GLOW,
    ASSET_BOMB_RING,
    ASSET_BOMB_CUTIN,
    ASSET_LIFE,
    ASSET_BOSS_MAGIC_CIRCLE,
    ASSET_BOSS_LIGHT_RAYS,
    ASSET_BOSS_FOAM_SWIRL,
    ASSET_HP_BAR_RED,
    ASSET_HP_BAR_BLUE,
    ASSET_BOSS_PORTRAIT,
    // Also loaded twice by the catalogue, into img_player_shot and img_player_shot2.
    ASSET_PLAYER_SHOT,
    ASSET_BOSS_BACKDROP,
    // Sheets cut into cells. The bullet rows follow the bullet kinds (enemy/bullets.h).
    ASSET_BULLET_ORB_LARGE,
    // The place within this run is the bullet kind: the large orb is kind 0, this one kind 1, and
    // so on to the star at 11. The catalogue writes those kinds out as row numbers of img_bullet,
    // so reordering the names here means changing its rows too.
    ASSET_BULLET_ORB,
    ASSET_BULLET_NEEDLE,
    ASSET_BULLET_RICE,
    ASSET_BULLET_RING,
    ASSET_BULLET_DROP,
    ASSET_BULLET_ARROWHEAD,
    ASSET_BULLET_CHARM,
    ASSET_BULLET_KUNAI,
    ASSET_BULLET_CRYSTAL,
    ASSET_BULLET_DOT,
    // BULLET_PICTURE_ROWS counts from the large orb to this name. A new bullet sheet placed after
    // the star would fall outside the count unless the constant is changed to end at the new name.
    ASSET_BULLET_STAR,
    // The sheet has two cells, red and blue, while its handle table in the catalogue holds ten;
    // the other eight stay 0. The source sheet below works the same way.
    ASSET_LASER,
    ASSET_LASER_SOURCE,
    ASSET_VANISH,
    ASSET_BOSS,
    ASSET_PLAYER,
    ASSET_ENEMY,
    // The item rows follow the item kinds (player/items.h).
    ASSET_ITEM_POWER,
    ASSET_ITEM_GAUGE,
    // The one item sheet with 15-pixel cells; the other five use 35. It still has two cells, a
    // face and a halo, and the catalogue asserts that by name.
    ASSET_ITEM_SCORE,
    ASSET_ITEM_POINT,
    ASSET_ITEM_POWER_BIG,
    // The last item kind, and the end point of ITEM_PICTURE_ROWS, just as the star is for the
    // bullets.
    ASSET_ITEM_POINT_BIG,
    ASSET_DIGITS_PANEL,
    // Must keep the same number of cells as the panel digits: the catalogue takes DIGIT_CELLS from
    // the panel sheet and uses it for both handle tables.
    ASSET_DIGITS_RESULTS,
    ASSET_MENU_WORDS_ON,
    // Must match the highlighted sheet cell for cell, since one word index picks from both.
    // MENU_WORD_CELLS comes from the highlighted sheet alone.
    ASSET_MENU_WORDS_OFF,
    ASSET_RESULT_LABELS,
    ASSET_RANKS,
    // The English twins of the pictures with words, drawn in their place when
    // the language is English (assets/language.h).
    ASSET_TITLE_EN,
    // A twin keeps the size of the picture it replaces, here 256 by 80 for both, so it can be
    // drawn at the same place without other changes.
    ASSET_PAUSE_EN,
    ASSET_GAME_OVER_EN,
    ASSET_STATUS_PANEL_EN,
    ASSET_BOMB_CUTIN_EN,
    ASSET_BOSS_PORTRAIT_EN,
    // The only twin that is a sheet. Its handle table is sized by the cells of
    // ASSET_RESULT_LABELS, so the two need the same six rows in the same order.
    ASSET_RESULT_LABELS_EN,
    // Pictures loaded when they are needed, not by the catalogue.
    ASSET_SCENERY_MIST,
    // This and the three other names of this group have rows below but no entry in the catalogue's
    // load table, so LoadAssets never fills a handle for them.
    ASSET_SCENERY_GROVE,
    ASSET_STAGE_CARD,
    ASSET_STAGE_CARD_EN,
    // Sound effects, in the order of their sound numbers (audio/sound.h).
    ASSET_SE_ENEMY_SHOT,
    // The catalogue pairs each effect with its se_sound slot by name, not by its distance from the
    // first effect, so a slip in order here would not send a sound to the wrong slot there.
    ASSET_SE_ENEMY_DOWN,
    ASSET_SE_SHOT,
    ASSET_SE_PLAYER_DOWN,
    ASSET_SE_HIT,
    ASSET_SE_BOSS_DOWN,
    ASSET_SE_NO_GAUGE,
    ASSET_SE_BOSS_CHANGE,
    ASSET_SE_COUNT,
    ASSET_SE_GRAZE,
    ASSET_SE_BOMB,
    ASSET_SE_BOMB_RELEASE,
    ASSET_SE_EXTEND,
    ASSET_SE_DECIDE,
    ASSET_SE_CURSOR,
    ASSET_SE_PAUSE,
    ASSET_SE_RESULT,
    ASSET_SE_RANK_S,
    ASSET_SE_RANK_A,
    ASSET_SE_RANK_B,
    ASSET_SE_IMPACT,
    ASSET_SE_ACTIVATE,
    ASSET_SE_ITEM,
    // Music: "item/music/<stage>_<track>.ogg" of stage 0 (audio/sound.h's track numbers).
    ASSET_MUSIC_STAGE,
    ASSET_MUSIC_BOSS,
    // The ids run on without a gap but the track numbers do not: the files are 0_0, 0_1 and 0_3.
    // AssetAfter(ASSET_MUSIC_STAGE, 2) therefore gives this row, whose track number is 3, so a
    // track number cannot be used as an offset.
    ASSET_MUSIC_TITLE,
    // Not a file: it gives the length of asset_files. It has to stay last, or the ids after it
    // would have no row.
    ASSET_COUNT
};

// Both ends belong to the run, hence the 1: the large orb is 21 and the star 32, so 32 - 21 + 1
// gives 12 kinds. The catalogue sizes img_bullet by this.
constexpr int BULLET_PICTURE_ROWS = ASSET_BULLET_STAR - ASSET_BULLET_ORB_LARGE + 1;
// Counted the same way: from 39 to 44 makes 6 item kinds, the rows of img_item.
constexpr int ITEM_PICTURE_ROWS = ASSET_ITEM_POINT_BIG - ASSET_ITEM_POWER + 1;

// Tells which fields of a row carry meaning. The catalogue only asks whether a row is a picture
// and loads anything else as a sound effect, which is why no music row may appear in its table.
enum AssetKind {
    ASSET_PICTURE,       // PNG, RGBA
    ASSET_SOUND_EFFECT,  // 16-bit mono PCM WAV, 44100 Hz
    ASSET_MUSIC,         // Ogg Vorbis, 44100 Hz stereo, looping
};

// A plain aggregate that is built at compile time. The order of the fields matters because the
// four helpers below fill them by position. The pointers refer to string literals, so a row owns
// nothing and can be copied freely.
struct AssetFile {
    // Repeats the row's own index, so that RowsInOrder can prove that the row stands where its
    // name says.
    AssetId id;
    AssetKind kind;
    // The spelling is the file's name on disk, with full-width digits and letters in some rows
    // (枠１.png, Ｓランク.wav); the half-width forms are other characters and would name other files.
    const char* path;  // under the game folder, UTF-8
    int columns;       // pictures: cells across (1 for a whole picture); 0 for sounds
    int rows;          // pictures: cells down (1 for a whole picture); 0 for sounds
    int cell_w;        // pictures: pixels of one cell (the whole picture's size
    int cell_h;        //   for a whole picture); 0 for sounds
    int volume;        // sound effects: the SetSoundVolume value (0-255); 0 otherwise
    const char* what;  // what it shows or sounds like

    // Cells cut from the picture, numbered row by row from the top left.
    constexpr int Cells() const { return columns * rows; }
    // Size of the whole file in pixels, derived so that a row cannot disagree with its own grid.
    // The ship's sheet is 4 x 73 = 292 wide and 3 x 73 = 219 high; a sound gives 0 for both.
    constexpr int Width() const { return columns * cell_w; }
    constexpr int Height() const { return rows * cell_h; }
};

namespace asset_rows {

// A whole picture is stored as a grid of one cell as large as the picture. Width and Height then
// need no special case, and the catalogue recognises it by Cells() being 1.
constexpr AssetFile Picture(AssetId id, const char* path, int w, int h, const char* what) {
    return AssetFile{id, ASSET_PICTURE, path, 1, 1, w, h, 0, what};
}
// The size asked for is that of one cell, not of the file: the panel digits pass 10, 1, 16, 18 and
// the file is 160 by 18.
constexpr AssetFile Sheet(AssetId id, const char* path, int columns, int rows, int cell_w,
                          int cell_h, const char* what) {
    // The four grid values are all ints, so swapping two of them here or in a call still compiles.
    // RowsInOrder only sees whether they are at least 1.
    return AssetFile{id, ASSET_PICTURE, path, columns, rows, cell_w, cell_h, 0, what};
}
// The volume is part of the row, so the level of an effect is changed in the table below and not
// where it is played.
constexpr AssetFile Sound(AssetId id, const char* path, int volume, const char* what) {
    // The zeros are the grid and cell size. They make Cells() 0, which RowsInOrder accepts because
    // it checks the grid of pictures only.
    return AssetFile{id, ASSET_SOUND_EFFECT, path, 0, 0, 0, 0, volume, what};
}
// Takes no volume: the field is stored as 0 and means "not given here", not silence.
constexpr AssetFile Music(AssetId id, const char* path, const char* what) {
    return AssetFile{id, ASSET_MUSIC, path, 0, 0, 0, 0, 0, what};
}

}  // namespace asset_rows

// clang-format off
inline constexpr AssetFile asset_files[ASSET_COUNT] = {
    asset_rows::Picture(ASSET_TITLE, "item/picture/背景/タイトル.png", 640, 480,
        "title screen: a moonlit shore at night, a maple branch and the game's name"),
    asset_rows::Picture(ASSET_PAUSE, "item/picture/枠/一時停止.png", 256, 80,
        "PAUSE on a dark ribbon"),
    asset_rows::Picture(ASSET_GAME_OVER, "item/picture/枠/ゲームオーバー.png", 406, 100,
        "GAME OVER on a dark ribbon"),
    asset_rows::Picture(ASSET_RESULTS_BACKDROP, "item/picture/枠/クリア.png", 384, 448,
        "results backdrop: a dark sheet with a gold border, the rows' guide lines, a faint maple "
        "leaf and STAGE CLEAR at its foot"),
    asset_rows::Picture(ASSET_FRAME_TOP, "item/picture/枠/枠３.png", 640, 16,
        "top strip of the screen frame, indigo lacquer with a gold trim; drawn at the bottom too"),
    asset_rows::Picture(ASSET_FRAME_LEFT, "item/picture/枠/枠２.png", 32, 448,
        "left strip of the screen frame"),
    asset_rows::Picture(ASSET_STATUS_PANEL, "item/picture/枠/枠１.png", 224, 480,
        "status panel right of the playfield: labelled value boxes and the emblem"),
    asset_rows::Picture(ASSET_HIT_MARK, "item/picture/そのほか/atari.png", 20, 20,
        "the ship's hit point in slow mode: a white point in a red ring"),
    asset_rows::Picture(ASSET_BALL, "item/picture/そのほか/ball.png", 16, 16,
        "option ball beside the ship: an amber orb with a maple leaf"),
    asset_rows::Picture(ASSET_BOMB_GLOW, "item/picture/エフェクト/bom.png", 180, 180,
        "bomb glow: a warm square field, the bomb's reach"),
    asset_rows::Picture(ASSET_BOMB_RING, "item/picture/エフェクト/bom1.png", 128, 128,
        "bomb ring: a thin golden circle"),
    asset_rows::Picture(ASSET_BOMB_CUTIN, "item/picture/キャラクタ/楓bom.png", 360, 480,
        "the bomb's cut-in: a great maple leaf and the ship's name"),
    asset_rows::Picture(ASSET_LIFE, "item/picture/そのほか/life.png", 16, 16,
        "life icon of the status panel: a small maple leaf"),
    asset_rows::Picture(ASSET_BOSS_MAGIC_CIRCLE, "item/picture/エフェクト/bossback.png", 256, 256,
        "boss aura: a magic circle, a seven-pointed star in rings of water script"),
    asset_rows::Picture(ASSET_BOSS_LIGHT_RAYS, "item/picture/エフェクト/bossback3.png", 256, 256,
        "boss aura: twelve soft rays of pale blue light"),
    asset_rows::Picture(ASSET_BOSS_FOAM_SWIRL, "item/picture/エフェクト/bossback4.png", 128, 128,
        "boss aura: a small three-armed swirl of foam; three wander round the boss"),
    asset_rows::Picture(ASSET_HP_BAR_RED, "item/picture/枠/hp.png", 1, 5,
        "one column of the boss's hit-point bar in red, over the stage scenery"),
    asset_rows::Picture(ASSET_HP_BAR_BLUE, "item/picture/枠/hp_boss.png", 1, 5,
        "one column of the boss's hit-point bar in blue, over the boss backdrop"),
    asset_rows::Picture(ASSET_BOSS_PORTRAIT, "item/picture/キャラクタ/渚グラ.png", 256, 384,
        "the boss's cut-in at a phase change: a great drop of water and her name"),
    asset_rows::Picture(ASSET_PLAYER_SHOT, "item/picture/弾/myb1.png", 12, 34,
        "the ship's shot: an amber needle with a white head"),
    asset_rows::Picture(ASSET_BOSS_BACKDROP, "item/picture/背景/scroll0.png", 384, 480,
        "deep water scrolling behind the boss in some phases; repeats downward"),

    asset_rows::Sheet(ASSET_BULLET_ORB_LARGE, "item/picture/弾/b0.png", 5, 1, 76, 76,
        "bullets: large orb with a halo, one cell per colour"),
    asset_rows::Sheet(ASSET_BULLET_ORB, "item/picture/弾/b1.png", 6, 1, 22, 22,
        "bullets: small orb"),
    asset_rows::Sheet(ASSET_BULLET_NEEDLE, "item/picture/弾/b2.png", 10, 1, 5, 120,
        "bullets: long needle of light"),
    asset_rows::Sheet(ASSET_BULLET_RICE, "item/picture/弾/b3.png", 5, 1, 19, 34,
        "bullets: rice grain"),
    asset_rows::Sheet(ASSET_BULLET_RING, "item/picture/弾/b4.png", 10, 1, 38, 38,
        "bullets: ring with a bright heart"),
    asset_rows::Sheet(ASSET_BULLET_DROP, "item/picture/弾/b5.png", 3, 1, 14, 16,
        "bullets: water drop, round end leading"),
    asset_rows::Sheet(ASSET_BULLET_ARROWHEAD, "item/picture/弾/b6.png", 3, 1, 14, 18,
        "bullets: arrowhead"),
    asset_rows::Sheet(ASSET_BULLET_CHARM, "item/picture/弾/b7.png", 4, 1, 20, 25,
        "bullets: paper charm with a mark in its middle"),
    asset_rows::Sheet(ASSET_BULLET_KUNAI, "item/picture/弾/b8.png", 10, 1, 12, 18,
        "bullets: kunai, a blade with a ring at the grip"),
    asset_rows::Sheet(ASSET_BULLET_CRYSTAL, "item/picture/弾/b9.png", 3, 1, 13, 19,
        "bullets: crystal"),
    asset_rows::Sheet(ASSET_BULLET_DOT, "item/picture/弾/b10.png", 8, 1, 8, 8,
        "bullets: tiny dot"),
    asset_rows::Sheet(ASSET_BULLET_STAR, "item/picture/弾/b11.png", 8, 1, 35, 32,
        "bullets: five-pointed star"),
    asset_rows::Sheet(ASSET_LASER, "item/picture/弾/l0.png", 2, 1, 30, 460,
        "the boss's laser beam, red and blue: a white core in a coloured sheath"),
    asset_rows::Sheet(ASSET_LASER_SOURCE, "item/picture/弾/l0_moto.png", 2, 1, 70, 70,
        "the laser's source, red and blue: a star of light"),
    asset_rows::Sheet(ASSET_VANISH, "item/picture/エフェクト/消滅.png", 5, 1, 140, 140,
        "vanishing bursts, one per colour: a shock ring with sparks"),
    asset_rows::Sheet(ASSET_BOSS, "item/picture/キャラクタ/渚.png", 2, 1, 60, 60,
        "the boss: a pearl drop in a crown of waves, leaning right, then left"),
    asset_rows::Sheet(ASSET_PLAYER, "item/picture/キャラクタ/楓.png", 4, 3, 73, 73,
        "the ship, a maple-leaf craft: rows flying straight, banking right, banking left; "
        "four engine steps each"),
    asset_rows::Sheet(ASSET_ENEMY, "item/picture/キャラクタ/敵.png", 3, 3, 32, 32,
        "water spirits: rows facing left, ahead, right; three sway steps each"),
    asset_rows::Sheet(ASSET_ITEM_POWER, "item/picture/アイテム/p0.png", 2, 1, 35, 35,
        "power item P: face, then halo"),
    asset_rows::Sheet(ASSET_ITEM_GAUGE, "item/picture/アイテム/p1.png", 2, 1, 35, 35,
        "gauge item G: face, then halo"),
    asset_rows::Sheet(ASSET_ITEM_SCORE, "item/picture/アイテム/p2.png", 2, 1, 15, 15,
        "small blue score point: a sparkle, then its halo"),
    asset_rows::Sheet(ASSET_ITEM_POINT, "item/picture/アイテム/p3.png", 2, 1, 35, 35,
        "point item 点: face, then halo"),
    asset_rows::Sheet(ASSET_ITEM_POWER_BIG, "item/picture/アイテム/p4.png", 2, 1, 35, 35,
        "big power item, gold-rimmed P: face, then halo"),
    asset_rows::Sheet(ASSET_ITEM_POINT_BIG, "item/picture/アイテム/p5.png", 2, 1, 35, 35,
        "big point item, gold-rimmed 点: face, then halo"),
    asset_rows::Sheet(ASSET_DIGITS_PANEL, "item/picture/枠/2.png", 10, 1, 16, 18,
        "digits 0-9 in dark ink, for the status panel's light boxes"),
    asset_rows::Sheet(ASSET_DIGITS_RESULTS, "item/picture/枠/3.png", 10, 1, 16, 18,
        "digits 0-9 in light gold, for the results screen"),
    asset_rows::Sheet(ASSET_MENU_WORDS_ON, "item/picture/枠/mozi.png", 1, 9, 200, 60,
        "menu words, highlighted: START PRACTICE REPLAY MUSIC ROOM OPTION QUIT, then "
        "CONTINUE RETRY TITLE"),
    asset_rows::Sheet(ASSET_MENU_WORDS_OFF, "item/picture/枠/mozi2.png", 1, 9, 200, 60,
        "menu words, plain, in the same order"),
    asset_rows::Sheet(ASSET_RESULT_LABELS, "item/picture/枠/成績.png", 1, 6, 200, 50,
        "results labels: SCORE PLAYER GAUGE GRAZE TOTAL RANK"),
    asset_rows::Sheet(ASSET_RANKS, "item/picture/枠/4.png", 6, 1, 84, 100,
        "rank letters S A B C D E, best first"),
    asset_rows::Picture(ASSET_TITLE_EN, "item/picture/背景/タイトル_en.png", 640, 480,
        "the title screen with its subtitle in English"),
    asset_rows::Picture(ASSET_PAUSE_EN, "item/picture/枠/一時停止_en.png", 256, 80,
        "PAUSE on a dark ribbon, its subtitle in English"),
    asset_rows::Picture(ASSET_GAME_OVER_EN, "item/picture/枠/ゲームオーバー_en.png", 406, 100,
        "GAME OVER on a dark ribbon, its subtitle in English"),
    asset_rows::Picture(ASSET_STATUS_PANEL_EN, "item/picture/枠/枠１_en.png", 224, 480,
        "the status panel with the emblem's names in English"),
    asset_rows::Picture(ASSET_BOMB_CUTIN_EN, "item/picture/キャラクタ/楓bom_en.png", 360, 480,
        "the bomb's cut-in with the ship's name and the bomb's in English"),
    asset_rows::Picture(ASSET_BOSS_PORTRAIT_EN, "item/picture/キャラクタ/渚グラ_en.png", 256, 384,
        "the boss's cut-in with her name and title in English"),
    asset_rows::Sheet(ASSET_RESULT_LABELS_EN, "item/picture/枠/成績_en.png", 1, 6, 200, 50,
        "results labels with their small words in English, in the same order"),

    asset_rows::Picture(ASSET_SCENERY_MIST, "item/picture/背景/back0.png", 624, 624,
        "scenery, the far wall: thin night mist; tiles both ways"),
    asset_rows::Picture(ASSET_SCENERY_GROVE, "item/picture/背景/backsen.png", 1012, 1012,
        "scenery, the side walls: cedar trunks with paper lanterns under a dark canopy"),
    asset_rows::Picture(ASSET_STAGE_CARD, "item/picture/枠/subject0.png", 208, 120,
        "stage title card: STAGE 1 and the stage's name"),
    asset_rows::Picture(ASSET_STAGE_CARD_EN, "item/picture/枠/subject0_en.png", 208, 120,
        "stage title card with the stage's name in English"),

    asset_rows::Sound(ASSET_SE_ENEMY_SHOT, "item/SE/敵弾.wav", 14, "an enemy or the boss fires"),
    asset_rows::Sound(ASSET_SE_ENEMY_DOWN, "item/SE/撃破.wav", 32, "an enemy falls"),
    asset_rows::Sound(ASSET_SE_SHOT, "item/SE/ショット.wav", 32, "the ship fires a volley"),
    asset_rows::Sound(ASSET_SE_PLAYER_DOWN, "item/SE/自機消滅.wav", 64, "the ship is struck"),
    asset_rows::Sound(ASSET_SE_HIT, "item/SE/命中.wav", 32, "a shot or the bomb hits"),
    asset_rows::Sound(ASSET_SE_BOSS_DOWN, "item/SE/ボス撃破.wav", 64, "the boss is beaten"),
    asset_rows::Sound(ASSET_SE_NO_GAUGE, "item/SE/妖術０％.wav", 64, "bomb pressed, gauge empty"),
    asset_rows::Sound(ASSET_SE_BOSS_CHANGE, "item/SE/ボスチェンジ.wav", 14, "boss phase change"),
    asset_rows::Sound(ASSET_SE_COUNT, "item/SE/カウント.wav", 64, "tick of a low gauge"),
    asset_rows::Sound(ASSET_SE_GRAZE, "item/SE/かすり.wav", 24, "a bullet grazes the ship"),
    asset_rows::Sound(ASSET_SE_BOMB, "item/SE/ボム.wav", 64, "a bomb starts"),
    asset_rows::Sound(ASSET_SE_BOMB_RELEASE, "item/SE/ボム放.wav", 64,
        "a bomb starts, second layer"),
    asset_rows::Sound(ASSET_SE_EXTEND, "item/SE/1up.wav", 64, "an extra ship"),
    asset_rows::Sound(ASSET_SE_DECIDE, "item/SE/決定.wav", 64, "a menu item is chosen"),
    asset_rows::Sound(ASSET_SE_CURSOR, "item/SE/カーソル.wav", 13, "a menu cursor moves"),
    asset_rows::Sound(ASSET_SE_PAUSE, "item/SE/一時停止.wav", 34, "the game pauses"),
    asset_rows::Sound(ASSET_SE_RESULT, "item/SE/結果.wav", 255, "a results line shows"),
    asset_rows::Sound(ASSET_SE_RANK_S, "item/SE/Ｓランク.wav", 255, "fanfare of rank S"),
    asset_rows::Sound(ASSET_SE_RANK_A, "item/SE/Ａランク.wav", 255, "fanfare of rank A"),
    asset_rows::Sound(ASSET_SE_RANK_B, "item/SE/Ｂランク.wav", 255, "fanfare of rank B"),
    asset_rows::Sound(ASSET_SE_IMPACT, "item/SE/衝撃.wav", 32, "a boss phase ends"),
    asset_rows::Sound(ASSET_SE_ACTIVATE, "item/SE/発動.wav", 64, "the laser pattern fires"),
    asset_rows::Sound(ASSET_SE_ITEM, "item/SE/アイテムゲット.wav", 4, "an item is collected"),

    asset_rows::Music(ASSET_MUSIC_STAGE, "item/music/0_0.ogg", "the stage track"),
    asset_rows::Music(ASSET_MUSIC_BOSS, "item/music/0_1.ogg", "the boss track"),
    asset_rows::Music(ASSET_MUSIC_TITLE, "item/music/0_3.ogg", "the title track"),
};
// clang-format on

constexpr const AssetFile& Asset(AssetId id) {
    // A direct index with no search, which works because RowsInOrder has proved that each row sits
    // at its id. The id is not range-checked, so ASSET_COUNT must not be passed; in a constant
    // expression the compiler rejects it. The reference stays valid for the whole run.
    return asset_files[id];
}

// The id of the row `offset` rows after `first`: the k-th bullet or item row.
constexpr AssetId AssetAfter(AssetId first, int offset) {
    // Adding to an enum value gives an int, so the sum has to be cast back.
    // AssetAfter(ASSET_BULLET_ORB_LARGE, 3) is the rice grain. Nothing keeps the offset inside its
    // group: 12 from the same start is already ASSET_LASER, so callers stay below
    // BULLET_PICTURE_ROWS or ITEM_PICTURE_ROWS.
    return static_cast<AssetId>(static_cast<int>(first) + offset);
}

namespace asset_rows {

// Every row sits at its own id, and a picture row has a cell grid.
constexpr bool RowsInOrder() {
    // Runs in the compiler, through the assertion below, so it costs nothing when the game starts.
    for (int i = 0; i < ASSET_COUNT; ++i) {
        const AssetFile& row = asset_files[i];
        // The id test finds swapped rows. The null tests find missing ones: an array with too few
        // initialisers is filled up with zeroed rows, whose path and text are null. Too many rows
        // do not compile in the first place.
        if (row.id != i || row.path == nullptr || row.what == nullptr) return false;
        // A grid with a zero in it would give a picture no cells or no pixels. Sounds skip this
        // test, since their grid is meant to be 0.
        if (row.kind == ASSET_PICTURE && (row.Cells() < 1 || row.cell_w < 1 || row.cell_h < 1))
            return false;
    }
    return true;
}
// Checked in each source file that includes this header, so a bad edit to the names or the rows
// breaks the build instead of loading the wrong file.
static_assert(RowsInOrder(), "a row of asset_files is out of place or has no cells");

}  // namespace asset_rows
