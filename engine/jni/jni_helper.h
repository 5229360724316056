// The engine's JNI support: the Java VM handed over by JNI_OnLoad, the calling thread's JNIEnv (native
// threads are attached on first use and detached when they end), method look-ups that log a failure and
// clear the pending Java exception, string conversion, and the render thread that host input is handed to.
// No SDL and no game: the bridges of the game sit on top of this.
#pragma once

#include <jni.h>

#include <functional>
#include <optional>
#include <string>

namespace eng::jni {

// ---- The VM ----

void setJavaVM(JavaVM* vm);
// Null when the library runs without a JVM (the desktop player, the tests).
JavaVM* javaVM();
// The calling thread's environment, attaching the thread when it is not attached yet; null without a VM.
JNIEnv* env();

// ---- Look-ups ----

// What a look-up found. classID is a local reference: the caller deletes it after the call.
struct MethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// A static method by slash-separated class path, name and signature. On failure: a log line, no pending
// exception, nothing to delete, false.
bool getStaticMethodInfo(MethodInfo& info, const char* classPath, const char* method, const char* signature);
// An instance method of the object's class, with the same failure behaviour.
bool getMethodInfo(MethodInfo& info, jobject object, const char* method, const char* signature);
// The failure lines of the two look-ups; hosts without a JVM write the same lines.
void logMissingStaticMethod(const char* classPath, const char* method, const char* signature);
void logMissingMethod(const char* method, const char* signature);

// Clears a pending Java exception after describing it; true when there was one.
bool clearException(JNIEnv* env, const char* during);

// ---- Strings ----

// The UTF-8 text of a Java string; nullopt for a null reference.
std::optional<std::string> toString(JNIEnv* env, jstring s);
// A new local reference (the caller deletes it); null, with no exception pending, when it cannot be made.
jstring newString(JNIEnv* env, const std::string& text);

// ---- The render thread ----

// Marks the calling thread as the one that renders (it runs every frame).
void markRenderThread();
bool isRenderThread();
// False until the first nativeInit, nativeRender or nativeStep: before it, no frame can be running.
bool hasRenderThread();
// Runs fn at once on the render thread; from any other thread, at the start of its next frame. False
// when it was dropped because too many calls are waiting already (the director says so in the log).
bool runOnRenderThread(std::function<void()> fn);

// Admits one thread at a time into the natives that run frames (nativeInit, nativeRender, nativeStep):
// while one runs, a call from another thread is refused (admitted() false); the first refusal of the
// process is logged. Not re-entrant.
class FrameGate {
  public:
    explicit FrameGate(const char* native);
    ~FrameGate();
    FrameGate(const FrameGate&) = delete;
    FrameGate& operator=(const FrameGate&) = delete;
    bool admitted() const { return admitted_; }

  private:
    bool admitted_;
};

} // namespace eng::jni
