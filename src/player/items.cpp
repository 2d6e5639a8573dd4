#include "player/items.h"

Item item[ITEM_MAX];
