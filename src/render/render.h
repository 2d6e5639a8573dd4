// The render pass: one complete picture of the game screen per frame, built
// only from the records of the other subsystems. It keeps no state of its own.
#pragma once

// Draws background, sprites, frame, status panel and the debug counters.
void DrawScene();
// The boss layer: aura, sprite, hit-point bar. Called only by DrawScene.
void graph_boss();
