// The SDL backend's hooks into the media libraries, on Windows: there the
// game's own PNG reader decodes pictures and the glyph atlas draws text (as
// on the bare backend), so SDL_image, SDL_ttf and FreeType are not linked;
// and SDL plays through WASAPI, which writes nothing to standard error.
#include "platform/sdl/sdl_state.h"

void sdl::QuietSoundLibrary() {}
void sdl::StartPictureLibrary() {}
void sdl::StopPictureLibrary() {}
