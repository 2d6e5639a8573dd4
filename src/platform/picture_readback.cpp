// The picture read back for tests and the headless driver, and drawing
// switched off between the passes a driver wants pictured.
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/video_state.h"

using video::V;

int ReadScreen(std::uint32_t* rgb) {
    video::State& v = V();
    if (!rgb || !v.ready) return -1;
    const std::uint32_t* picture = video::FinishedPicture();  // what is read is the whole picture
    for (std::size_t i = 0; i < v.picture.size(); ++i) rgb[i] = picture[i] & 0xFFFFFFu;
    return 0;
}

void SetNoRender(bool no_render) {
    V().no_render = no_render;
}
