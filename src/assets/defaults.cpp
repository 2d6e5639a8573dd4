#include "assets/defaults.h"

BulletKindInfo bullet_kind_info[BULLET_KIND_COUNT];
int stage_no;
int title_card_frame[STAGE_TOTAL];
