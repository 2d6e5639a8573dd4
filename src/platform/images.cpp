// The image table: PNG files, cells cut from them, blank images and copies
// of the picture, kept as premultiplied pixels with the span of each row
// that shows. Handles are 1-based indices into the table; cells of one file
// share its sheet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/video_state.h"

using video::V;

namespace video {

const Image* FindImage(int handle) {
    State& v = V();
    if (handle < 1 || handle > static_cast<int>(v.images.size())) return nullptr;
    const Image& image = v.images[handle - 1];
    return image.in_use ? &image : nullptr;
}

compositor::ConstPixels ImagePixels(const Image& image) {
    const Sheet& sheet = V().sheets[image.sheet];
    return {sheet.pixels.data() + static_cast<long>(image.src.y) * sheet.w + image.src.x,
            image.src.w, image.src.h, sheet.w};
}

void ReleaseImages() {
    State& v = V();
    v.sheets.clear();
    v.images.clear();
}

}  // namespace video

namespace {

// Largest cell, each way, that is looked at for roundness: the bullets, drawn
// by the thousand, are all within it, and the test costs start-up time.
constexpr int kRoundTestMax = 96;
// How much a turned copy may differ from the picture, as a share of the
// difference a one-pixel diagonal shift makes, for the picture to count as round.
constexpr double kRoundShare = 0.4;

// A picture as its file gives it: straight-alpha 0xAARRGGBB pixels, row by row.
struct StraightPixels {
    std::vector<std::uint32_t> argb;
    int w = 0, h = 0;
};

// Premultiplied colour of a pixel, 0 outside the cell.
struct Premul {
    float r, g, b, a;
};

// The cell's pixels premultiplied, converted once: the test reads each many times.
struct PremulCell {
    std::vector<Premul> pixels;
    int w = 0, h = 0;

    void Fill(const StraightPixels& s, const video::Rect& cell) {
        w = cell.w;
        h = cell.h;
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* row = s.argb.data() + static_cast<std::size_t>(cell.y + y) *
                                                           static_cast<std::size_t>(s.w);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[cell.x + x];
                const float a = static_cast<float>(p >> 24) / 255.0f;
                pixels[static_cast<std::size_t>(y) * w + x] =
                    Premul{static_cast<float>((p >> 16) & 0xFF) * a,
                           static_cast<float>((p >> 8) & 0xFF) * a,
                           static_cast<float>(p & 0xFF) * a, static_cast<float>(p >> 24)};
            }
        }
    }
    // 0 outside the cell.
    Premul At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return Premul{0, 0, 0, 0};
        return pixels[static_cast<std::size_t>(y) * w + x];
    }
};

// Bilinear sample at a point (pixel centres sit at whole + 0.5).
Premul SampleAt(const PremulCell& c, float x, float y) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    const Premul p00 = c.At(x0, y0), p10 = c.At(x0 + 1, y0);
    const Premul p01 = c.At(x0, y0 + 1), p11 = c.At(x0 + 1, y0 + 1);
    auto mix = [&](float Premul::*ch) {
        const float top = p00.*ch + (p10.*ch - p00.*ch) * tx;
        const float bottom = p01.*ch + (p11.*ch - p01.*ch) * tx;
        return top + (bottom - top) * ty;
    };
    return Premul{mix(&Premul::r), mix(&Premul::g), mix(&Premul::b), mix(&Premul::a)};
}

// True when the cell looks the same turned to any angle: turned copies at a
// few angles that share no symmetry differ from it by little more than the
// resampling blur, on average and almost everywhere.
bool LooksRound(const StraightPixels& s, const video::Rect& cell) {
    if (cell.w > kRoundTestMax || cell.h > kRoundTestMax) return false;
    static PremulCell c;  // start-up only; kept for the next cell
    c.Fill(s, cell);
    // The same picture moved by a pixel diagonally and resampled: the blur
    // that any turned copy shows anyway.
    double blur = 0.0, blur_shown = 0.0;
    for (int y = 0; y < cell.h; ++y) {
        for (int x = 0; x < cell.w; ++x) {
            const Premul want = c.At(x, y);
            const Premul got = SampleAt(c, x + 1.0f, y + 1.0f);
            blur += std::fabs(want.r - got.r) + std::fabs(want.g - got.g) +
                    std::fabs(want.b - got.b) + std::fabs(want.a - got.a);
            blur_shown += want.a > 0.0f || got.a > 0.0f;
        }
    }
    if (blur_shown == 0) return false;
    // Round pictures turn with a fifth to a third of that difference; the
    // least symmetric of the rest (rings of sparks, a hit mark) with well
    // over half. Each angle must pass on its own, so most pictures stop at the first.
    const double bound = kRoundShare * (blur / blur_shown);
    const float cx = cell.w / 2.0f, cy = cell.h / 2.0f;
    constexpr float kAngles[] = {0.41f, 1.13f, 2.27f};
    for (const float angle : kAngles) {
        const float cs = std::cos(angle), sn = std::sin(angle);
        double total = 0.0, shown = 0.0;
        for (int y = 0; y < cell.h; ++y) {
            for (int x = 0; x < cell.w; ++x) {
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                const Premul want = c.At(x, y);
                const Premul got = SampleAt(c, cx + dx * cs - dy * sn, cy + dx * sn + dy * cs);
                total += std::fabs(want.r - got.r) + std::fabs(want.g - got.g) +
                         std::fabs(want.b - got.b) + std::fabs(want.a - got.a);
                shown += want.a > 0.0f || got.a > 0.0f;
            }
        }
        if (shown == 0 || total / shown > bound) return false;
    }
    return true;
}

