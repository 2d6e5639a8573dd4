#include "assets/catalogue.h"

int img_title;
int img_pause;
int img_gameover;
int img_clear;
int img_frame_top;
int img_frame_left;
int img_frame_bottom;
int img_frame_right;
int img_hitmark;
int img_ball;
int img_bomb;
int img_bomb_ring;
int img_bomb_cutin;
int img_life;
int img_boss_back;
int img_boss_back3;
int img_boss_back4;
int img_hp;
int img_hp_boss;
int img_boss_portrait;
int img_player_shot;
int img_player_shot2;
int img_scroll;

int img_bullet[BULLET_KIND_COUNT][BULLET_COLOUR_SLOTS];
int img_laser[LASER_CELL_SLOTS];
int img_laser_source[LASER_CELL_SLOTS];
int img_vanish[VANISH_CELLS];
int img_boss[BOSS_CELLS];
int img_player[PLAYER_CELLS];
int img_enemy[ENEMY_CELLS];
int img_item[ITEM_KIND_COUNT][ITEM_CELLS];
int img_digit_hud[DIGIT_CELLS];
int img_digit_result[DIGIT_CELLS];
int img_menu_on[MENU_WORD_CELLS];
int img_menu_off[MENU_WORD_CELLS];
int img_result_label[RESULT_LABEL_CELLS];
int img_rank[RANK_CELLS];

int font_small;
unsigned color_white;
unsigned color_black;

int se_sound[SE_TABLE_SIZE];
