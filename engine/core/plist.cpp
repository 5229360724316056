// XML property-list reading through pugixml: one root dictionary of <key> and value pairs.
#include "plist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace eng {
namespace {

// strtod over the whole text (surrounding whitespace allowed); nullopt for anything else.
std::optional<double> parseNumber(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    if (!*s) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno only on failure, so a stale ERANGE from an earlier call would reject a
    // good number.
    errno = 0;
    double v = std::strtod(s, &end);
    // Overflow such as "1e999" sets ERANGE; "inf" and "nan" parse without an error, so only the
    // finite check turns them away.
    if (end == s || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Leftover characters reject the whole text: "12px" stops at the p and gives nullopt, not 12.
    if (*end) return std::nullopt;
    return v;
}

} // namespace

// Walks the dictionary's children with haveKey as the only state: a key sets it, the next element
// clears it. The first failure drops everything read so far; on success error is left untouched.
std::optional<PropertyList> PropertyList::parse(const std::vector<uint8_t>& bytes, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(bytes.data(), bytes.size());
    if (!res) {
        error = std::string("XML error: ") + res.description() + " at byte " + std::to_string(res.offset);
        return std::nullopt;
    }
    // A missing child yields a null node whose own child() is null again, so the chain needs no
    // check in between.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        error = "no <plist><dict> root";
        return std::nullopt;
    }

    PropertyList list;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        // Only elements take part in the pairing; text between them must not be taken for a value.
        if (n.type() != pugi::node_element) continue;
        const char* name = n.name();
        if (std::strcmp(name, "key") == 0) {
            if (haveKey) {
                error = "key \"" + key + "\" has no value";
                return std::nullopt;
            }
            key = n.text().get();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            error = std::string("<") + name + "> without a key";
            return std::nullopt;
        }
        haveKey = false;
        // Elements matched by no branch below, such as dict or array, stay Container: has() finds
        // the key, while number() gives its fallback and string() is empty.
        Value v{Kind::Container, 0, {}};
        if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
            auto num = parseNumber(n.text().get());
            if (!num) {
                error = "key \"" + key + "\" has a malformed number \"" + n.text().get() + "\"";
                return std::nullopt;
            }
            // The text is kept as written beside the parsed value, so "1.50" reads as 1.5 through
            // number() and as "1.50" through string().
            v = {Kind::Number, *num, n.text().get()};
        } else if (std::strcmp(name, "string") == 0) {
            v = {Kind::String, 0, n.text().get()};
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            v = {Kind::Bool, name[0] == 't' ? 1.0 : 0.0, {}};
        }
        // A repeated key overwrites the earlier entry, so the last value wins and size() counts it
        // once.
        list.values_[key] = std::move(v);
    }
    // Inside the loop a missing value shows only when another key follows; this catches a key that
    // ends the dictionary.
    if (haveKey) {
        error = "key \"" + key + "\" has no value";
        return std::nullopt;
    }
    return list;
}

double PropertyList::number(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const Value& v = it->second;
    switch (v.kind) {
    case Kind::Number:
    case Kind::Bool:
        return v.number;
    case Kind::String:
        // Parsed anew on each call: " 7 " gives 7, while "abc" or empty text gives fallback.
        return parseNumber(v.text.c_str()).value_or(fallback);
    case Kind::Container:
        return fallback;
    }
    return fallback;
}

std::string PropertyList::string(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    return it->second.kind == Kind::String || it->second.kind == Kind::Number ? it->second.text
                                                                              : std::string();
}

} // namespace eng