int AddSheet(std::vector<std::uint32_t>&& pixels, int w, int h) {
    video::State& v = V();
    for (size_t i = 0; i < v.sheets.size(); ++i) {
        if (v.sheets[i].refs == 0 && v.sheets[i].pixels.empty()) {
            v.sheets[i] = video::Sheet{std::move(pixels), w, h, 0};
            return static_cast<int>(i);
        }
    }
    v.sheets.push_back(video::Sheet{std::move(pixels), w, h, 0});
    return static_cast<int>(v.sheets.size()) - 1;
}

void FindSpans(video::Image& image) {
    image.spans.resize(static_cast<std::size_t>(image.src.h));
    compositor::FindRowSpans(video::ImagePixels(image), image.spans.data());
}

// Takes the lowest free handle for a part of a sheet.
int AddImage(int sheet, const video::Rect& src) {
    video::State& v = V();
    v.sheets[sheet].refs += 1;
    video::Image image;
    image.in_use = true;
    image.sheet = sheet;
    image.src = src;
    FindSpans(image);
    for (size_t i = 0; i < v.images.size(); ++i) {
        if (!v.images[i].in_use) {
            v.images[i] = std::move(image);
            return static_cast<int>(i) + 1;
        }
    }
    v.images.push_back(std::move(image));
    return static_cast<int>(v.images.size());
}

void DropSheetRef(int sheet) {
    video::Sheet& t = V().sheets[sheet];
    if (--t.refs > 0) return;
    t = video::Sheet{};
}

// The game ships only PNG pictures, so only the PNG decoder ever sees a picture file,
// and only once its header has shown a sane size.
constexpr long long kMaxPictureBytes = 32ll << 20;
constexpr std::uint32_t kMaxPictureSide = 8192;

std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Why the file at `full` is not a PNG we decode, or nullptr when it is one.
// A missing file gives "missing", which the game's own checks report.
const char* CheckPngFile(const char* full) {
    long long size = 0;
    const os::PathKind kind = os::KindOfPath(full, &size);
    if (kind == os::PathKind::Missing) return "missing";
    if (kind != os::PathKind::File) return "not a file";
    if (size > kMaxPictureBytes) return "larger than 32 MiB";
    unsigned char head[24] = {};
    std::FILE* f = os::OpenRegularFile(full, "rb");
    if (!f) return "cannot be read";
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < sizeof head || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return "not a PNG picture";
    }
    const std::uint32_t w = Be32(head + 16), h = Be32(head + 20);
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        return "larger than 8192 pixels a side";
    }
    return nullptr;
}

// The whole file is read (it is at most kMaxPictureBytes) and decoded from
// memory, which stops at the end of the bytes: a file cut inside a chunk is
// refused at once, where a reader over the open file could keep skipping a
// chunk that claims gigabytes.
bool ReadPicture(const char* path, const char* full, StraightPixels* out) {
    if (const char* why = CheckPngFile(full)) {
        if (std::strcmp(why, "missing") != 0) WriteLog("%s: %s; not loaded\n", path, why);
        return false;
    }
    std::vector<unsigned char> bytes;
    std::FILE* f = os::OpenRegularFile(full, "rb");
    if (!f) return false;
    unsigned char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 &&
           bytes.size() <= static_cast<std::size_t>(kMaxPictureBytes)) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(f);
    const bool decoded = bytes.size() <= static_cast<std::size_t>(kMaxPictureBytes) &&
                         backend::DecodePng(bytes, &out->argb, &out->w, &out->h) && out->w > 0 &&
                         out->h > 0 && out->w <= static_cast<int>(kMaxPictureSide) &&
                         out->h <= static_cast<int>(kMaxPictureSide);
    if (!decoded) WriteLog("%s: damaged PNG picture; not loaded\n", path);
    return decoded;
}

