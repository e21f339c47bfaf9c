/*
 * Counts references and deletes an object when its last one is released. The pool takes over a
 * reference without raising the count, so an object added twice is released twice.
 */
#include "platform/engine/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

void Ref::retain() {
    assert(referenceCount > 0);
    ++referenceCount;
}

void Ref::release() {
    assert(referenceCount > 0);
    if (--referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { objects.push_back(object); }

void AutoreleasePool::drain() {
    while (!objects.empty()) {
        std::vector<Ref*> drained;
        // Objects added by destructors go into the emptied list, leaving this loop's iterators
        // valid.
        drained.swap(objects);
        for (Ref* object : drained) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

}  // namespace engine
