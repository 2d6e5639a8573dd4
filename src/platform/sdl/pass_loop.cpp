// The frame loop in a web page: the browser calls back once a display frame
// (requestAnimationFrame, through emscripten's main loop), and a pass runs
// only when its frame has come, so a 120 Hz display still plays at sixty.
// Elsewhere the platform's own loop runs the passes.
#include "platform/backend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

PassLoop g_loop;

void OnDisplayFrame() {
    if (!g_loop.due()) return;
    if (g_loop.pass()) return;
    emscripten_cancel_main_loop();
    g_loop.end();
}

}  // namespace

bool backend::RunPassesByDisplay(const PassLoop& loop) {
    g_loop = loop;
    // At the display's rate (0), never returning: the page's stack unwinds.
    emscripten_set_main_loop(OnDisplayFrame, 0, 1);
    return true;
}

#else

bool backend::RunPassesByDisplay(const PassLoop&) {
    return false;
}

#endif
