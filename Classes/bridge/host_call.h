// The one path of every call from the library to its host: a static method named by class path, name and
// signature is looked up in the Java VM when one is attached, else in a table of desktop handlers (the
// desktop host, which tests may change). A failed look-up writes the JNI support's failure line and the
// call does nothing. Every call made is kept in a short record. Depends on the engine's JNI support.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace solvane {

// The Java classes the library calls, by their slash-separated class paths.
namespace java {
inline constexpr const char* kActivity = "com/trelmox/solvane/Solvane";
inline constexpr const char* kAndroidJNI = "com/quillmarsh/solvane/AndroidJNI";
inline constexpr const char* kEngineActivity = "com/quillmarsh/engine/EngineActivity";
inline constexpr const char* kEngineHelper = "com/quillmarsh/engine/EngineHelper";
inline constexpr const char* kGLSurfaceView = "com/quillmarsh/engine/EngineGLSurfaceView";
inline constexpr const char* kMakerActivity = "com/quillmarsh/engine/MakerActivity";
inline constexpr const char* kAnalytics = "com/quillmarsh/engine/GoogleAnalytics";
// Signatures the bridges share: the activity's static methods that take nothing and return the activity,
// methods that take nothing, and methods that take one string; neither of the last two returns anything.
inline constexpr const char* kReturnsActivity = "()Lcom/trelmox/solvane/Solvane;";
inline constexpr const char* kTakesNothing = "()V";
inline constexpr const char* kTakesString = "(Ljava/lang/String;)V";
} // namespace java

namespace host {

// An argument: a Java string, int or boolean, matching the signature's "Ljava/lang/String;", "I", "Z".
using Arg = std::variant<std::string, int, bool>;

struct Call {
    std::string classPath, method, signature;
    std::vector<Arg> args;
    // "Solvane.call_multilang(10)": the last element of the class path, the method and, when there are
    // any, the arguments in parentheses separated by commas ("Solvane.showMore" without).
    std::string text() const;
};

// Looks the static method up and calls it with args; false when the look-up failed (nothing was called)
// or the arguments do not fit the signature. A method declared to return a String gives its text in
// *result when result is not null (empty for a null String); any other result is dropped.
bool callStatic(const char* classPath, const char* method, const char* signature,
                const std::vector<Arg>& args = {}, std::string* result = nullptr);
// Calls the static getter (which returns an object), then the instance method "()V" on that object.
// Without a JVM the instance method is the desktop handler listed under the getter's class.
bool callOnStaticResult(const char* classPath, const char* getter, const char* getterSignature,
                        const char* method, const char* methodSignature);

// ---- The desktop host (no JVM) ----

// A handler's text answer is the String result of methods that return one; other methods ignore it.
using Handler = std::function<std::string(const Call&)>;
void setDesktopHandler(const char* classPath, const char* method, const char* signature, Handler handler);
// A removed method's look-up fails, as on a host without it.
void removeDesktopHandler(const char* classPath, const char* method, const char* signature);
// Back to the desktop host's own handlers (desktop_host.cpp).
void resetDesktopHandlers();

// The calls made, oldest first; the oldest are dropped beyond a few thousand.
std::vector<Call> callRecord();
// The texts of the recorded calls, e.g. {"GoogleAnalytics.sendScreen(Solvane_Main_Screen)",
// "Solvane.showMore"}.
std::vector<std::string> callTexts();
void clearCallRecord();

// ---- Provided by desktop_host.cpp ----

struct DesktopEntry {
    const char* classPath;
    const char* method;
    const char* signature;
    std::string (*handler)(const Call&);
};
// The desktop host's handlers: each logs the call and does what a desktop user would expect.
const std::vector<DesktopEntry>& desktopHost();

} // namespace host
} // namespace solvane
