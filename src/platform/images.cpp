// The image table: PNG files, cells cut from them, blank images and copies
// of the picture, kept as premultiplied pixels with the span of each row
// that shows. Handles are 1-based indices into the table; cells of one file
// share its sheet.
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/load_thread.h"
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
    static thread_local PremulCell c;  // kept for the next cell of the thread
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
        if (v.sheets[i].refs == 0 && v.sheets[i].pixels.empty() && v.sheets[i].load < 0) {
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

// Takes the lowest free handle for a part of a sheet; its spans are found
// when the sheet has its pixels.
int AddImage(int sheet, const video::Rect& src) {
    video::State& v = V();
    v.sheets[sheet].refs += 1;
    video::Image image;
    image.in_use = true;
    image.sheet = sheet;
    image.src = src;
    if (v.sheets[sheet].load < 0) FindSpans(image);
    for (size_t i = 0; i < v.images.size(); ++i) {
        if (!v.images[i].in_use) {
            v.images[i] = std::move(image);
            return static_cast<int>(i) + 1;
        }
    }
    v.images.push_back(std::move(image));
    return static_cast<int>(v.images.size());
}

// The game ships only PNG pictures, so only the PNG decoder ever sees a picture file,
// and only once its header has shown a sane size.
constexpr long long kMaxPictureBytes = 32ll << 20;
constexpr std::uint32_t kMaxPictureSide = 8192;

std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Why the file at `full` is not a PNG we decode, or nullptr when it is one
// (its size then in *w, *h). A missing file gives "missing", which the
// game's own checks report.
const char* CheckPngFile(const char* full, int* w, int* h) {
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
    const std::uint32_t pw = Be32(head + 16), ph = Be32(head + 20);
    if (pw == 0 || ph == 0 || pw > kMaxPictureSide || ph > kMaxPictureSide) {
        return "larger than 8192 pixels a side";
    }
    *w = static_cast<int>(pw);
    *h = static_cast<int>(ph);
    return nullptr;
}

// The whole file is read (it is at most kMaxPictureBytes) and decoded from
// memory, which stops at the end of the bytes: a file cut inside a chunk is
// refused at once, where a reader over the open file could keep skipping a
// chunk that claims gigabytes. Logs nothing: any thread may read.
bool ReadPicture(const char* full, StraightPixels* out) {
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
    return bytes.size() <= static_cast<std::size_t>(kMaxPictureBytes) &&
           backend::DecodePng(bytes, &out->argb, &out->w, &out->h) && out->w > 0 && out->h > 0 &&
           out->w <= static_cast<int>(kMaxPictureSide) &&
           out->h <= static_cast<int>(kMaxPictureSide);
}

// What a cell needs besides its sheet's pixels.
struct CellLook {
    std::vector<compositor::RowSpan> spans;  // where each row has pixels
    bool round = false;                      // drawn upright at every angle
    std::unique_ptr<video::TurnedFrames> turned;
};

// One picture file on its way into a sheet: the sheet and the cells' handles
// are taken at once, the pixels decoded now or later, on this thread or the
// loading thread.
struct PictureLoad {
    enum Stage {
        kWaiting,   // not asked for yet
        kQueued,    // for the loading thread
        kDecoding,  // on one thread or the other
        kDecoded,   // results ready to be put in place by the game's thread
        kDone,      // in place, or its sheet freed before
    };
    int index = -1;    // in Loader::loads
    std::string path;  // as the game names it, for the log
    std::string full;  // resolved
    int sheet = -1;
    int w = 0, h = 0;  // from the file's header
    std::vector<video::Rect> cells;
    std::vector<int> handles;  // one a cell
    Stage stage = kWaiting;    // under Loader::mutex
    // Written by the thread that decodes, read once kDecoded.
    bool ok = false;
    std::vector<std::uint32_t> premultiplied;
    std::vector<CellLook> looks;
};

// Everything the decode of a file makes: premultiplied pixels, and for each
// cell its spans, roundness and turned frames. Touches nothing shared.
void Decode(PictureLoad& load) {
    StraightPixels pixels;
    load.ok = ReadPicture(load.full.c_str(), &pixels) && pixels.w == load.w && pixels.h == load.h;
    if (!load.ok) return;
    load.premultiplied.resize(pixels.argb.size());
    compositor::PremultiplyRow(pixels.argb.data(), load.premultiplied.data(), pixels.argb.size());
    load.looks.resize(load.cells.size());
    for (std::size_t k = 0; k < load.cells.size(); ++k) {
        const video::Rect& cell = load.cells[k];
        CellLook& look = load.looks[k];
        const compositor::ConstPixels src{
            load.premultiplied.data() + static_cast<long>(cell.y) * load.w + cell.x, cell.w, cell.h,
            load.w};
        look.spans.resize(static_cast<std::size_t>(cell.h));
        compositor::FindRowSpans(src, look.spans.data());
        // Marks an image that looks the same at every angle: it is drawn upright
        // instead of turned; a small one that does not is kept turned.
        look.round = LooksRound(pixels, cell);
        if (!look.round && cell.w * cell.h <= video::kTurnedFramesMaxArea &&
            cell.w <= video::kTurnedFramesMaxSide && cell.h <= video::kTurnedFramesMaxSide) {
            look.turned = std::make_unique<video::TurnedFrames>(src);
        }
    }
}

// Loads in the order asked; `next` is the first not taken yet.
struct LoadQueue {
    std::vector<PictureLoad*> loads;
    std::size_t next = 0;

    bool Waiting() const { return next < loads.size(); }
};

// The loads and the loading thread, which decodes the loads asked for the
// next frame at once and the other queued ones, one after another, once a
// frame is on the screen (so that the first frame has the processor to itself).
struct Loader : platform_loads::LoadThread {
    std::vector<std::unique_ptr<PictureLoad>> loads;
    LoadQueue soon;   // for the next frame
    LoadQueue queue;  // for after the first frame
    bool frame_shown = false;

    ~Loader() { Stop(); }

    // The next queue to take from, or nullptr.
    LoadQueue* Due() {
        if (soon.Waiting()) return &soon;
        return frame_shown && queue.Waiting() ? &queue : nullptr;
    }

    // Starts the thread once there is work due; under `mutex`.
    void StartIfDue() {
        if (Running() || !Due()) return;
        Start(
            [this]() -> PictureLoad* {
                LoadQueue* from = Due();
                return from ? from->loads[from->next++] : nullptr;
            },
            [](PictureLoad& load) { Decode(load); });
    }
};

Loader& Loads() {
    static Loader loader;
    return loader;
}

// Puts a decoded load's results in place, on the game's thread: moves only.
// A load whose sheet was freed meanwhile is dropped.
void Install(int index) {
    PictureLoad& load = *Loads().loads[static_cast<std::size_t>(index)];
    video::State& v = V();
    video::Sheet& sheet = v.sheets[static_cast<std::size_t>(load.sheet)];
    if (sheet.load != index) return;
    sheet.load = -1;
    if (!load.ok) {
        WriteLog("%s: damaged PNG picture; not loaded\n", load.path.c_str());
        sheet.broken = true;
        return;
    }
    sheet.pixels = std::move(load.premultiplied);
    for (std::size_t k = 0; k < load.handles.size(); ++k) {
        video::Image& image = v.images[static_cast<std::size_t>(load.handles[k]) - 1];
        if (!image.in_use || image.sheet != load.sheet) continue;  // freed meanwhile
        image.spans = std::move(load.looks[k].spans);
        image.round = load.looks[k].round;
        image.turned = std::move(load.looks[k].turned);
    }
    load.looks = std::vector<CellLook>();
}

// The load of sheet `index` decoded and in place: decoded here when no
// thread has it yet, else waited for.
void FinishLoad(int index) {
    Loader& loader = Loads();
    PictureLoad& load = *loader.loads[static_cast<std::size_t>(index)];
    if (loader.Finish(load, [](PictureLoad& l) { Decode(l); })) Install(index);
}

void DropSheetRef(int sheet) {
    video::Sheet& t = V().sheets[sheet];
    if (--t.refs > 0) return;
    if (t.load >= 0) {
        // Freed before its pixels came: a decode not started is not started.
        Loader& loader = Loads();
        std::lock_guard<std::mutex> lock(loader.mutex);
        PictureLoad& load = *loader.loads[static_cast<std::size_t>(t.load)];
        if (load.stage <= PictureLoad::kQueued) load.stage = PictureLoad::kDone;
    }
    t = video::Sheet{};
}

// Takes a sheet and the handles of `count` cells (a whole picture: one cell
// of its size when count is 0) for the PNG at `path`, whose pixels are
// decoded by FinishLoad. The load's index, or -1 when the file is not a
// picture we decode (logged) or the grid does not fit it (cells are then -1).
int StartLoad(const char* path, int count, int columns, int rows, int cell_w, int cell_h,
              int* cells) {
    video::State& v = V();
    if (!v.ready || !path) return -1;
    char full[4096];
    ResolveGamePath(path, full, sizeof full);
    int w = 0, h = 0;
    if (const char* why = CheckPngFile(full, &w, &h)) {
        if (std::strcmp(why, "missing") != 0) WriteLog("%s: %s; not loaded\n", path, why);
        return -1;
    }
    // The grid does not fit the picture: nothing is cut.
    if (count > 0 && (columns * cell_w > w || rows * cell_h > h)) return -1;
    Loader& loader = Loads();
    auto load = std::make_unique<PictureLoad>();
    load->path = path;
    load->full = full;
    load->w = w;
    load->h = h;
    if (count == 0) {
        load->cells.push_back(video::Rect{0, 0, w, h});
    } else {
        for (int i = 0; i < count; ++i) {
            load->cells.push_back(
                video::Rect{(i % columns) * cell_w, (i / columns) * cell_h, cell_w, cell_h});
        }
    }
    const int index = static_cast<int>(loader.loads.size());
    load->index = index;
    load->sheet = AddSheet({}, w, h);
    v.sheets[static_cast<std::size_t>(load->sheet)].load = index;
    for (const video::Rect& cell : load->cells)
        load->handles.push_back(AddImage(load->sheet, cell));
    if (cells) std::copy(load->handles.begin(), load->handles.end(), cells);
    {
        std::lock_guard<std::mutex> lock(loader.mutex);
        loader.loads.push_back(std::move(load));
    }
    return index;
}

// Decodes a load at once; false (its handles freed) when the file is damaged.
bool LoadNow(int index) {
    FinishLoad(index);
    const PictureLoad& load = *Loads().loads[static_cast<std::size_t>(index)];
    if (!V().sheets[static_cast<std::size_t>(load.sheet)].broken) return true;
    for (const int handle : load.handles) FreeImage(handle);
    return false;
}

bool Validate(int count, int columns, int rows, int cell_w, int cell_h, int* cells) {
    if (!cells || count <= 0) return false;
    for (int i = 0; i < count; ++i) cells[i] = -1;
    return columns > 0 && rows > 0 && cell_w > 0 && cell_h > 0 && count <= columns * rows;
}

// The load that sheet `sheet` waits for, or -1.
int PendingLoad(int handle) {
    const video::Image* image = video::FindImage(handle);
    return image ? V().sheets[static_cast<std::size_t>(image->sheet)].load : -1;
}

}  // namespace

