// The JNIEnv without a VM: a function table over the owner's strings and arrays. Depends on the log.
#include "native_env.h"

#include "core/log.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace eng::jni {

// Shared by the int and float region entries, with T deduced from buf choosing the vector. For
// five elements, start 3 and len 2 copy the last two; start 3 and len 3 reach 6, so the exception
// flag is set and buf stays untouched.
template <class T> void NativeEnv::region(JNIEnv* e, jarray a, jsize start, jsize len, T* buf) {
    NativeEnv& self = of(e);
    auto* array = reinterpret_cast<Array*>(a);
    // Wide arithmetic: start + len must not overflow on the way to the bounds check.
    if (start < 0 || len < 0 || int64_t(start) + len > array->size()) {
        self.exception_ = true; // ArrayIndexOutOfBoundsException
        return;
    }
    const T* from;
    if constexpr (std::is_same_v<T, jint>)
        from = array->ints.data();
    else
        from = array->floats.data();
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (len > 0) std::memcpy(buf, from + start, size_t(len) * sizeof(T));
}

NativeEnv::NativeEnv() {
    // Lends the stored string's own characters, so there is no copy for ReleaseStringUTFChars to
    // free.
    table_.GetStringUTFChars = [](JNIEnv*, jstring s, jboolean* isCopy) -> const char* {
        if (isCopy) *isCopy = JNI_FALSE;
        return reinterpret_cast<const std::string*>(s)->c_str();
    };
    table_.ReleaseStringUTFChars = [](JNIEnv*, jstring, const char*) {};
    table_.NewStringUTF = [](JNIEnv* e, const char* text) { return of(e).string(text ? text : ""); };
    table_.GetArrayLength = [](JNIEnv*, jarray a) { return reinterpret_cast<Array*>(a)->size(); };
    table_.GetIntArrayRegion = [](JNIEnv* e, jintArray a, jsize start, jsize len, jint* buf) {
        region(e, a, start, len, buf);
    };
    table_.GetFloatArrayRegion = [](JNIEnv* e, jfloatArray a, jsize start, jsize len, jfloat* buf) {
        region(e, a, start, len, buf);
    };
    table_.ExceptionCheck = [](JNIEnv* e) -> jboolean { return of(e).exception_ ? JNI_TRUE : JNI_FALSE; };
    // Logging leaves the flag set; only ExceptionClear and clear() reset it.
    table_.ExceptionDescribe = [](JNIEnv* e) {
        if (of(e).exception_) logWrite(LogLevel::Warn, "NativeEnv", "ArrayIndexOutOfBoundsException");
    };
    table_.ExceptionClear = [](JNIEnv* e) { of(e).exception_ = false; };
    table_.DeleteLocalRef = [](JNIEnv*, jobject) {};
    env_.functions = &table_;
    // Table entries receive just a JNIEnv pointer; of() gets back to this object through owner.
    env_.owner = this;
}

jstring NativeEnv::string(std::string text) {
    // A deque keeps its elements in place when it grows at the end, so handles given out earlier
    // stay valid; a vector could move them.
    strings_.push_back(std::move(text));
    return reinterpret_cast<jstring>(&strings_.back());
}

jintArray NativeEnv::ints(std::vector<jint> values) {
    arrays_.push_back({true, std::move(values), {}});
    return reinterpret_cast<jintArray>(&arrays_.back());
}

jfloatArray NativeEnv::floats(std::vector<jfloat> values) {
    arrays_.push_back({false, {}, std::move(values)});
    return reinterpret_cast<jfloatArray>(&arrays_.back());
}

// Handles from string(), ints(), floats() and NewStringUTF all dangle after this.
void NativeEnv::clear() {
    strings_.clear();
    arrays_.clear();
    exception_ = false;
}

} // namespace eng::jni
