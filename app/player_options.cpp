// The player's command line: flags, their values and the help text.
#include "player_options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace player {
namespace {

// Turns the command line into an Options value, or into one sentence saying why it was refused.
// parse walks the arguments once from left to right and writes each flag's value straight into the
// options, with readInt and readSize turning text into bounded numbers. Rules that join several
// flags wait until the loop is over, so they hold whatever order the flags came in. Settings the
// platform needs, such as the fixed step, are then derived from the finished options. The first
// problem found ends the parse, leaving the options partly filled.
constexpr int kLargestSide = 16384;
constexpr long kMonkeyEvents = 10000;

// The whole text must be one decimal number within lo..hi. from_chars skips no spaces, takes no
// leading plus and reports overflow as an error; the pointer test rejects a tail, so "12px" fails
// after reading 12. Empty text fails too. out is written only on success, so a refused value
// leaves the default in place.
bool readInt(std::string_view text, int lo, int hi, int& out) {
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "576x768"
bool readSize(std::string_view text, int& w, int& h) {
    // The first x splits the text: in "576x768" it is at index 3, giving "576" and "768". A second
    // x, as in "9x9x9", lands in the height and makes readInt refuse it. The width may already be
    // stored when the height fails, so the caller must not use either after false.
    size_t x = text.find('x');
    return x != std::string_view::npos && readInt(text.substr(0, x), 1, kLargestSide, w) &&
           readInt(text.substr(x + 1), 1, kLargestSide, h);
}

} // namespace

// The text is fixed and nothing in it is computed, so a default or range changed in the code has
// to be changed here by hand as well, for instance kMonkeyEvents and the 10000 given for --events.
const char* usage() {
    return "usage: solvane [options]\n"
           "  --size WxH          window size in pixels (default 576x768); resizable, letterboxed\n"
           "  --lang CODE         device language as a two-letter code (de, fr, zh...)\n"
           "  --assets PLACE      the asset pack: a directory, a zip (solvane-assets.zip) or a folder\n"
           "                      inside one (app.apk!/assets/) (default: SOLVANE_ASSETS, else this\n"
           "                      build's pack)\n"
           "  --data-dir DIR      the writable directory (default: SOLVANE_DATA_DIR, else\n"
           "                      $XDG_DATA_HOME/solvane or ~/.local/share/solvane)\n"
           "  --headless          no window: run --frames frames of 1/60 s (default 180)\n"
           "  --frames N          frames to run headless\n"
           "  --renderer NAME     gles (OpenGL ES 2.0) or software (SDL's software renderer); by\n"
           "                      default in a window gles on a GPU and software where the GL driver is\n"
           "                      a software rasteriser (llvmpipe, softpipe), headless software\n"
           "  --screenshot FILE   save the last frame as PNG\n"
           "  --scene NAME        start at a scene: title, selection, spa, hair or a class name\n"
           "                      (Main_Screen, Hair_Style_Select_View, Spa_view, Hair_Style1_view...)\n"
           "  --style N           the chosen hairstyle, 1 to 5 (the spa's next scene, --scene hair)\n"
           "  --trace             write the trace lines (also with SOLVANE_TRACE=1)\n"
           "  --autoplay STYLES   the game plays itself from the title: a style 1 to 5, several\n"
           "                      (1,3), or all; then back to the selection for the next\n"
           "  --repeat N          play the autoplay round N times (default 1)\n"
           "  --fast              headless: frames of 1/60 s without drawing or waiting\n"
           "  --paced             headless: each frame waits for its time as in a window (the same\n"
           "                      frames; to compare a window's CPU with drawing after a sleep)\n"
           "  --stats             at exit, frame times per scene (update, draw, frame) and, on the\n"
           "                      gles renderer, draw calls per frame\n"
           "  --stats-json FILE   the same figures as JSON\n"
           "  --record FILE       write every input event with its frame number\n"
           "  --replay FILE       play a recording back (same size, seed, language, start, settings)\n"
           "  --seed N            the random seed of the game and of the autoplay's finger (default 1)\n"
           "  --state-text FILE   write the text the state hash at exit is taken over\n"
           "  --shots DIR         a screenshot at every scene change and hair picture change, and a\n"
           "                      contact sheet of them\n"
           "  --monkey SEED       headless, as fast as possible: seeded random input over every scene,\n"
           "                      checked after every event; prints events per second and a summary\n"
           "  --events N          the monkey's number of events (default 10000)\n"
           "  --help              this text\n"
           "Input: the mouse is one finger, Escape or Backspace the back key; losing the window's focus\n"
           "pauses the game, regaining it resumes.\n";
}

// Returns true with out complete, or false with error set; after false, out holds whatever the
// earlier flags wrote and should be dropped. When a flag with a value is repeated, the later one
// replaces the earlier.
bool parse(int argc, const char* const* argv, Options& out, std::string& error) {
    // These remember which of the two flags were seen. The event count cannot tell, because
    // --monkey fills in a default count itself.
    bool events = false, monkey = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // The next argument, unless it is missing or another flag: "--lang --size 9x9" must not make
        // "--size" the language and "9x9" an unknown argument.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            // Only a double dash followed by something counts as a flag. A single dash passes, so
            // "--frames -5" gets as far as readInt and is refused there with the message about a
            // positive number.
            if (std::string_view next = argv[i + 1]; next.size() > 2 && next.substr(0, 2) == "--") {
                error = std::string(flag) + " needs a value, not the flag '" + std::string(next) + "'";
                return false;
            }
            // Moving i here consumes the value, so the loop's own increment goes on to the next
            // flag. v points into argv and stays valid as long as argv does.
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this flag, so a bad argument later on still makes the result
            // false.
            out.help = true;
        } else if (flag == "--headless") {
            out.platform.headless = true;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            if (!readSize(v, out.platform.width, out.platform.height)) {
                error = "--size wants WxH with sides from 1 to " + std::to_string(kLargestSide) + ", not '" +
                        v + "'";
                return false;
            }
        } else if (flag == "--frames") {
            if (!value(v)) return false;
            // The upper bound, 1 << 30 or 1073741824, stays within a 32-bit int.
            if (!readInt(v, 1, 1 << 30, out.platform.frames)) {
                error = std::string("--frames wants a positive number, not '") + v + "'";
                return false;
            }
        } else if (flag == "--renderer") {
            if (!value(v)) return false;
            const std::string name = v;
            if (name != "gles" && name != "software") {
                error = "--renderer wants gles or software, not '" + name + "'";
                return false;
            }
            // Set only when the flag is given; otherwise the platform configuration keeps its own
            // default. The check above leaves just two names, so anything but gles means software
            // here.
            out.platform.renderer = name == "gles" ? eng::Renderer::Gles : eng::Renderer::Software;
        } else if (flag == "--screenshot") {
            if (!value(v)) return false;
            out.platform.screenshot = v;
        } else if (flag == "--trace") {
            out.trace = true;
        } else if (flag == "--scene") {
            if (!value(v)) return false;
            // The style goes along because a hair scene's class name can carry one. Where --style
            // is given too, both write the same field and the later flag has the last word.
            if (!solvane::sceneByName(v, out.scene, out.style)) {
                error =
                    std::string("--scene wants title, selection, spa, hair or a scene's class name, not '") +
                    v + "'";
                return false;
            }
        } else if (flag == "--style") {
            if (!value(v)) return false;
            if (!readInt(v, 1, 5, out.style)) {
                error = std::string("--style wants a number from 1 to 5, not '") + v + "'";
                return false;
            }
        } else if (flag == "--fast") {
            out.fast = true;
        } else if (flag == "--paced") {
            out.platform.paced = true;
        } else if (flag == "--stats") {
            out.stats = true;
        } else if (flag == "--stats-json" || flag == "--record" || flag == "--replay" || flag == "--shots" ||
                   flag == "--state-text") {
            if (!value(v)) return false;
            (flag == "--stats-json" ? out.statsJson
             : flag == "--record"   ? out.record
             : flag == "--replay"   ? out.replay
             : flag == "--shots"    ? out.shots
                                    : out.stateText) = v;
        } else if (flag == "--autoplay") {
            if (!value(v)) return false;
            // "all", one style, or styles separated by commas in play order.
            out.autoplay.clear();
            // The loop condition is <= so that an empty last piece is still looked at. For "1,3"
            // the pieces start at 0 and 2, and at becomes 4, past the size of 3, which ends the
            // loop. For "1," the second piece starts at 2, equal to the size, is empty and is
            // refused. An empty list is refused the same way.
            std::string_view list = v;
            if (list == "all") list = "1,2,3,4,5";
            for (size_t at = 0; at <= list.size();) {
                // find gives npos after the last comma; min turns that into the end of the list,
                // which also keeps comma + 1 from wrapping round to zero and starting over.
                size_t comma = std::min(list.find(',', at), list.size());
                int style = 0;
                if (!readInt(list.substr(at, comma - at), 1, 5, style)) {
                    error = std::string("--autoplay wants styles from 1 to 5 (as 2 or 1,3) or all, not '") +
                            v + "'";
                    return false;
                }
                // Order and duplicates are kept, so "2,2" plays style 2 twice.
                out.autoplay.push_back(style);
                at = comma + 1;
            }
        } else if (flag == "--repeat") {
            if (!value(v)) return false;
            if (!readInt(v, 1, 1 << 20, out.repeat)) {
                error = std::string("--repeat wants a positive number, not '") + v + "'";
                return false;
            }
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            // The seed has 64 bits, more than readInt can hold, so it is parsed directly. The end
            // of an argument is a zero byte, so a non-zero byte at r.ptr means a tail was left
            // over, as in "12a". A minus sign or a number of 2^64 or more is an error as well.
            auto r = std::from_chars(v, v + std::strlen(v), out.seed);
            if (r.ec != std::errc() || *r.ptr) {
                error = std::string("--seed wants a number, not '") + v + "'";
                return false;
            }
        } else if (flag == "--monkey") {
            if (!value(v)) return false;
            auto r = std::from_chars(v, v + std::strlen(v), out.monkey.seed);
            if (r.ec != std::errc() || *r.ptr) {
                error = std::string("--monkey wants a seed (a number), not '") + v + "'";
                return false;
            }
            // Zero means no --events came before, since that flag accepts nothing below 1. A count
            // given earlier is kept, and one given later overwrites the default, so both orders
            // give the same result.
            if (out.monkey.events == 0) out.monkey.events = kMonkeyEvents;
            monkey = true;
            // Because --monkey turns headless on by itself, the headless test after the loop also
            // passes for --monkey with --fast.
            out.platform.headless = true;
        } else if (flag == "--events") {
            if (!value(v)) return false;
            int n = 0;
            if (!readInt(v, 1, 1 << 30, n)) {
                error = std::string("--events wants a positive number, not '") + v + "'";
                return false;
            }
            out.monkey.events = n;
            events = true;
        } else if (flag == "--lang") {
            if (!value(v)) return false;
            out.language = v;
        } else if (flag == "--assets") {
            if (!value(v)) return false;
            out.assets = v;
        } else if (flag == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else {
            error = "unknown argument '" + std::string(flag) + "'";
            return false;
        }
        // v is still null for flags that take no value. Numbers, sizes and style lists have
        // already refused an empty text with their own message, so this catches the free texts,
        // such as paths and the language.
        if (v && !*v) {
            error = std::string(flag) + " needs a non-empty value";
            return false;
        }
    }
    // Tested after the loop so that "--fast --headless" and "--headless --fast" are treated alike.
    if (out.fast && !out.platform.headless) {
        error = "--fast runs headless only; add --headless";
        return false;
    }
    // With --fast set, headless is already certain from the check above, so the message can go by
    // out.fast alone: either the two flags contradict each other, or --headless is missing.
    if (out.platform.paced && (!out.platform.headless || out.fast)) {
        error = out.fast ? "--paced waits for every frame; --fast waits for none"
                         : "--paced paces a headless run (a window always is); add --headless";
        return false;
    }
    // A replay takes its input from the file, so a second source of input or a new recording
    // beside it is refused.
    if (!out.replay.empty() && (!out.autoplay.empty() || !out.record.empty())) {
        error = "--replay plays a recording back; it takes neither --autoplay nor --record";
        return false;
    }
    // The platform has its own copy of the flag, taken only now that the combinations have been
    // accepted.
    out.platform.fast = out.fast;
    // Recorded, replayed and autoplayed sessions advance by the same step in a window as headless.
    out.platform.fixedStep = !out.record.empty() || !out.replay.empty() || !out.autoplay.empty();
    // Without this, a count given alone would be accepted and have no monkey to apply to.
    if (events && !monkey) {
        error = "--events is the monkey's: it needs --monkey SEED";
        return false;
    }
    return true;
}

} // namespace player
