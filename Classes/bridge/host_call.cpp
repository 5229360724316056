// Host calls: signature checks, the JNI path (created strings and the class reference released after
// every call, Java exceptions cleared), the desktop handler table and the record of calls.
// Depends on the engine's JNI support and log.
#include "host_call.h"

#include "core/trace.h"

#include "core/log.h"
#include "jni/jni_helper.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <tuple>

namespace solvane::host {
namespace {

// Each host call goes by JNI or to a handler table, chosen anew per call by whether a Java VM is
// set. The public entry points parse the signatures first and refuse what they cannot pass, so the
// code below them can rely on argument kinds and return kind. On both routes a call enters the
// record after its look-up succeeds and just before it is made. The handler table and the record
// share one mutex, which is released before a handler or Java method runs.
constexpr size_t kRecordLimit = 4096;

using Key = std::tuple<std::string, std::string, std::string>;

struct State {
    std::mutex mutex;
    std::map<Key, Handler> handlers;
    std::deque<Call> record;

    // Takes no lock itself: it runs either inside the one-time creation of the state or under the
    // lock held by resetDesktopHandlers. Clearing first drops handlers that were added under other
    // keys.
    void installDesktopHost() {
        handlers.clear();
        for (const auto& e : desktopHost()) handlers[{e.classPath, e.method, e.signature}] = e.handler;
    }
};

State& state() {
    // Never destroyed: a host thread may still call while the process exits.
    static State* s = [] {
        auto* st = new State;
        st->installDesktopHost();
        return st;
    }();
    return *s;
}

void record(const Call& c) {
    // Traced before the lock is taken, so the mutex covers only the record itself.
    if (eng::trace::on()) eng::trace::host(c.text());
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.record.push_back(c);
    // One in, at most one out: the 4097th call pushes the first one off the front.
    if (s.record.size() > kRecordLimit) s.record.pop_front();
}

// Returns a copy, so the handler runs with the mutex free. A handler may therefore make host calls
// or change the table itself; under the lock that would deadlock, as std::mutex is not recursive.
std::optional<Handler> desktopHandler(const char* classPath, const char* method, const char* signature) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.handlers.find({classPath, method, signature});
    if (it == s.handlers.end()) return std::nullopt;
    return it->second;
}

// ---- Signatures ----

// Parameter kinds: 'S' a String, 'I', 'Z'; return kinds: 'V', 'I', 'Z', 'L' (an object, 'S' a String).
struct Signature {
    std::vector<char> params;
    char ret = 0;
};

// Accepts only the parameter kinds an Arg can hold. "(ILjava/lang/String;)V" gives params I, S and
// ret V; a long, an array or another class as parameter gives nullopt.
std::optional<Signature> parse(std::string_view sig) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (sig.empty() || sig.front() != '(') return std::nullopt;
    size_t k = 1;
    Signature out;
    while (k < sig.size() && sig[k] != ')') {
        if (sig[k] == 'I' || sig[k] == 'Z') {
            out.params.push_back(sig[k++]);
        } else if (sig.substr(k, kString.size()) == kString) {
            out.params.push_back('S');
            k += kString.size();
        } else {
            return std::nullopt;
        }
    }
    // Catches both a missing ")" and a missing return type: for "()" k is 1 and the size 2, so it
    // stops here. Past this point ret is not empty, which front() and back() below need.
    if (k + 1 >= sig.size()) return std::nullopt;
    // String is tested before the general object form, since it would match that too and its text
    // would then be dropped. Arrays count as L because JNI returns them through the same object
    // call.
    std::string_view ret = sig.substr(k + 1);
    if (ret == "V" || ret == "I" || ret == "Z")
        out.ret = ret.front();
    else if (ret == kString)
        out.ret = 'S';
    else if ((ret.front() == 'L' && ret.back() == ';') || ret.front() == '[')
        out.ret = 'L';
    else
        return std::nullopt;
    return out;
}

// Kinds must match exactly, with no conversion: an int 10 for a String parameter is refused. JNI
// does not check this itself, as a jvalue is a plain union and a wrong member would be misread.
bool fits(const Signature& sig, const std::vector<Arg>& args) {
    if (sig.params.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        char want = std::holds_alternative<std::string>(args[i]) ? 'S'
                    : std::holds_alternative<int>(args[i])       ? 'I'
                                                                 : 'Z';
        if (sig.params[i] != want) return false;
    }
    return true;
}

