/* The Windows libraries of scripts/windows-deps.sh, each used once the way the
 * game uses it, in a program linked statically against them and run under
 * Wine: SDL opens a window and a renderer, a picture goes through libpng and
 * back (IMG_SavePNG_RW, IMG_LoadPNG_RW), SDL_ttf draws a line with FreeType,
 * and the frame read back from the renderer holds both; a second of tone goes
 * through vorbisenc and vorbisfile in memory. Prints one line and ends with 0
 * when all of it worked.
 *   quorvel-windows-smoke FONT.ttf [FRAME.png]   (FRAME: the frame, saved) */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

enum {
    kWidth = 320,
    kHeight = 120,
    kPictureWidth = 48,
    kPictureHeight = 24,
    kPictureX = 8,
    kPictureY = 8,
    kTextX = 8,
    kTextY = 48,
    kRate = 44100,
    kSamples = kRate, /* one second */
};

static int Fail(const char *what, const char *why) {
    fprintf(stderr, "windows smoke: %s failed: %s\n", what, why);
    return 1;
}

/* A picture no file holds: a gradient in red and green, blue in stripes. */
static Uint32 PicturePixel(const SDL_PixelFormat *format, int x, int y) {
    return SDL_MapRGBA(format, (Uint8)(x * 5), (Uint8)(y * 10), (x / 4) % 2 ? 255 : 0, 255);
}

/* Through libpng and back in memory; the copy read back, or NULL. */
static SDL_Surface *PngRoundTrip(SDL_Surface *picture, Uint8 *buffer, size_t size) {
    SDL_RWops *out = SDL_RWFromMem(buffer, (int)size);
    if (!out || IMG_SavePNG_RW(picture, out, 0) != 0) {
        return NULL;
    }
    Sint64 written = SDL_RWtell(out);
    SDL_RWclose(out);
    SDL_RWops *in = SDL_RWFromConstMem(buffer, (int)written);
    if (!in || !IMG_isPNG(in)) {
        return NULL;
    }
    SDL_Surface *loaded = IMG_LoadPNG_RW(in);
    SDL_RWclose(in);
    if (!loaded) {
        return NULL;
    }
    SDL_Surface *same = SDL_ConvertSurface(loaded, picture->format, 0);
    SDL_FreeSurface(loaded);
    return same;
}

/* The frame's pixel at (x, y), as RGBA8888 read back from the renderer. */
static Uint32 FramePixel(const Uint32 *frame, int x, int y) {
    return frame[y * kWidth + x];
}

/* The picture's pixels, exactly, at its place in the frame; -1 when all match. */
static int FirstWrongPicturePixel(const Uint32 *frame, const SDL_PixelFormat *rgba) {
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            if (FramePixel(frame, kPictureX + x, kPictureY + y) != PicturePixel(rgba, x, y)) {
                return y * kPictureWidth + x;
            }
        }
    }
    return -1;
}

/* Pixels lit inside the box and outside it, on the black the frame was cleared to. */
static void CountLit(const Uint32 *frame, SDL_Rect box, int *inside, int *outside) {
    *inside = 0;
    *outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            SDL_Point p = {x, y};
            int in_picture = x >= kPictureX && x < kPictureX + kPictureWidth && y >= kPictureY &&
                             y < kPictureY + kPictureHeight;
            if (in_picture || (FramePixel(frame, x, y) & 0xffffff00u) == 0) {
                continue;
            }
            if (SDL_PointInRect(&p, &box)) {
                ++*inside;
            } else {
                ++*outside;
            }
        }
    }
}

/* ---- Ogg Vorbis: a second of tone encoded into memory and decoded again ---- */

typedef struct {
    unsigned char bytes[64 * 1024];
    size_t size;
    size_t read;
} OggBuffer;

