// The page that asks a name for a finished game's place in the score table.
// A game that entered the table is left (the results screen left, retry or
// title from the game-over menu) through this page when names are asked; it
// shows the result and its place, takes the name (ui/name_entry.h), and then
// goes where the player was going. It lies outside the game, so the game's
// recording ends before it and a replay never sees its keys.
#pragma once

#include "core/scene.h"

// Leaves a finished game for `next`, through the name page when the run's
// entry waits for its name. The game itself goes to `next` either way, so a
// replay of it (which asks no name) ends in the very same state; the loop
// turns to the page once the game's recording has ended.
void LeaveFinishedGame(Scene next);
// The loop, at the end of a pass: a name asked for by this pass's game opens
// its page in place of the scene the game went to, when the pass did leave
// the game (`game_left`); a later choice that kept it in play drops it.
void OpenDueNamePage(bool game_left);

// The page opens with text input on, and closes with it off again.
void OpenScoreNamePage();
void LeaveScoreNamePage();
// One frame of the page, in place of the title menu while it is open.
void ScoreNamePage();
