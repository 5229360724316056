// A reader for XML property lists whose root is one dictionary of scalar values (numbers, strings,
// booleans), the shape of particle definition files. Nested dictionaries and arrays are accepted and
// skipped. Depends on pugixml.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class PropertyList {
  public:
    // Nullopt when the bytes are not XML or not a <plist> (or bare <dict>) with a dictionary;
    // error then holds a short reason for the log.
    static std::optional<PropertyList> parse(const std::vector<uint8_t>& bytes, std::string& error);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // <real> and <integer> give their value, <true/> 1 and <false/> 0, a <string> holding a number
    // that number; anything else, or a missing key, gives fallback.
    double number(const std::string& key, double fallback = 0) const;
    // The text of a <string> (or of a number element); empty when missing or not text.
    std::string string(const std::string& key) const;
    size_t size() const { return values_.size(); }

  private:
    enum class Kind { Number, String, Bool, Container };
    struct Value {
        Kind kind;
        double number;
        std::string text;
    };
    std::unordered_map<std::string, Value> values_;
};

} // namespace eng
