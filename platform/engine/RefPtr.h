/*
 * Ties one reference of an intrusively counted object to the lifetime of a handle. Copying or
 * taking a raw pointer retains, moving transfers the reference, and the assignments build a
 * temporary first and swap with it.
 */
#pragma once

#include <utility>

namespace engine {

// An owning handle: holds one reference to a Ref-derived object.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    // This adds a reference and does not adopt the creator's: a new object with count 1 has count
    // 2 afterwards.
    RefPtr(T* object) : pointer(object) { retainPointer(); }
    RefPtr(const RefPtr& other) : pointer(other.pointer) { retainPointer(); }
    RefPtr(RefPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    ~RefPtr() { releasePointer(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr copy(other);
        // The old object is released when `copy` dies, after the new one was retained, so
        // self-assignment cannot drop the last reference.
        std::swap(pointer, copy.pointer);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr moved(std::move(other));
        std::swap(pointer, moved.pointer);
        return *this;
    }
    RefPtr& operator=(T* object) { return *this = RefPtr(object); }

    T* get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    explicit operator bool() const { return pointer != nullptr; }
    void reset() { *this = RefPtr(); }

private:
    void retainPointer() {
        if (pointer) {
            pointer->retain();
        }
    }
    void releasePointer() {
        if (pointer) {
            pointer->release();
        }
    }

    T* pointer = nullptr;
};

}  // namespace engine