// ---- The JNI path ----

bool callJava(const Call& c, const Signature& sig, std::string* result) {
    eng::jni::MethodInfo mi;
    if (!eng::jni::getStaticMethodInfo(mi, c.classPath.c_str(), c.method.c_str(), c.signature.c_str()))
        return false;
    JNIEnv* env = mi.env;
    // At least one element: a call without arguments still passes a valid array.
    std::vector<jvalue> values(std::max<size_t>(1, c.args.size()));
    // Keeps the created references for release at the end, whether or not the call is made.
    std::vector<jstring> strings;
    bool made = true;
    for (size_t i = 0; i < c.args.size(); ++i) {
        if (auto* s = std::get_if<std::string>(&c.args[i])) {
            jstring js = eng::jni::newString(env, *s);
            // One string that could not be created stops the call, but the loop and the clean-up
            // still run to the end.
            made = made && js;
            strings.push_back(js);
            values[i].l = js;
        } else if (auto* n = std::get_if<int>(&c.args[i])) {
            values[i].i = jint(*n);
        } else {
            values[i].z = std::get<bool>(c.args[i]) ? JNI_TRUE : JNI_FALSE;
        }
    }
    if (made) {
        // Recorded before the call, so host calls made from within the Java method come later in
        // the record.
        record(c);
        jobject r = nullptr;
        // JNI wants the call function that matches the declared return type. Int and boolean
        // results are dropped here.
        switch (sig.ret) {
        case 'V':
            env->CallStaticVoidMethodA(mi.classID, mi.methodID, values.data());
            break;
        case 'I':
            env->CallStaticIntMethodA(mi.classID, mi.methodID, values.data());
            break;
        case 'Z':
            env->CallStaticBooleanMethodA(mi.classID, mi.methodID, values.data());
            break;
        default:
            r = env->CallStaticObjectMethodA(mi.classID, mi.methodID, values.data());
        }
        // Must come before the result is read, since most JNI functions may not be used while an
        // exception is pending.
        bool threw = eng::jni::clearException(env, c.text().c_str());
        if (r) {
            // After an exception *result keeps its old value, though the function still returns
            // true: the method was found and called.
            if (!threw && sig.ret == 'S' && result)
                *result = eng::jni::toString(env, static_cast<jstring>(r)).value_or(std::string());
            env->DeleteLocalRef(r);
        }
    }
    // Local references are otherwise freed only on return to Java, so a long-running native loop
    // could fill the reference table.
    for (jstring s : strings)
        if (s) env->DeleteLocalRef(s);
    env->DeleteLocalRef(mi.classID);
    return made;
}

bool callJavaOnResult(const Call& getter, const Call& method) {
    eng::jni::MethodInfo gi;
    if (!eng::jni::getStaticMethodInfo(gi, getter.classPath.c_str(), getter.method.c_str(),
                                       getter.signature.c_str()))
        return false;
    JNIEnv* env = gi.env;
    record(getter);
    jobject object = env->CallStaticObjectMethod(gi.classID, gi.methodID);
    bool threw = eng::jni::clearException(env, getter.text().c_str());
    env->DeleteLocalRef(gi.classID);
    // A null object has no method to call, so it is logged as a missing method. The getter stays
    // in the record although the result is false.
    if (threw || !object) {
        if (object) env->DeleteLocalRef(object);
        if (!threw) eng::jni::logMissingMethod(method.method.c_str(), method.signature.c_str());
        return false;
    }
    eng::jni::MethodInfo mi;
    // Looked up through the returned object, not through the getter's class path.
    bool found = eng::jni::getMethodInfo(mi, object, method.method.c_str(), method.signature.c_str());
    if (found) {
        record(method);
        env->CallVoidMethod(object, mi.methodID);
        eng::jni::clearException(env, method.text().c_str());
        env->DeleteLocalRef(mi.classID);
    }
    env->DeleteLocalRef(object);
    return found;
}

// ---- The desktop path ----

