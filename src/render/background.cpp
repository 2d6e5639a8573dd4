#include "render/background.h"

BackObject Object[BACK_OBJECT_MAX];
int object_count;
