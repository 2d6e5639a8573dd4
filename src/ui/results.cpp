#include "ui/results.h"

int result_timer;
int result_open = RESULT_OPEN_START;
