// The window's enlargement looks as SDL's software renderer made it before:
// the same picture enlarged both ways (SDL's as the window did it, a
// texture of the whole multiple for sharp fit, nearest or linear sampling,
// into a surface of the window's size), compared channel by channel, on
// noise (neighbours as different as they come) and on the game's own
// picture. Nearest is the same bytes. The bilinear kinds sample at the same
// places (the taps step as SDL steps, in 1/65536 cut, weights cut to 1/128)
// and differ only in the last rounding of each channel: a level where the
// scale is a simple fraction, three at most (measured on these pictures).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "picture/window_enlarge.h"
#include "platform/display_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

// The picture enlarged into a ww x wh surface by SDL's software renderer, as
// the window showed it before its enlargement was our own.
std::vector<std::uint32_t> SdlEnlarged(const std::vector<std::uint32_t>& picture, int ww, int wh,
                                       int mode) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(ww) * wh);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), ww, wh, 32, ww * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        ADD_FAILURE() << SDL_GetError();
        if (target) SDL_FreeSurface(target);
        return out;
    }
    const video::Rect r = display::PictureRect(ww, wh, mode);
    const bool whole = r.w % kScreenW == 0 && r.h % kScreenH == 0;
    const int multiple =
        !whole && mode == SCALE_SHARP_FIT && r.w > kScreenW ? (r.w + kScreenW - 1) / kScreenW : 1;
    const int tw = kScreenW * multiple, th = kScreenH * multiple;
    std::vector<std::uint32_t> big(static_cast<std::size_t>(tw) * th);
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            big[static_cast<std::size_t>(y) * tw + x] =
                picture[static_cast<std::size_t>(y / multiple) * kScreenW + x / multiple];
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_UpdateTexture(texture, nullptr, big.data(), tw * 4);
    SDL_SetTextureScaleMode(
        texture, whole && mode != SCALE_SMOOTH ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return out;
}

std::vector<std::uint32_t> OurEnlarged(const std::vector<std::uint32_t>& picture, int ww, int wh,
                                       int mode) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(ww) * wh);
    const video::Rect r = display::PictureRect(ww, wh, mode);
    compositor::WindowEnlarger enlarger;
    enlarger.Prepare(kScreenW, kScreenH, ww, wh, {r.x, r.y, r.x + r.w, r.y + r.h},
                     display::EnlargementFor(r, mode));
    enlarger.Draw({picture.data(), kScreenW, kScreenH, kScreenW}, {out.data(), ww, wh, ww});
    return out;
}

// The largest difference of a colour channel (the alpha byte aside: the
// window takes none) between the two, and how many pixels differ at all.
struct Difference {
    int most = 0;
    long pixels = 0;
};
Difference Compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    Difference d;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int most = 0;
        for (int c = 0; c < 3; ++c) {
            const int x = static_cast<int>((a[i] >> (8 * c)) & 255);
            const int y = static_cast<int>((b[i] >> (8 * c)) & 255);
            most = std::max(most, std::abs(x - y));
        }
        d.most = std::max(d.most, most);
        d.pixels += most != 0;
    }
    return d;
}

std::vector<std::uint32_t> Noise(std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kScreenW) * kScreenH);
    for (std::uint32_t& p : px) p = static_cast<std::uint32_t>(rng()) | 0xff000000u;
    return px;
}

// docs/boss.png: the boss's second phase as the game draws it.
std::vector<std::uint32_t> BossPicture() {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kScreenW) * kScreenH);
    const std::string path = std::string(QUORVEL_SOURCE_DIR) + "/docs/boss.png";
    EXPECT_EQ(LoadPicturePng(path.c_str(), kScreenW, kScreenH, px.data()), 0) << path;
    for (std::uint32_t& p : px) p |= 0xff000000u;
    return px;
}

struct LookCase {
    int mode, ww, wh;
    // The largest channel difference allowed, on noise and on the game's
    // own picture (measured, then kept).
    int most_noise, most_game;
};

TEST(WindowEnlargeLook, CloseToWhatSdlsSoftwareRendererMade) {
    const LookCase cases[] = {
        {SCALE_WHOLE, 1280, 1024, 0, 0},     {SCALE_WHOLE, 3840, 2160, 0, 0},
        {SCALE_SHARP_FIT, 1280, 960, 0, 0},  {SCALE_SHARP_FIT, 1280, 1024, 0, 0},
        {SCALE_SHARP_FIT, 1366, 768, 1, 1},  {SCALE_SHARP_FIT, 1920, 1080, 1, 1},
        {SCALE_SHARP_FIT, 2560, 1440, 0, 0}, {SCALE_SHARP_FIT, 3840, 2160, 3, 2},
        {SCALE_SMOOTH, 1280, 1024, 1, 1},    {SCALE_SMOOTH, 1920, 1080, 3, 2},
        {SCALE_SMOOTH, 3840, 2160, 3, 3},    {SCALE_SMOOTH, 333, 250, 2, 2},
    };
    const std::vector<std::uint32_t> noise = Noise(5), game = BossPicture();
    for (const LookCase& c : cases) {
        for (const bool on_noise : {true, false}) {
            const std::vector<std::uint32_t>& picture = on_noise ? noise : game;
            const Difference d = Compare(SdlEnlarged(picture, c.ww, c.wh, c.mode),
                                         OurEnlarged(picture, c.ww, c.wh, c.mode));
            std::printf("%s, mode %d, %d x %d: largest channel difference %d, %ld of %d pixels\n",
                        on_noise ? "noise" : "game", c.mode, c.ww, c.wh, d.most, d.pixels,
                        c.ww * c.wh);
            EXPECT_LE(d.most, on_noise ? c.most_noise : c.most_game)
                << (on_noise ? "noise" : "game") << ", mode " << c.mode << ", " << c.ww << " x "
                << c.wh;
        }
    }
}

}  // namespace