namespace video {

const Image* ImageToDraw(int handle) {
    const Image* image = FindImage(handle);
    if (!image) return nullptr;
    const Sheet& sheet = V().sheets[static_cast<std::size_t>(image->sheet)];
    if (sheet.load >= 0) FinishLoad(sheet.load);
    return sheet.broken ? nullptr : image;
}

void NoteFrameShown() {
    Loader& loader = Loads();
    if (loader.frame_shown) return;
    std::lock_guard<std::mutex> lock(loader.mutex);
    loader.frame_shown = true;
    loader.StartIfDue();
    loader.changed.notify_all();  // a thread already waiting may now take the queue
}

void ReleaseImages() {
    Loader& loader = Loads();
    loader.Stop();
    loader.loads.clear();
    loader.soon = LoadQueue{};
    loader.queue = LoadQueue{};
    loader.frame_shown = false;
    State& v = V();
    v.sheets.clear();
    v.images.clear();
}

}  // namespace video

int LoadImageFile(const char* path) {
    const int index = StartLoad(path, 0, 1, 1, 1, 1, nullptr);
    if (index < 0 || !LoadNow(index)) return -1;
    return Loads().loads[static_cast<std::size_t>(index)]->handles[0];
}

int LoadImageCells(const char* path, int count, int columns, int rows, int cell_w, int cell_h,
                   int* cells) {
    if (!Validate(count, columns, rows, cell_w, cell_h, cells)) return -1;
    const int index = StartLoad(path, count, columns, rows, cell_w, cell_h, cells);
    if (index < 0 || !LoadNow(index)) {
        for (int i = 0; i < count; ++i) cells[i] = -1;
        return -1;
    }
    return 0;
}

