#include "story/story.h"

StoryLine story[STORY_ROWS];
int story_line;
int story_pos;
