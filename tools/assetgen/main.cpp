// assetgen: writes every picture, sound and tune of Quorvel, and the data
// files beside them, from code. Usage:
//   assetgen --out DIR [--data DIR] [--contact-sheet FILE.png]
//   assetgen --icons DIR    (the application icon, hicolor layout)
//   assetgen --glyph-atlas FILE [--data DIR] [--texts DIR]
//                           (the glyph atlas, from every character in those folders)
// The output is the same, byte for byte, on every run.
#include <iconv.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio_gen.h"
#include "glyph_atlas_gen.h"
#include "icons.h"
#include "pictures.h"
#include "png_write.h"

// Linked weakly so the pictures can be built on their own as well.
bool GenerateAudio(const std::string& out_dir) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The game reads its story in code page 932.
bool Utf8ToCp932(const std::string& in, std::string& out) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.assign(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char* dst = out.data();
    size_t dst_left = out.size();
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return false;
    out.resize(out.size() - dst_left);
    return true;
}

// Copies the data files the game reads; files not written yet are skipped.
bool CopyDataFiles(const fs::path& data, const fs::path& out) {
    bool ok = true;
    std::string bytes;
    // The script and its English translation, both read by the game in code page 932.
    for (const char* story : {"story(0).csv", "story(0).en.csv"}) {
        if (!ReadFile(data / story, bytes)) continue;
        std::string cp932;
        if (!Utf8ToCp932(bytes, cp932)) {
            std::fprintf(stderr, "assetgen: %s is not convertible to CP932\n", story);
            ok = false;
        } else if (!WriteFile(out / story, cp932)) {
            ok = false;
        }
    }
    if (ReadFile(data / "enemyST.csv", bytes)) {
        if (!WriteFile(out / "item" / "enemy" / "enemyST.csv", bytes)) ok = false;
    }
    return ok;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--data DIR] [--contact-sheet FILE.png]\n"
                 "       assetgen --icons DIR\n"
                 "       assetgen --glyph-atlas FILE [--data DIR] [--texts DIR]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string out_dir, data_dir, sheet, atlas, texts_dir;
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return art::WriteIcons(argv[2]) ? 0 : 1;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if ((a == "--out" || a == "--data" || a == "--contact-sheet" || a == "--glyph-atlas" ||
             a == "--texts") &&
            i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--out") out_dir = v;
            if (a == "--data") data_dir = v;
            if (a == "--contact-sheet") sheet = v;
            if (a == "--glyph-atlas") atlas = v;
            if (a == "--texts") texts_dir = v;
        } else {
            Usage();
            return 2;
        }
    }
    if (!atlas.empty()) {
        if (!out_dir.empty() || !sheet.empty()) {
            Usage();
            return 2;
        }
        return art::WriteGlyphAtlas(atlas, data_dir, texts_dir) ? 0 : 1;
    }
    if (out_dir.empty() && sheet.empty()) {
        Usage();
        return 2;
    }

    std::atomic<bool> ok{true};

    // Sound is independent of the pictures: make it alongside them.
    std::thread audio;
    if (!out_dir.empty() && &GenerateAudio != nullptr) {
        audio = std::thread([&] {
            if (!GenerateAudio(out_dir)) ok = false;
        });
    }

    std::vector<art::Picture> pictures;
    if (!art::PictureCatalogue(pictures)) ok = false;
    std::vector<art::Canvas> painted(pictures.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < pictures.size(); i = next++) {
            painted[i] = art::PaintPicture(pictures[i]);
            const char* path = pictures[i].File().path;
            if (!out_dir.empty() && !art::WritePng(out_dir + "/" + path, painted[i])) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", path);
                ok = false;
            }
            if (sheet.empty()) painted[i] = art::Canvas();
        }
    };
    // Each picture is painted by exactly one thread from its own inputs, so
    // the files do not depend on which thread took which picture.
    std::thread helper(worker);
    worker();
    helper.join();

    if (!out_dir.empty() && !data_dir.empty() &&
        !CopyDataFiles(fs::path(data_dir), fs::path(out_dir)))
        ok = false;

    if (!sheet.empty()) {
        if (!art::WritePng(sheet, art::ContactSheet(pictures, painted))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", sheet.c_str());
            ok = false;
        }
    }
    if (audio.joinable()) audio.join();
    return ok ? 0 : 1;
}