int LoadImageFileLater(const char* path) {
    const int index = StartLoad(path, 0, 1, 1, 1, 1, nullptr);
    return index < 0 ? -1 : Loads().loads[static_cast<std::size_t>(index)]->handles[0];
}

int LoadImageCellsLater(const char* path, int count, int columns, int rows, int cell_w, int cell_h,
                        int* cells) {
    if (!Validate(count, columns, rows, cell_w, cell_h, cells)) return -1;
    return StartLoad(path, count, columns, rows, cell_w, cell_h, cells) < 0 ? -1 : 0;
}

namespace {

// Queues the file of `image` on `lane` of the loading thread.
void Queue(int image, LoadQueue Loader::*lane) {
    const int index = PendingLoad(image);
    // With no picture ever drawn, nothing needs the pixels.
    if (index < 0 || CurrentPlatformOptions().no_render) return;
    Loader& loader = Loads();
    std::lock_guard<std::mutex> lock(loader.mutex);
    PictureLoad* load = loader.loads[static_cast<std::size_t>(index)].get();
    if (load->stage != PictureLoad::kWaiting) return;
    load->stage = PictureLoad::kQueued;
    // Room for every load at once, so that queueing in a frame allocates nothing.
    std::vector<PictureLoad*>& loads = (loader.*lane).loads;
    if (loads.capacity() < loader.loads.size()) loads.reserve(loader.loads.size());
    loads.push_back(load);
    loader.StartIfDue();
    loader.changed.notify_all();
}

}  // namespace

void QueueImageDecode(int image) {
    Queue(image, &Loader::queue);
}

void DecodeImageSoon(int image) {
    Queue(image, &Loader::soon);
}

void DecodeImageNow(int image) {
    const int index = PendingLoad(image);
    if (index >= 0 && !CurrentPlatformOptions().no_render) FinishLoad(index);
}

bool ImagePixelsReady(int image) {
    const int index = PendingLoad(image);
    if (index >= 0) {
        Loader& loader = Loads();
        std::unique_lock<std::mutex> lock(loader.mutex);
        if (loader.loads[static_cast<std::size_t>(index)]->stage != PictureLoad::kDecoded) {
            return false;
        }
        lock.unlock();
        FinishLoad(index);
    }
    return video::FindImage(image) != nullptr;
}

void FinishImageDecodes() {
    Loader& loader = Loads();
    // The game's thread takes what the loading thread has not yet, in the same order.
    for (const LoadQueue* lane : {&loader.soon, &loader.queue}) {
        for (const PictureLoad* load : lane->loads) {
            if (V().sheets[static_cast<std::size_t>(load->sheet)].load == load->index) {
                FinishLoad(load->index);
            }
        }
    }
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
    const video::Image* img = video::ImageToDraw(image);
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