static int Append(OggBuffer *ogg, const unsigned char *data, long size) {
    if (ogg->size + (size_t)size > sizeof ogg->bytes) {
        return 0;
    }
    memcpy(ogg->bytes + ogg->size, data, (size_t)size);
    ogg->size += (size_t)size;
    return 1;
}

static int WritePages(OggBuffer *ogg, ogg_stream_state *stream, int flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
        if (!Append(ogg, page.header, page.header_len) || !Append(ogg, page.body, page.body_len)) {
            return 0;
        }
    }
    return 1;
}

/* Mono, 440 Hz at half scale; 0 when the buffer ran out. */
static int EncodeTone(OggBuffer *ogg) {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    ogg_packet header, header_comment, header_code, packet;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return 0;
    }
    vorbis_comment_init(&comment);
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, 1);
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    int ok = WritePages(ogg, &stream, 1);
    /* Blocks of 1024 samples, then one of none, which ends the stream. */
    for (int done = 0, count = 1; ok && count > 0; done += count) {
        count = kSamples - done < 1024 ? kSamples - done : 1024;
        if (count > 0) {
            float **channels = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i) {
                channels[0][i] = 0.5f * (float)sin(2.0 * M_PI * 440.0 * (done + i) / kRate);
            }
        }
        vorbis_analysis_wrote(&dsp, count);
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, NULL);
            vorbis_bitrate_addblock(&block);
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ok = WritePages(ogg, &stream, 0);
            }
        }
    }
    ok = ok && WritePages(ogg, &stream, 1);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

static size_t ReadOgg(void *into, size_t size, size_t count, void *source) {
    OggBuffer *ogg = source;
    size_t left = ogg->size - ogg->read;
    size_t bytes = size * count < left ? size * count : left;
    memcpy(into, ogg->bytes + ogg->read, bytes);
    ogg->read += bytes;
    return size ? bytes / size : 0;
}

/* The samples vorbisfile decodes, and the loudest of them; -1 on an error. */
static long DecodeTone(OggBuffer *ogg, int *peak) {
    ov_callbacks callbacks = {ReadOgg, NULL, NULL, NULL};
    OggVorbis_File file;
    long samples = 0;
    *peak = 0;
    ogg->read = 0;
    if (ov_open_callbacks(ogg, &file, NULL, 0, callbacks) != 0) {
        return -1;
    }
    short pcm[2048];
    int section = 0;
    long bytes;
    while ((bytes = ov_read(&file, (char *)pcm, sizeof pcm, 0, 2, 1, &section)) > 0) {
        for (long i = 0; i < bytes / 2; ++i) {
            int level = pcm[i] < 0 ? -pcm[i] : pcm[i];
            *peak = level > *peak ? level : *peak;
        }
        samples += bytes / 2;
    }
    ov_clear(&file);
    return bytes < 0 ? -1 : samples;
}

/* ---- the program --------------------------------------------------------- */

static int RunVorbis(void) {
    static OggBuffer ogg;
    if (!EncodeTone(&ogg)) {
        return Fail("vorbisenc", "the tone did not encode into 64 KiB");
    }
    int peak = 0;
    long samples = DecodeTone(&ogg, &peak);
    /* Half scale is 16384; the codec is lossy, so within a tenth. */
    if (samples != kSamples || peak < 14700 || peak > 18100) {
        char why[96];
        SDL_snprintf(why, sizeof why, "%ld samples decoded (%d encoded), peak %d", samples,
                     kSamples, peak);
        return Fail("vorbisfile", why);
    }
    printf("vorbis: %d samples through %zu bytes of Ogg, peak %d\n", kSamples, ogg.size, peak);
    return 0;
}

