#include "ui/menus.h"

int title_cursor;
int pause_cursor;
int over_cursor;
int pause_slide = PAUSE_SLIDE_START;
int over_timer;
int nudge_offset;
int nudge_count;
int nudge_done;
int snapshot;
