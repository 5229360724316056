// Intrusive reference counting for engine objects (nodes, actions, textures).
// A RefPtr holds one reference; raw pointers are plain, non-owning references.
#pragma once

#include <cassert>
#include <cstdint>
#include <utility>

namespace eng {

// The count starts at 0 and the first RefPtr raises it to 1. Objects must come from new, because
// the last release deletes them. The count is a plain integer, so two threads must not retain or
// release one object at once.
class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    // Virtual because release() deletes through Ref, which must run the derived destructor.
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release() {
        assert(refCount_ > 0 && "release of an object with no references");
        if (--refCount_ == 0) delete this;
    }
    uint32_t refCount() const { return refCount_; }

  private:
    uint32_t refCount_ = 0;
};

template <class T> class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference of its own, so a pointer from detach() wrapped here ends up counted twice.
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    // Takes over the other pointer's reference through detach(), leaving the count unchanged.
    template <class U> RefPtr(RefPtr<U>&& o) noexcept : p_(static_cast<T*>(o.detach())) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    // The by-value parameter holds its reference before the swap, and the old object is released
    // when o goes out of scope; self-assignment therefore cannot drop the last reference.
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }
    // Gives up ownership without releasing; the caller takes the reference.
    T* detach() { return std::exchange(p_, nullptr); }

  private:
    T* p_ = nullptr;
};

template <class T, class... Args> RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace eng