// Loads a PNG from the game folder into a sheet; -1 when it fails. The
// straight-alpha pixels stay in *pixels for the caller to look at.
int LoadSheet(const char* path, StraightPixels* pixels) {
    video::State& v = V();
    if (!v.ready || !path) return -1;
    char full[4096];
    ResolveGamePath(path, full, sizeof full);
    if (!ReadPicture(path, full, pixels)) return -1;
    std::vector<std::uint32_t> premultiplied(pixels->argb.size());
    std::transform(pixels->argb.begin(), pixels->argb.end(), premultiplied.begin(),
                   compositor::Premultiply);
    return AddSheet(std::move(premultiplied), pixels->w, pixels->h);
}

// Marks an image that looks the same at every angle: it is drawn upright
// instead of turned; a small one that does not is kept turned.
void NoteRoundness(int handle, const StraightPixels& pixels) {
    if (handle < 1) return;
    video::Image& image = V().images[handle - 1];
    image.round = LooksRound(pixels, image.src);
    if (!image.round && image.src.w * image.src.h <= video::kTurnedFramesMaxArea &&
        image.src.w <= video::kTurnedFramesMaxSide && image.src.h <= video::kTurnedFramesMaxSide) {
        image.turned = std::make_unique<video::TurnedFrames>(video::ImagePixels(image));
    }
}

}  // namespace

int LoadImageFile(const char* path) {
    StraightPixels pixels;
    const int sheet = LoadSheet(path, &pixels);
    if (sheet < 0) return -1;
    const int handle = AddImage(sheet, video::Rect{0, 0, pixels.w, pixels.h});
    NoteRoundness(handle, pixels);
    return handle;
}

int LoadImageCells(const char* path, int count, int columns, int rows, int cell_w, int cell_h,
                   int* cells) {
    if (!cells || count <= 0) return -1;
    for (int i = 0; i < count; ++i) cells[i] = -1;
    if (columns <= 0 || rows <= 0 || cell_w <= 0 || cell_h <= 0 || count > columns * rows)
        return -1;
    StraightPixels pixels;
    const int sheet = LoadSheet(path, &pixels);
    if (sheet < 0) return -1;
    if (columns * cell_w > pixels.w || rows * cell_h > pixels.h) {
        // The grid does not fit the picture: nothing is cut.
        V().sheets[sheet] = video::Sheet{};
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        const video::Rect src{(i % columns) * cell_w, (i / columns) * cell_h, cell_w, cell_h};
        cells[i] = AddImage(sheet, src);
        NoteRoundness(cells[i], pixels);
    }
    return 0;
}

int CreateBlankImage(int w, int h) {
    video::State& v = V();
    if (!v.ready || w <= 0 || h <= 0 || w > 8192 || h > 8192) return -1;
    // A new image is black, not whatever the memory held.
    std::vector<std::uint32_t> black(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
    return AddImage(AddSheet(std::move(black), w, h), video::Rect{0, 0, w, h});
}

int CaptureScreenRect(int x1, int y1, int x2, int y2, int image) {
    video::State& v = V();
    const video::Image* img = video::FindImage(image);
    if (!img || !v.ready) return -1;
    if (video::PictureOff()) return 0;
    if (v.half_active) EndHalfResolution();  // what is copied is the whole picture
    video::Rect rect;
    rect.x = std::max(x1, 0);
    rect.y = std::max(y1, 0);
    rect.w = std::min(x2, kScreenW) - rect.x;
    rect.h = std::min(y2, kScreenH) - rect.y;
    // Only what fits into the image is copied.
    rect.w = std::min(rect.w, img->src.w - (rect.x - x1));
    rect.h = std::min(rect.h, img->src.h - (rect.y - y1));
    if (rect.w <= 0 || rect.h <= 0) return -1;
    video::Sheet& sheet = v.sheets[img->sheet];
    for (int y = 0; y < rect.h; ++y) {
        const std::uint32_t* from =
            v.picture.data() + static_cast<long>(rect.y + y) * kScreenW + rect.x;
        std::uint32_t* to = sheet.pixels.data() +
                            static_cast<long>(img->src.y + (rect.y - y1) + y) * sheet.w +
                            img->src.x + (rect.x - x1);
        // The copy is opaque whatever the drawing left in the picture.
        for (int x = 0; x < rect.w; ++x) to[x] = from[x] | 0xFF000000u;
    }
    FindSpans(v.images[image - 1]);
    return 0;
}

int FreeImage(int image) {
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    const int sheet = img->sheet;
    V().images[image - 1] = video::Image{};
    DropSheetRef(sheet);
    return 0;
}

int GetImageSize(int image, int* w, int* h) {
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    if (w) *w = img->src.w;
    if (h) *h = img->src.h;
    return 0;
}