bool callDesktop(const Call& c, const Signature& sig, std::string* result) {
    auto handler = desktopHandler(c.classPath.c_str(), c.method.c_str(), c.signature.c_str());
    // An entry holding an empty function counts as missing, since calling it would throw
    // std::bad_function_call.
    if (!handler || !*handler) {
        eng::jni::logMissingStaticMethod(c.classPath.c_str(), c.method.c_str(), c.signature.c_str());
        return false;
    }
    record(c);
    std::string answer = (*handler)(c);
    if (sig.ret == 'S' && result) *result = std::move(answer);
    return true;
}

bool callDesktopOnResult(const Call& getter, const Call& method) {
    auto g = desktopHandler(getter.classPath.c_str(), getter.method.c_str(), getter.signature.c_str());
    if (!g || !*g) {
        eng::jni::logMissingStaticMethod(getter.classPath.c_str(), getter.method.c_str(),
                                         getter.signature.c_str());
        return false;
    }
    record(getter);
    (*g)(getter);
    // Looked up only after the getter has run, so a getter's handler can still add or remove this
    // method.
    auto m = desktopHandler(method.classPath.c_str(), method.method.c_str(), method.signature.c_str());
    if (!m || !*m) {
        eng::jni::logMissingMethod(method.method.c_str(), method.signature.c_str());
        return false;
    }
    record(method);
    (*m)(method);
    return true;
}

} // namespace

// Strings are neither quoted nor escaped, so one argument "a,b" and two arguments "a" and "b" give
// the same text.
std::string Call::text() const {
    size_t slash = classPath.rfind('/');
    std::string out = (slash == std::string::npos ? classPath : classPath.substr(slash + 1)) + "." + method;
    if (args.empty()) return out;
    out += "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ",";
        if (auto* s = std::get_if<std::string>(&args[i]))
            out += *s;
        else if (auto* n = std::get_if<int>(&args[i]))
            out += std::to_string(*n);
        else
            out += std::get<bool>(args[i]) ? "true" : "false";
    }
    return out + ")";
}

bool callStatic(const char* classPath, const char* method, const char* signature,
                const std::vector<Arg>& args, std::string* result) {
    auto sig = parse(signature);
    // Checked ahead of the choice of route, so a mismatched call fails on the desktop just as it
    // does under a JVM.
    if (!sig || !fits(*sig, args)) {
        ENG_ERROR("host call %s.%s%s: the arguments do not fit the signature; not called", classPath, method,
                  signature);
        return false;
    }
    Call c{classPath, method, signature, args};
    return eng::jni::javaVM() ? callJava(c, *sig, result) : callDesktop(c, *sig, result);
}

bool callOnStaticResult(const char* classPath, const char* getter, const char* getterSignature,
                        const char* method, const char* methodSignature) {
    auto gs = parse(getterSignature);
    auto ms = parse(methodSignature);
    // Ret L shuts out getters declared to return a String, which parse marks S. Empty parameter
    // lists are required because both calls are made without arguments.
    if (!gs || gs->ret != 'L' || !gs->params.empty() || !ms || ms->ret != 'V' || !ms->params.empty()) {
        ENG_ERROR("host call %s.%s%s then %s%s: unsupported signatures; not called", classPath, getter,
                  getterSignature, method, methodSignature);
        return false;
    }
    Call g{classPath, getter, getterSignature, {}};
    // The getter's class path serves as the desktop table key and in the recorded text.
    Call m{classPath, method, methodSignature, {}};
    return eng::jni::javaVM() ? callJavaOnResult(g, m) : callDesktopOnResult(g, m);
}

void setDesktopHandler(const char* classPath, const char* method, const char* signature, Handler handler) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Replaces a handler already listed under the same three strings.
    s.handlers[{classPath, method, signature}] = std::move(handler);
}

void removeDesktopHandler(const char* classPath, const char* method, const char* signature) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.handlers.erase({classPath, method, signature});
}

void resetDesktopHandlers() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.installDesktopHost();
}

// Gives a copy, so the caller can walk it while other threads go on recording.
std::vector<Call> callRecord() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return {s.record.begin(), s.record.end()};
}

std::vector<std::string> callTexts() {
    std::vector<std::string> out;
    for (const auto& c : callRecord()) out.push_back(c.text());
    return out;
}

void clearCallRecord() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.record.clear();
}

} // namespace solvane::host
