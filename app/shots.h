// Screenshots of a played session: one after every frame that changed the scene or the hair picture,
// numbered in play order and named after the scene and the picture, and at the end a contact sheet of
// all of them (with an index of the cells). Reads the changes from the trace lines.
#pragma once

#include "core/log.h"
#include "core/render.h"

#include <string>
#include <vector>

namespace player {

class Shots {
  public:
    // False, with the reason, when the directory cannot be made.
    bool open(const std::string& dir, std::string& error);
    bool isOpen() const { return !dir_.empty(); }
    // A trace line: notes a scene change or a hair picture change for the end of the frame.
    void note(const eng::LogLine& line);
    // The scene already running when the shots began: its shot comes after the next frame.
    void startAt(const std::string& scene);
    // Takes the screenshot a change of this frame asked for.
    void afterFrame(eng::RenderDevice* device);
    // Writes "contact-sheet.png" and "contact-sheet.txt"; false after a log line when it cannot.
    bool finish();

  private:
    struct Thumb {
        std::string name;
        eng::Image image;
    };
    std::string dir_;
    std::string scene_;   // the running scene's name
    std::string pending_; // what the next shot is named after; empty when none is due
    int taken_ = 0;
    std::vector<Thumb> thumbs_;
};

// The picture scaled down by a whole factor (each pixel the mean of a factor x factor block).
eng::Image shrink(const eng::Image& image, int factor);

} // namespace player
