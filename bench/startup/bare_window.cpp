// The floor the game's start-up is measured against: a bare SDL program that
// opens the game's window (640 x 480, resizable, SDL's software renderer into
// its frame buffer), shows one black picture through a streaming texture as
// the game shows each of its own, and says "ready" on the pipe named by
// QUORVEL_READY_FD, as the game does once its first frame is on the screen.
// Then it waits for SIGTERM or the window's close (at most 30 s).
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Named as the game's own, and never inlined, so that one callgrind option
// (--dump-before=*AnnounceReadyOnce*) dumps both at their first frame.
__attribute__((noinline)) void AnnounceReadyOnce() {
    const char* text = std::getenv("QUORVEL_READY_FD");
    if (!text || !*text) return;
    const int fd = std::atoi(text);
    if (fd <= 2) return;
    const ssize_t written = write(fd, "ready\n", 6);
    (void)written;
    close(fd);
}

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Quorvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          640, 480, SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, 640, 480);
    const std::vector<std::uint32_t> picture(640 * 480, 0xFF000000u);
    SDL_UpdateTexture(texture, nullptr, picture.data(), 640 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    AnnounceReadyOnce();
    SDL_Event event;
    const Uint32 until = SDL_GetTicks() + 30000;
    while (SDL_GetTicks() < until) {
        if (SDL_WaitEventTimeout(&event, 100) && event.type == SDL_QUIT) break;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
