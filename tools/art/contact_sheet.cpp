// Contact sheets for reviewing a picture pack: every PNG of a directory, scaled into a labelled cell
// on a checkerboard (so transparency shows), several sheets of PNG. Depends on cairo and paint.h.
// Usage: contact_sheet PACKDIR OUTDIR [--columns N] [--cell PIXELS] [--filter SUBSTRING]
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "paint.h"

using namespace artgen;

namespace {

// Lays the pictures out in a grid, a fixed number of rows to a sheet, with a checkerboard behind
// each and its name and pixel size below. The files are filtered and sorted first, then cut into
// runs of one sheet each, and every sheet is drawn, written and released before the next begins.
// The checkerboard clips its tiles to the given box and restores the context afterwards, so the
// clip does not reach the picture or label drawn next.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 12 < h; ++j) {
        for (int i = 0; i * 12 < w; ++i) {
            cairo_rectangle(cr, x + i * 12, y + j * 12, 12, 12);
            if ((i + j) % 2) {
                cairo_set_source_rgb(cr, 0.86, 0.86, 0.9);
            } else {
                cairo_set_source_rgb(cr, 0.97, 0.97, 0.99);
            }
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr
            << "usage: contact_sheet PACKDIR OUTDIR [--columns N] [--cell PIXELS] [--filter SUBSTRING]\n";
        return 2;
    }
    std::filesystem::path pack = argv[1], out = argv[2];
    int columns = 6, cell = 220;
    std::string filter;
    // Options are read as pairs, so the step is two and a value must follow each name.
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        // Text without a number reads as 0 and becomes 1, which keeps the divisions by columns
        // below valid.
        if (a == "--columns") columns = std::max(1, std::atoi(argv[i + 1]));
        if (a == "--cell") cell = std::max(60, std::atoi(argv[i + 1]));
        if (a == "--filter") filter = argv[i + 1];
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(pack)) {
        // An empty filter is found at position 0 of any name, so it lets every picture through.
        if (e.path().extension() == ".png" &&
            e.path().filename().string().find(filter) != std::string::npos) {
            files.push_back(e.path());
        }
    }
    // Directory order is unspecified; sorting keeps each picture in the same place from run to
    // run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cerr << "contact_sheet: no pictures in " << pack << "\n";
        return 1;
    }
    std::filesystem::create_directories(out);
    const int label = 34, rows = 4, perSheet = columns * rows;
    int sheets = 0;
    for (size_t first = 0; first < files.size(); first += perSheet, ++sheets) {
        int count = static_cast<int>(std::min(files.size() - first, static_cast<size_t>(perSheet)));
        // Rounds up, so a short last sheet is only as tall as it needs: 7 pictures in 6 columns
        // give (7 + 5) / 6 = 2 rows.
        int rowsHere = (count + columns - 1) / columns;
        int w = columns * cell, h = rowsHere * (cell + label);
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (int k = 0; k < count; ++k) {
            const auto& file = files[first + k];
            // With the default sizes, k = 8 falls in column 2 of row 1, at x = 440 and y = 254.
            double x = (k % columns) * cell, y = (k / columns) * (cell + label);
            checkerboard(cr, x + 4, y + 4, cell - 8, cell - 8);
            cairo_surface_t* pic = cairo_image_surface_create_from_png(file.string().c_str());
            // A file cairo cannot load yields an error surface of size 0, so its cell keeps the
            // bare checkerboard and a 0x0 label.
            int pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
            if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS && pw > 0 && ph > 0) {
                // Fits the longer side but enlarges at most twice. In a 220 cell, 416x104 gets
                // min(0.5, 2, 2) = 0.5, and 20x20 stops at 2 instead of 10.4.
                double s = std::min({(cell - 12.0) / pw, (cell - 12.0) / ph, 2.0});
                cairo_save(cr);
                // The move comes before the scale, so the centring offset is in sheet pixels.
                cairo_translate(cr, x + (cell - pw * s) / 2, y + (cell - ph * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, pic, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(pic);
            std::string name =
                file.filename().string() + "  " + std::to_string(pw) + "x" + std::to_string(ph);
            TextStyle t;
            t.family = "Noto Sans";
            t.bold = false;
            t.size = 13;
            // The path is not part of what save and restore cover, so it is emptied to let the
            // fill paint the label alone.
            cairo_new_path(cr);
            textPath(cr, name, t, x + cell / 2.0, y + cell + label / 2.0 - 4, cell - 8);
            cairo_set_source_rgb(cr, 0.15, 0.1, 0.2);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        char nameBuf[64];
        // The counter starts at 0 and rises after each sheet, so the first file is sheet-01.png.
        std::snprintf(nameBuf, sizeof nameBuf, "sheet-%02d.png", sheets + 1);
        cairo_surface_write_to_png(sheet, (out / nameBuf).string().c_str());
        cairo_surface_destroy(sheet);
    }
    std::cout << "contact_sheet: " << files.size() << " pictures on " << sheets << " sheets in "
              << out.string() << "\n";
    return 0;
}
