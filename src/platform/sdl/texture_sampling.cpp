// How a texture is sampled (nearest or smooth), changed in the middle of a
// frame without disturbing the draws around the change.
//
// SDL's OpenGL renderers keep draws in a queue and set a texture's sampling
// at once, out of turn: SDL_SetTextureScaleMode binds the texture to set its
// filter, without telling the renderer's own record of the bound texture.
// The next draw of the texture that record names then skips its bind and
// samples the other one: after the window showed the picture, the far fog's
// half-resolution layer started from the fog's own image instead of the
// reduced picture, in blue blotches over the playfield. And a draw still in
// the queue would take the new filter. So the queue is sent first, and the
// record is set right afterwards by a bind and unbind through SDL. Every
// change of a texture's sampling in the platform goes through here.
#include <SDL.h>

#include "platform/video_state.h"

namespace video {

void SetSampling(SDL_Renderer* renderer, SDL_Texture* texture, SDL_ScaleMode mode) {
    SDL_ScaleMode now;
    if (!texture || (SDL_GetTextureScaleMode(texture, &now) == 0 && now == mode)) return;
    SDL_RenderFlush(renderer);
    SDL_SetTextureScaleMode(texture, mode);
    // Renderers other than OpenGL ones refuse the bind, and need nothing more.
    if (SDL_GL_BindTexture(texture, nullptr, nullptr) == 0) {
        SDL_GL_UnbindTexture(texture);  // the renderer binds what its next draw needs
    }
}

}  // namespace video
