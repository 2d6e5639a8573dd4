#include "render/render.h"

// DrawScene reads the other subsystems' tables and keeps nothing between frames.
