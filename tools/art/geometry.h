// Checks that the picture sizes of the manifest make the hit tests of the spa and hair scenes work.
// Depends on guides.h (the stroke and target tables) and the sizes read from manifest.tsv.
#pragma once

#include <map>
#include <ostream>
#include <string>

namespace artgen {

struct Size {
    double w = 0;
    double h = 0;
};

// Writes one line per check to `report`; returns false if any check fails.
bool checkGeometry(const std::map<std::string, Size>& sizes, std::ostream& report);

} // namespace artgen
