// UserDefault: typed settings kept in a checksummed text file of the writable directory.
// Depends on FileUtils (default location), the log, POSIX file calls and zlib's crc32.
//
// The file, one record a line, fields separated by tabs, keys escaped (\\ \t \n \r \0):
//   solvane-settings<TAB>1
//   <key><TAB>bool|int|float<TAB><value>
//   end<TAB><number of records><TAB><crc32 of every byte before this line, 8 hex digits>
// A file without a matching end line was cut short or damaged and is never trusted.
#include "settings.h"

#include "files.h"
#include "log.h"
#include "safe_write.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace eng {
namespace {

constexpr const char* kHeader = "solvane-settings\t1";
constexpr const char* kFileName = "UserDefault.txt";

struct Value {
    enum Type { Bool, Int, Float } type;
    bool b = false;
    int i = 0;
    float f = 0.0f;
};

// The one conversion of a stored value to the type asked for: a float that is not a finite number, or
// that does not fit an int, has no value of that type (nullopt).
template <class T> std::optional<T> convert(const Value& v) {
    if (v.type == Value::Bool) return T(v.b);
    if (v.type == Value::Int) {
        if constexpr (std::is_same_v<T, bool>)
            return v.i != 0;
        else
            return T(v.i);
    }
    if (!std::isfinite(v.f)) return std::nullopt;
    if constexpr (std::is_same_v<T, int>) {
        // 2^31 is exact as a float; every float below it (and from -2^31) truncates into an int.
        if (!(v.f > -2147483904.0f && v.f < 2147483648.0f)) return std::nullopt;
        return int(v.f);
    } else if constexpr (std::is_same_v<T, bool>) {
        return v.f != 0.0f;
    } else {
        return v.f;
    }
}

const char* typeName(bool) {
    return "bool";
}
const char* typeName(int) {
    return "int";
}
const char* typeName(float) {
    return "float";
}

using ValueMap = std::map<std::string, Value>;

uint32_t checksum(const std::string& bytes) {
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// ---- Encoding ----

std::string escapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescapeKey(std::string_view text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\\') {
            out += text[k];
            continue;
        }
        if (++k == text.size()) return std::nullopt;
        switch (text[k]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '0':
            out += '\0';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

template <class T> std::string number(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back to the same value
    return std::string(buf, r.ptr);
}

template <class T> std::optional<T> parseNumber(std::string_view text) {
    T v{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<uint32_t> parseHex32(std::string_view text) {
    uint32_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string encode(const ValueMap& values) {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [key, v] : values) {
        out += escapeKey(key);
        switch (v.type) {
        case Value::Bool:
            out += v.b ? "\tbool\ttrue\n" : "\tbool\tfalse\n";
            break;
        case Value::Int:
            out += "\tint\t" + number(v.i) + "\n";
            break;
        case Value::Float:
            out += "\tfloat\t" + number(v.f) + "\n";
            break;
        }
    }
    char end[64];
    std::snprintf(end, sizeof end, "end\t%zu\t%08x\n", values.size(), unsigned(checksum(out)));
    return out + end;
}

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The values of a whole file, or the reason it cannot be trusted.
std::optional<ValueMap> decode(const std::string& bytes, std::string& why) {
    if (bytes.empty() || bytes.back() != '\n') {
        why = "it is empty or cut short";
        return std::nullopt;
    }
    size_t endLine = bytes.rfind('\n', bytes.size() - 2);
    if (endLine == std::string::npos) {
        why = "it has no end line";
        return std::nullopt;
    }
    const std::string body = bytes.substr(0, endLine + 1);
    auto end = split(std::string_view(bytes).substr(endLine + 1, bytes.size() - endLine - 2), '\t');
    std::optional<size_t> count;
    std::optional<uint32_t> stored;
    if (end.size() == 3 && end[0] == "end" && end[2].size() == 8) {
        count = parseNumber<size_t>(end[1]);
        stored = parseHex32(end[2]);
    }
    if (!count || !stored) {
        why = "its end line is missing or damaged";
        return std::nullopt;
    }
    if (*stored != checksum(body)) {
        why = "its checksum does not match";
        return std::nullopt;
    }
    auto lines = split(std::string_view(body).substr(0, body.size() - 1), '\n');
    if (lines.empty() || lines[0] != kHeader) {
        why = "its header is not a settings header of this version";
        return std::nullopt;
    }
    if (lines.size() - 1 != *count) {
        why = "its record count does not match";
        return std::nullopt;
    }
    ValueMap values;
    for (size_t n = 1; n < lines.size(); ++n) {
        auto fields = split(lines[n], '\t');
        auto key = fields.size() == 3 ? unescapeKey(fields[0]) : std::nullopt;
        if (!key) {
            why = "record " + std::to_string(n) + " is malformed";
            return std::nullopt;
        }
        Value v{Value::Bool};
        bool ok = true;
        if (fields[1] == "bool") {
            ok = fields[2] == "true" || fields[2] == "false";
            v.b = fields[2] == "true";
        } else if (fields[1] == "int") {
            auto i = parseNumber<int>(fields[2]);
            ok = i.has_value();
            v = Value{Value::Int, false, i.value_or(0)};
        } else if (fields[1] == "float") {
            auto f = parseNumber<float>(fields[2]);
            ok = f.has_value();
            v = Value{Value::Float, false, 0, f.value_or(0.0f)};
        } else {
            ok = false;
        }
        if (!ok) {
            why = "record " + std::to_string(n) + " has a bad type or value";
            return std::nullopt;
        }
        values[*key] = v;
    }
    return values;
}

// ---- Files ----

} // namespace

// ---- UserDefault ----

struct UserDefault::Impl {
    std::mutex mutex;
    bool opened = false;
    std::string path;
    ValueMap values;
    int faultStep = 0;
    std::atomic<bool> flushRequested{false};
    uint64_t flushes = 0;
    // What the file holds as this process last read or wrote it, and the file as it stood then: a flush
    // of the same bytes into the same untouched file writes nothing (start-up stores values that are
    // mostly there already, and each write costs two fsyncs before the first frame).
    std::optional<std::string> onDisk;
    struct stat onDiskStat {};

    void noteOnDisk(std::string text) {
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0) {
            onDisk = std::move(text);
            onDiskStat = st;
        } else {
            onDisk.reset();
        }
    }

    bool fileUnchangedHolds(const std::string& text) const {
        if (!onDisk || *onDisk != text) return false;
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_ino == onDiskStat.st_ino &&
               st.st_dev == onDiskStat.st_dev && st.st_size == onDiskStat.st_size &&
               st.st_mtim.tv_sec == onDiskStat.st_mtim.tv_sec &&
               st.st_mtim.tv_nsec == onDiskStat.st_mtim.tv_nsec;
    }

    void ensureOpen() {
        if (!opened) load(FileUtils::instance().writablePath() + kFileName);
    }

    void load(const std::string& file) {
        opened = true;
        path = file;
        values.clear();
        onDisk.reset();
        reported.clear();
        // A temp file left by an interrupted flush was never renamed, so the settings file is the
        // authority; the next flush writes a temp file afresh.
        removeStaleTempFiles(path);
        // A link planted where the settings belong is never read through (nor later written through).
        if (moveAsideUnlessOwnFile(path)) return;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return;
        auto bytes = FileUtils::readFile(path);
        std::string why = "it cannot be read";
        std::optional<ValueMap> decoded;
        if (bytes) decoded = decode(std::string(bytes->begin(), bytes->end()), why);
        if (decoded) {
            values = std::move(*decoded);
            // The file as it stood before the read: a change in between makes the next flush write.
            onDisk = std::string(bytes->begin(), bytes->end());
            onDiskStat = st;
            return;
        }
        std::string aside = moveAside(path, ".corrupt-");
        if (aside.empty())
            ENG_ERROR("UserDefault: '%s' is damaged (%s) and could not be moved aside; using defaults",
                      path.c_str(), why.c_str());
        else
            ENG_ERROR("UserDefault: '%s' is damaged (%s); kept as '%s', using defaults", path.c_str(),
                      why.c_str(), aside.c_str());
    }

    // Keys whose stored value was reported as unreadable, so that a value read every frame gives one
    // line; a new value or a reload clears them.
    std::set<std::string> reported;

    template <class T> T get(const std::string& key, T def) {
        std::lock_guard lock(mutex);
        ensureOpen();
        auto it = values.find(key);
        if (it == values.end()) return def;
        if (auto v = convert<T>(it->second)) return *v;
        if (reported.insert(key).second)
            ENG_WARN("UserDefault: '%s' holds %g, which is no %s value; the default is used", key.c_str(),
                     double(it->second.f), typeName(def));
        return def;
    }

    void set(const std::string& key, Value v) {
        std::lock_guard lock(mutex);
        ensureOpen();
        values[key] = v;
        reported.erase(key);
    }
};

UserDefault& UserDefault::instance() {
    // Never destroyed: the host's thread may still write while the process exits.
    static UserDefault* u = [] {
        auto* p = new UserDefault;
        p->impl_ = new Impl;
        return p;
    }();
    return *u;
}

UserDefault::Impl* UserDefault::impl() {
    return impl_;
}

bool UserDefault::getBool(const std::string& key, bool def) {
    return impl()->get(key, def);
}

int UserDefault::getInt(const std::string& key, int def) {
    return impl()->get(key, def);
}

float UserDefault::getFloat(const std::string& key, float def) {
    return impl()->get(key, def);
}

void UserDefault::setBool(const std::string& key, bool v) {
    impl()->set(key, Value{Value::Bool, v});
}
void UserDefault::setInt(const std::string& key, int v) {
    impl()->set(key, Value{Value::Int, false, v});
}
void UserDefault::setFloat(const std::string& key, float v) {
    impl()->set(key, Value{Value::Float, false, 0, v});
}

bool UserDefault::flush() {
    auto* d = impl();
    std::lock_guard lock(d->mutex);
    d->ensureOpen();
    // This flush saves whatever a request asked for.
    d->flushRequested = false;
    ++d->flushes;
    int fault = d->faultStep;
    d->faultStep = 0;
    std::string text = encode(d->values);
    if (fault == 0 && d->fileUnchangedHolds(text)) return true;
    d->onDisk.reset();
    if (!writeFileSafely(d->path, text, "the settings were", fault)) return false;
    d->noteOnDisk(std::move(text));
    return true;
}

uint64_t UserDefault::flushCount() {
    std::lock_guard lock(impl()->mutex);
    return impl()->flushes;
}

void UserDefault::requestFlush() {
    impl()->flushRequested = true;
}

bool UserDefault::flushIfRequested() {
    auto& u = instance();
    if (!u.impl()->flushRequested.exchange(false)) return true;
    return u.flush();
}

std::string UserDefault::text() {
    auto* d = impl();
    std::lock_guard lock(d->mutex);
    d->ensureOpen();
    return encode(d->values);
}

void UserDefault::open(const std::string& path) {
    auto* d = impl();
    std::lock_guard lock(d->mutex);
    if (path.empty()) {
        ENG_WARN("UserDefault: empty settings path; using the default file");
        d->load(FileUtils::instance().writablePath() + kFileName);
        return;
    }
    d->load(path);
}

const std::string& UserDefault::path() const {
    std::lock_guard lock(impl_->mutex);
    impl_->ensureOpen();
    return impl_->path;
}

bool UserDefault::fileReads(const std::string& bytes, std::string* why) {
    std::string reason;
    bool ok = decode(bytes, reason).has_value();
    if (why) *why = reason;
    return ok;
}

void UserDefault::setFlushFaultForTesting(int step) {
    auto* d = impl();
    std::lock_guard lock(d->mutex);
    d->faultStep = step;
}

} // namespace eng
