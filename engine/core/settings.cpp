// UserDefault: typed settings kept in a checksummed text file of the writable directory.
// Depends on FileUtils (default location), the log, POSIX file calls and zlib's crc32.
//
// The file, one record a line, fields separated by tabs, keys escaped (\\ \t \n \r):
//   solvane-settings<TAB>1
//   <key><TAB>bool|int|float<TAB><value>
//   end<TAB><number of records><TAB><crc32 of every byte before this line, 8 hex digits>
// A file without a matching end line was cut short or damaged and is never trusted.
#include "settings.h"

#include "files.h"
#include "log.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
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

    bool asBool() const { return type == Bool ? b : type == Int ? i != 0 : f != 0.0f; }
    int asInt() const { return type == Bool ? int(b) : type == Int ? i : int(f); }
    float asFloat() const { return type == Bool ? float(b) : type == Int ? float(i) : f; }
};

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

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves a damaged file to "<path>.corrupt-<n>" with the first n not yet taken; an earlier one is
// never overwritten. Returns the new name, or empty when it could not be moved.
std::string moveAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // Filesystems without hard links: check, then rename (nothing else writes there).
        if (exists(aside)) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return {};
    }
    return {};
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

enum FlushStep { WriteTemp = 1, SyncTemp, RenameOver, SyncDirectory };

// Temp file, fsync, rename, fsync of the directory: a crash at any point leaves the old file or the
// new one. faultStep > 0 stops after that step as a crash would.
bool writeAtomically(const std::string& path, const std::string& bytes, int faultStep) {
    const std::string temp = path + ".tmp";
    auto fail = [&](const char* what, const std::string& file) {
        ENG_ERROR("UserDefault: cannot %s '%s': %s; the settings were not saved", what, file.c_str(),
                  std::strerror(errno));
        return false;
    };

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create", temp);
    if (!writeAll(fd, bytes)) {
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return fail("write", temp);
    }
    if (faultStep == WriteTemp) return ::close(fd), false;
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return fail("sync", temp);
    }
    ::close(fd);
    if (faultStep == SyncTemp) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("replace", path);
    }
    if (faultStep == RenameOver) return false;
    const std::string dir = directoryOf(path);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail("open the directory", dir);
    // Some filesystems cannot sync a directory (EINVAL); the rename is as durable as they allow.
    bool synced = ::fsync(dfd) == 0 || errno == EINVAL;
    int saved = errno;
    ::close(dfd);
    errno = saved;
    if (!synced) return fail("sync the directory", dir);
    return faultStep != SyncDirectory;
}

} // namespace

// ---- UserDefault ----

struct UserDefault::Impl {
    std::mutex mutex;
    bool opened = false;
    std::string path;
    ValueMap values;
    int faultStep = 0;

    void ensureOpen() {
        if (!opened) load(FileUtils::instance().writablePath() + kFileName);
    }

    void load(const std::string& file) {
        opened = true;
        path = file;
        values.clear();
        // A temp file left by an interrupted flush was never renamed, so the settings file is the
        // authority; the next flush writes the temp file afresh.
        ::unlink((path + ".tmp").c_str());
        if (!exists(path)) return;
        auto bytes = FileUtils::readFile(path);
        std::string why = "it cannot be read";
        std::optional<ValueMap> decoded;
        if (bytes) decoded = decode(std::string(bytes->begin(), bytes->end()), why);
        if (decoded) {
            values = std::move(*decoded);
            return;
        }
        std::string aside = moveAside(path);
        if (aside.empty())
            ENG_ERROR("UserDefault: '%s' is damaged (%s) and could not be moved aside; using defaults",
                      path.c_str(), why.c_str());
        else
            ENG_ERROR("UserDefault: '%s' is damaged (%s); kept as '%s', using defaults", path.c_str(),
                      why.c_str(), aside.c_str());
    }

    template <class F> auto get(const std::string& key, F read) {
        std::lock_guard lock(mutex);
        ensureOpen();
        auto it = values.find(key);
        return it == values.end() ? read(nullptr) : read(&it->second);
    }

    void set(const std::string& key, Value v) {
        std::lock_guard lock(mutex);
        ensureOpen();
        values[key] = v;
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
    return impl()->get(key, [def](const Value* v) { return v ? v->asBool() : def; });
}

int UserDefault::getInt(const std::string& key, int def) {
    return impl()->get(key, [def](const Value* v) { return v ? v->asInt() : def; });
}

float UserDefault::getFloat(const std::string& key, float def) {
    return impl()->get(key, [def](const Value* v) { return v ? v->asFloat() : def; });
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
    int fault = d->faultStep;
    d->faultStep = 0;
    return writeAtomically(d->path, encode(d->values), fault);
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
