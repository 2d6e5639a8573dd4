// Steps of the frame loop whose subsystems are still being built. Each does
// nothing until its own module defines it; the owner deletes the line here
// in the same change.
#include "assets/catalogue.h"
#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "enemy/schedule.h"
#include "player/bomb.h"
#include "player/effects.h"
#include "player/hits.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "render/render.h"
#include "story/story.h"
#include "ui/menus.h"
#include "ui/results.h"
#include "ui/screen_effects.h"