static int RunPicture(SDL_Renderer *renderer, const char *font_path, const char *frame_path) {
    SDL_Surface *picture = SDL_CreateRGBSurfaceWithFormat(0, kPictureWidth, kPictureHeight, 32,
                                                          SDL_PIXELFORMAT_RGBA8888);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            ((Uint32 *)picture->pixels)[y * picture->pitch / 4 + x] =
                PicturePixel(picture->format, x, y);
        }
    }
    static Uint8 png[64 * 1024];
    SDL_Surface *loaded = PngRoundTrip(picture, png, sizeof png);
    SDL_FreeSurface(picture);
    if (!loaded) {
        return Fail("the PNG through libpng", IMG_GetError());
    }
    TTF_Font *font = TTF_OpenFont(font_path, 24);
    if (!font) {
        SDL_FreeSurface(loaded);
        return Fail("TTF_OpenFont", TTF_GetError());
    }
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface *line = TTF_RenderUTF8_Blended(font, "Quorvel \xe5\xbc\xbe\xe5\xb9\x95", white);
    TTF_CloseFont(font);
    if (!line) {
        SDL_FreeSurface(loaded);
        return Fail("TTF_RenderUTF8_Blended", TTF_GetError());
    }
    SDL_Texture *picture_texture = SDL_CreateTextureFromSurface(renderer, loaded);
    SDL_Texture *line_texture = SDL_CreateTextureFromSurface(renderer, line);
    SDL_Rect picture_box = {kPictureX, kPictureY, kPictureWidth, kPictureHeight};
    SDL_Rect line_box = {kTextX, kTextY, line->w, line->h};
    SDL_FreeSurface(loaded);
    SDL_FreeSurface(line);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture_texture, NULL, &picture_box);
    SDL_RenderCopy(renderer, line_texture, NULL, &line_box);
    static Uint32 frame[kWidth * kHeight];
    int read = SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_RGBA8888, frame, kWidth * 4);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(picture_texture);
    SDL_DestroyTexture(line_texture);
    if (read != 0) {
        return Fail("SDL_RenderReadPixels", SDL_GetError());
    }
    if (frame_path) {
        SDL_Surface *shot = SDL_CreateRGBSurfaceWithFormatFrom(
            frame, kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_RGBA8888);
        IMG_SavePNG(shot, frame_path);
        SDL_FreeSurface(shot);
    }
    SDL_PixelFormat *rgba = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA8888);
    int wrong = FirstWrongPicturePixel(frame, rgba);
    SDL_FreeFormat(rgba);
    if (wrong >= 0) {
        char why[64];
        SDL_snprintf(why, sizeof why, "pixel (%d, %d) differs", wrong % kPictureWidth,
                     wrong / kPictureWidth);
        return Fail("the PNG in the frame", why);
    }
    int lit_in_line = 0, lit_elsewhere = 0;
    CountLit(frame, line_box, &lit_in_line, &lit_elsewhere);
    /* A line of ten glyphs at 24 px lights hundreds of pixels, all in its box. */
    if (lit_in_line < 300 || lit_elsewhere != 0) {
        char why[96];
        SDL_snprintf(why, sizeof why, "%d pixels lit in the line's box, %d outside it", lit_in_line,
                     lit_elsewhere);
        return Fail("the line in the frame", why);
    }
    printf("picture: %dx%d through libpng exact; line %dx%d, %d pixels lit\n", kPictureWidth,
           kPictureHeight, line_box.w, line_box.h, lit_in_line);
    return 0;
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: quorvel-windows-smoke FONT.ttf [FRAME.png]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return Fail("SDL_Init", SDL_GetError());
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        return Fail("IMG_Init or TTF_Init", SDL_GetError());
    }
    SDL_Window *window = SDL_CreateWindow("Quorvel smoke", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (!renderer) {
        return Fail("the window", SDL_GetError());
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    printf("SDL %d.%d.%d, video driver %s, renderer %s\n", sdl.major, sdl.minor, sdl.patch,
           SDL_GetCurrentVideoDriver(), info.name);
    int failed = RunPicture(renderer, argv[1], argc > 2 ? argv[2] : NULL) || RunVorbis();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    if (!failed) {
        printf("windows smoke: ok\n");
    }
    return failed;
}
