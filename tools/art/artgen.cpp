// The art-pack generator: reads manifest.tsv, draws every picture it names with cairo and writes PNGs.
// Usage: artgen MANIFEST OUTDIR [--only NAME]... ; exits non-zero if a row has no drawing routine,
// a routine has no row, a picture cannot be written, or the hit-area geometry check fails.
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "geometry.h"
#include "paint.h"

namespace {

// Checks the manifest against the drawing routines and the hit-area geometry before anything is
// written, then draws the chosen pictures on a small pool of threads. The rows read first drive
// every later step: they are matched by name with the registry in both directions, give the
// geometry check its sizes, and supply the width and height of each canvas. The workers share one
// index into the list of pending pictures and one failure count. The two list files come last,
// once every chosen picture has been written.
struct Row {
    std::string name;
    int w = 0;
    int h = 0;
};

bool readManifest(const std::string& path, std::vector<Row>& rows) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "artgen: cannot read " << path << "\n";
        return false;
    }
    std::string line;
    int lineNo = 0;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Row row;
        std::string w, h;
        if (!std::getline(fields, row.name, '\t') || !std::getline(fields, w, '\t') ||
            !std::getline(fields, h, '\t')) {
            std::cerr << path << ":" << lineNo << ": expected name, width, height and description\n";
            return false;
        }
        row.w = std::atoi(w.c_str());
        row.h = std::atoi(h.c_str());
        // atoi gives 0 for text that holds no number, so such a field is rejected here along with
        // zero, negative and oversized values.
        if (row.w <= 0 || row.h <= 0 || row.w > 2048 || row.h > 2048) {
            std::cerr << path << ":" << lineNo << ": bad size for " << row.name << "\n";
            return false;
        }
        // The name is both the registry key and the output file name, so a repeated row would have
        // two workers writing the same file.
        if (!seen.insert(row.name).second) {
            std::cerr << path << ":" << lineNo << ": " << row.name << " listed twice\n";
            return false;
        }
        rows.push_back(row);
    }
    return true;
}

bool render(const Row& row, const artgen::DrawFn& draw, const std::filesystem::path& out) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, row.w, row.h);
    cairo_t* cr = cairo_create(surface);
    artgen::Canvas canvas{cr, row.w, row.h};
    draw(canvas);
    // A cairo context keeps its first error, so one check after drawing covers every call the
    // routine made on it.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!ok) std::cerr << "artgen: cairo failed on " << row.name << "\n";
    // A failed drawing skips the write but still falls through to the destroy below. The surface
    // holds its own reference and outlives the context.
    ok = ok && artgen::writePng(surface, (out / row.name).string());
    cairo_surface_destroy(surface);
    if (!ok) std::cerr << "artgen: cannot write " << row.name << "\n";
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: artgen MANIFEST OUTDIR [--only NAME]... [--geometry]\n";
        return 2;
    }
    const std::string manifest = argv[1];
    const std::filesystem::path out = argv[2];
    std::set<std::string> only;
    bool printGeometry = false;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--only" && i + 1 < argc) {
            only.insert(argv[++i]);
        } else if (a == "--geometry") {
            printGeometry = true;
        }
    }

    std::vector<Row> rows;
    if (!readManifest(manifest, rows)) return 1;

    artgen::Registry registry;
    artgen::addMenuPictures(registry);
    artgen::addSpaPictures(registry);
    artgen::addSalonPictures(registry);
    artgen::addHairPictures(registry);

    // Mismatches are counted instead of ending the run, so one run reports them all.
    int errors = 0;
    std::set<std::string> listed;
    for (const Row& row : rows) {
        listed.insert(row.name);
        if (!registry.count(row.name)) {
            std::cerr << "artgen: no drawing routine for " << row.name << "\n";
            ++errors;
        }
    }
    for (const auto& [name, fn] : registry) {
        if (!listed.count(name)) {
            std::cerr << "artgen: " << name << " has a routine but no manifest row\n";
            ++errors;
        }
    }

    std::map<std::string, artgen::Size> sizes;
    for (const Row& row : rows) sizes[row.name] = {double(row.w), double(row.h)};
    std::ostringstream report;
    if (!artgen::checkGeometry(sizes, report)) {
        std::cerr << report.str() << "artgen: hit-area geometry check failed\n";
        ++errors;
    } else if (printGeometry) {
        std::cout << report.str();
    }
    // Stopping here leaves the output folder untouched when any check fails.
    if (errors) return 1;

    std::filesystem::create_directories(out);
    // These pointers stay valid because rows is not changed after this point.
    std::vector<const Row*> pending;
    for (const Row& row : rows) {
        // The filter limits only the drawing; the checks above and the lists below cover the whole
        // manifest.
        if (only.empty() || only.count(row.name)) pending.push_back(&row);
    }
    // Pictures are independent, so drawing them in parallel keeps the output byte-identical.
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    // hardware_concurrency may return 0 when the count is unknown, so 0 gives one worker, while 16
    // gives eight.
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker, so a slow picture holds
            // up only its own thread.
            for (size_t i = next++; i < pending.size(); i = next++) {
                // The registry is shared without a lock, so it must only be read here; at() never
                // inserts, and the earlier check proved the name exists.
                if (!render(*pending[i], registry.at(pending[i]->name), out)) ++failed;
            }
        });
    }
    // The workers hold references to locals of main, and the failure count is final only after all
    // have been joined.
    for (auto& t : pool) t.join();
    if (failed) return 1;

    // The tests read the picture list from the pack itself.
    std::filesystem::copy_file(manifest, out / "pictures.tsv",
                               std::filesystem::copy_options::overwrite_existing);
    // The engine's own list: the size a placeholder takes when a picture is missing or broken, and the
    // file that tells a folder holds a pack.
    {
        std::ofstream sizes(out / "picture-sizes.tsv", std::ios::binary | std::ios::trunc);
        for (const Row& row : rows) sizes << row.name << '\t' << row.w << '\t' << row.h << '\n';
        // Flushing first brings out errors that buffered output would otherwise hold back until
        // the stream closes.
        if (!sizes.flush()) {
            std::cerr << "artgen: cannot write picture-sizes.tsv\n";
            return 1;
        }
    }
    std::cout << "artgen: " << pending.size() << " pictures in " << out.string() << "\n";
    return 0;
}
