#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Intrusive reference count. A new object holds one reference; `autorelease` hands
// that reference to the pool, which gives it back at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain();
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount; }

protected:
    Ref() = default;

private:
    uint32_t referenceCount = 1;
};

// Objects whose release waits for the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far, including those added while draining.
    void drain();
    bool contains(const Ref* object) const;

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects;
};

}  // namespace engine
