/*
 * Keeps a vector of raw pointers in step with their reference counts. Elements are retained before
 * they enter and released after they have left, so a destructor set off by a release finds the
 * list already updated. Null is refused on entry, which lets the other methods use elements
 * unchecked.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// A list that holds one reference per element.
template <typename T>
class RefVector {
public:
    using iterator = typename std::vector<T*>::const_iterator;

    // The iterator type is constant, so callers cannot swap an element behind the reference
    // count's back.
    RefVector() = default;
    RefVector(const RefVector& other) : elements(other.elements) { retainAll(); }
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            RefVector copy(other);
            // The old elements move into `copy` and are released with it, after the new ones were
            // retained.
            std::swap(elements, copy.elements);
        }
        return *this;
    }
    RefVector(RefVector&& other) noexcept : elements(std::move(other.elements)) {
        other.elements.clear();
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            clear();
            // The references move along with the pointers, so the counts stay as they are.
            elements = std::move(other.elements);
            other.elements.clear();
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* element) {
        if (element) {
            element->retain();
            elements.push_back(element);
        }
    }
    // `index` may equal the size, which appends; a larger one is out of range.
    void insert(size_t index, T* element) {
        if (element) {
            element->retain();
            elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(index), element);
        }
    }
    void erase(size_t index) {
        // `index` must be below the size; nothing checks it.
        T* element = elements[index];
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
        element->release();
    }
    // Removes the first match only. An element listed twice stays once, with its one reference.
    void eraseObject(T* element) {
        auto found = std::find(elements.begin(), elements.end(), element);
        if (found != elements.end()) {
            erase(static_cast<size_t>(found - elements.begin()));
        }
    }
    void clear() {
        std::vector<T*> released;
        released.swap(elements);
        for (T* element : released) {
            element->release();
        }
    }
    bool contains(const T* element) const {
        return std::find(elements.begin(), elements.end(), element) != elements.end();
    }

    // Throws when the index is out of range, while the operator below does not check.
    T* at(size_t index) const { return elements.at(index); }
    T* operator[](size_t index) const { return elements[index]; }
    T* front() const { return elements.front(); }
    T* back() const { return elements.back(); }
    size_t size() const { return elements.size(); }
    bool empty() const { return elements.empty(); }
    iterator begin() const { return elements.begin(); }
    iterator end() const { return elements.end(); }

private:
    void retainAll() {
        for (T* element : elements) {
            element->retain();
        }
    }

    std::vector<T*> elements;
};

}  // namespace engine
