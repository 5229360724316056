// The engine's JNI support. Depends on the log and the director's main-thread queue; pthread for the
// automatic detach of attached native threads.
#include "jni_helper.h"

#include "core/director.h"
#include "core/log.h"

#include <atomic>
#include <pthread.h>
#include <thread>

namespace eng::jni {
namespace {

// Supplies a JNIEnv to whichever thread asks, method look-ups, string conversion and the
// render-thread rules. setJavaVM has to come first, because env() gives null without a VM and the
// look-ups then fail. A frame native passes a FrameGate and then marks its thread;
// runOnRenderThread compares its caller with that mark to run work at once or hand it to the
// director's queue. The VM, the mark and the frame flag are atomics, since several threads read
// them without a lock.
constexpr const char* kTag = "JniHelper";

std::atomic<JavaVM*> g_vm{nullptr};
// A default id matches no running thread, so work is queued until a first frame marks its thread.
std::atomic<std::thread::id> g_renderThread{};

pthread_key_t g_detachKey;
pthread_once_t g_detachKeyOnce = PTHREAD_ONCE_INIT;

// Runs when a thread that this support attached ends: the VM must not keep a dead thread.
void detachOnThreadExit(void*) {
    if (JavaVM* vm = g_vm.load()) vm->DetachCurrentThread();
}

void makeDetachKey() {
    pthread_key_create(&g_detachKey, detachOnThreadExit);
}

} // namespace

// ---- The VM ----

void setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* javaVM() {
    return g_vm.load();
}

JNIEnv* env() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* e = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4);
    // A thread attached already returns here without the exit hook being set, so threads that Java
    // owns are not detached by this code.
    if (got == JNI_OK) return e;
    if (got != JNI_EDETACHED) {
        logWrite(LogLevel::Error, kTag, "GetEnv failed: %d", int(got));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) {
        logWrite(LogLevel::Error, kTag, "cannot attach the thread to the Java VM");
        return nullptr;
    }
    pthread_once(&g_detachKeyOnce, makeDetachKey);
    // pthread calls the key's destructor only for threads holding a non-null value; storing the
    // env is what arms the detach, and the value itself goes unused.
    pthread_setspecific(g_detachKey, e);
    return e;
}

// ---- Look-ups ----

bool clearException(JNIEnv* e, const char* during) {
    // Most JNI calls are not allowed while an exception is pending, so callers use this after a
    // call that may throw and before the next one.
    if (!e || !e->ExceptionCheck()) return false;
    logWrite(LogLevel::Warn, kTag, "Java exception during %s", during);
    e->ExceptionDescribe();
    e->ExceptionClear();
    return true;
}

void logMissingStaticMethod(const char* classPath, const char* method, const char* signature) {
    logWrite(LogLevel::Debug, kTag, "Failed to find static method id of %s %s in %s", method, signature,
             classPath);
}

void logMissingMethod(const char* method, const char* signature) {
    logWrite(LogLevel::Debug, kTag, "Failed to find method id of %s %s", method, signature);
}

bool getStaticMethodInfo(MethodInfo& info, const char* classPath, const char* method, const char* signature) {
    info = {};
    JNIEnv* e = env();
    if (!e) {
        logMissingStaticMethod(classPath, method, signature);
        return false;
    }
    jclass cls = e->FindClass(classPath);
    if (!cls) {
        // NoClassDefFoundError is the expected answer for a host without this class.
        e->ExceptionClear();
        logWrite(LogLevel::Debug, kTag, "Failed to find class %s", classPath);
        logMissingStaticMethod(classPath, method, signature);
        return false;
    }
    jmethodID id = e->GetStaticMethodID(cls, method, signature);
    if (!id) {
        e->ExceptionClear();
        e->DeleteLocalRef(cls);
        logMissingStaticMethod(classPath, method, signature);
        return false;
    }
    // On success the local class reference passes out in info instead of being deleted; it and the
    // env are valid on this thread only. On failure info stays empty.
    info = {e, cls, id};
    return true;
}

bool getMethodInfo(MethodInfo& info, jobject object, const char* method, const char* signature) {
    info = {};
    JNIEnv* e = env();
    if (!e || !object) {
        logMissingMethod(method, signature);
        return false;
    }
    jclass cls = e->GetObjectClass(object);
    jmethodID id = cls ? e->GetMethodID(cls, method, signature) : nullptr;
    if (!id) {
        // A failed GetMethodID leaves an exception pending, which must be cleared before further
        // JNI calls.
        e->ExceptionClear();
        if (cls) e->DeleteLocalRef(cls);
        logMissingMethod(method, signature);
        return false;
    }
    info = {e, cls, id};
    return true;
}

// ---- Strings ----

std::optional<std::string> toString(JNIEnv* e, jstring s) {
    if (!e || !s) return std::nullopt;
    const char* chars = e->GetStringUTFChars(s, nullptr);
    if (!chars) {
        clearException(e, "GetStringUTFChars");
        // A failed read gives an empty string; nullopt is kept for a null env or string.
        return std::string();
    }
    std::string text(chars);
    e->ReleaseStringUTFChars(s, chars);
    return text;
}

jstring newString(JNIEnv* e, const std::string& text) {
    if (!e) return nullptr;
    jstring s = e->NewStringUTF(text.c_str());
    if (!s) clearException(e, "NewStringUTF");
    return s;
}

// ---- The render thread ----

void markRenderThread() {
    g_renderThread = std::this_thread::get_id();
}

bool isRenderThread() {
    return std::this_thread::get_id() == g_renderThread.load();
}

bool hasRenderThread() {
    return g_renderThread.load() != std::thread::id();
}

bool runOnRenderThread(std::function<void()> fn) {
    // Elsewhere the result is the queue's answer and does not mean that fn has run; on the render
    // thread fn has finished before the return.
    if (!isRenderThread()) return Director::instance().runOnMainThread(std::move(fn));
    fn();
    return true;
}

namespace {
std::atomic<bool> g_inFrame{false};
std::atomic<bool> g_refusalReported{false};
} // namespace

// The exchange sets the flag and reads its old value in one step, so of two threads arriving
// together just one sees false and is admitted. A frame started inside another on the same thread
// is refused as well.
FrameGate::FrameGate(const char* native) : admitted_(!g_inFrame.exchange(true)) {
    if (!admitted_ && !g_refusalReported.exchange(true))
        ENG_ERROR("%s called on a second thread while a frame runs; refused (frames must come from one "
                  "thread; later refusals are not logged)",
                  native);
}

FrameGate::~FrameGate() {
    // A refused gate must leave the flag alone, or its end would admit another frame while the
    // first still runs.
    if (admitted_) g_inFrame = false;
}

} // namespace eng::jni
