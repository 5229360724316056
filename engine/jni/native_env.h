// A JNIEnv without a Java VM: the strings and arrays it hands out are C++ values it owns, so that C++
// code (the monkey, the fuzzers, the thread tests) can call the natives that take Java strings and
// arrays exactly as a JVM would. Only what those natives use is served: strings, primitive int and
// float arrays and exceptions (an array region out of bounds raises one, as the JVM does); any other
// JNI function is a null pointer. One per thread, like a real JNIEnv.
#pragma once

#include <jni.h>

#include <deque>
#include <string>
#include <vector>

namespace eng::jni {

class NativeEnv {
  public:
    NativeEnv();
    NativeEnv(const NativeEnv&) = delete;
    NativeEnv& operator=(const NativeEnv&) = delete;

    JNIEnv* env() { return &env_; }

    // References valid until clear(). The text may hold any bytes; the natives see them up to the first
    // NUL, as they would see a JVM's modified UTF-8.
    jstring string(std::string text);
    jintArray ints(std::vector<jint> values);
    jfloatArray floats(std::vector<jfloat> values);
    // Drops every reference handed out.
    void clear();

    bool exceptionPending() const { return exception_; }

  private:
    struct Env : JNIEnv_ {
        NativeEnv* owner;
    };
    struct Array {
        bool isInt;
        std::vector<jint> ints;
        std::vector<jfloat> floats;
        jsize size() const { return jsize(isInt ? ints.size() : floats.size()); }
    };
    static NativeEnv& of(JNIEnv* e) { return *static_cast<Env*>(e)->owner; }
    template <class T> static void region(JNIEnv* e, jarray a, jsize start, jsize len, T* buf);

    JNINativeInterface_ table_{};
    Env env_;
    std::deque<std::string> strings_;
    std::deque<Array> arrays_;
    bool exception_ = false;
};

} // namespace eng::jni
