// Session screenshots and their contact sheet.
#include "shots.h"

#include "core/director.h"
#include "core/render_texture.h"
#include "core/trace.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace player {
namespace {

constexpr int kThumbFactor = 8;
constexpr int kColumns = 8;
constexpr int kGap = 4;

// The part of a file name after the last '/', without ".png".
std::string stem(std::string_view file) {
    // The result becomes part of a file name, so the directories must go: a slash left in would
    // point into another folder. "hair/long 2.png" gives "long_2"; a name with no slash or no
    // ".png" keeps that part as it is.
    size_t slash = file.rfind('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    if (file.ends_with(".png")) file.remove_suffix(4);
    std::string out(file);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

} // namespace

// Sums each f x f block per channel and divides by the pixels counted. The size is rounded down,
// so a width of 100 with f = 8 gives 12 and the last 4 columns are left out. A picture smaller
// than f still gives one pixel, the mean of what there is. f must be above zero.
eng::Image shrink(const eng::Image& in, int f) {
    eng::Image out;
    out.width = std::max(1, in.width / f);
    out.height = std::max(1, in.height / f);
    out.rgba.assign(size_t(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int j = y * f; j < std::min(in.height, (y + 1) * f); ++j) {
                for (int i = x * f; i < std::min(in.width, (x + 1) * f); ++i, ++n) {
                    const uint8_t* p = &in.rgba[(size_t(j) * in.width + i) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            }
            // n stays 0 only when the input has no pixels; the divisor of 1 then leaves a
            // transparent black pixel.
            for (int c = 0; c < 4; ++c)
                out.rgba[(size_t(y) * out.width + x) * 4 + c] = uint8_t(sum[c] / std::max(1u, n));
        }
    }
    return out;
}

bool Shots::open(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the shots directory '" + dir + "': " + ec.message();
        return false;
    }
    // Set only on success, so isOpen() stays false after a failed first open.
    dir_ = dir;
    return true;
}

void Shots::startAt(const std::string& scene) {
    scene_ = scene;
    pending_ = scene;
}

// A later change in the same frame overwrites pending_, so a frame gives at most one shot. Scene
// "A" followed by picture "b.png" is named "A-b".
void Shots::note(const eng::LogLine& line) {
    const eng::trace::Line t = eng::trace::parse(line.text);
    if (t.kind == "scene") {
        scene_ = std::string(t.subject);
        pending_ = scene_;
    } else if (t.kind == "picture" && t.subject == "hairSprite") {
        pending_ = scene_ + "-" + stem(t.file);
    }
}

void Shots::afterFrame(eng::RenderDevice* device) {
    // Without a device the request stays pending for a later call.
    if (pending_.empty() || !device) return;
    eng::Director::instance().drawScene();
    eng::Image image = device->readScreen();
    char number[16];
    // The number is used up even if the write fails, so a failed shot leaves a gap in the
    // numbering.
    std::snprintf(number, sizeof number, "%04d-", ++taken_);
    std::string name = number + pending_;
    // Cleared before the write, so a failure is logged once and not tried again after every frame.
    pending_.clear();
    if (image.empty() || !eng::writePng(image, dir_ + "/" + name + ".png")) {
        ENG_ERROR("shots: %s not written", name.c_str());
        return;
    }
    // Reached only once the file is written, so the sheet and its index list no failed shot.
    thumbs_.push_back({name, shrink(image, kThumbFactor)});
}

bool Shots::finish() {
    if (thumbs_.empty()) return true;
    // Every cell takes the largest thumbnail's size, so shots of different sizes never overlap.
    int cellW = 0, cellH = 0;
    for (const auto& t : thumbs_) {
        cellW = std::max(cellW, t.image.width);
        cellH = std::max(cellH, t.image.height);
    }
    // At least 1 here, since the empty case has returned, so the divisions below are sound. Rows
    // round up: 10 shots in 8 columns give (10 + 7) / 8 = 2.
    const int columns = std::min<int>(kColumns, int(thumbs_.size()));
    const int rows = (int(thumbs_.size()) + columns - 1) / columns;
    eng::Image sheet;
    sheet.width = columns * (cellW + kGap) + kGap;
    sheet.height = rows * (cellH + kGap) + kGap;
    sheet.rgba.assign(size_t(sheet.width) * sheet.height * 4, 255);
    std::ofstream index(dir_ + "/contact-sheet.txt");
    for (size_t k = 0; k < thumbs_.size(); ++k) {
        const auto& t = thumbs_[k];
        // With cells 96 wide, shot k = 9 of 10 lands in the second column at 4 + 1 * 100 = 104;
        // the index counts from 1 and calls it row 2 column 2.
        int ox = kGap + int(k % columns) * (cellW + kGap), oy = kGap + int(k / columns) * (cellH + kGap);
        for (int y = 0; y < t.image.height; ++y)
            std::copy_n(&t.image.rgba[size_t(y) * t.image.width * 4], size_t(t.image.width) * 4,
                        &sheet.rgba[(size_t(oy + y) * sheet.width + ox) * 4]);
        index << "row " << k / columns + 1 << " column " << k % columns + 1 << "\t" << t.name << ".png\n";
    }
    const std::string path = dir_ + "/contact-sheet.png";
    if (!eng::writePng(sheet, path)) return false;
    ENG_LOG("shots: %zu screenshots and their contact sheet in %s", thumbs_.size(), dir_.c_str());
    return true;
}

} // namespace player
