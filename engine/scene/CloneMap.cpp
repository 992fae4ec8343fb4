/*
 * Looks a reference up among the copied objects and returns the original when its target was not
 * copied.
 */
#include "engine/scene/CloneMap.h"

#include "engine/scene/SceneObject.h"

namespace engine {

SceneObject* CloneMap::Remap(SceneObject* source) const {
    const auto found = _objects.find(source);
    return found == _objects.end() ? source : found->second;
}

Behaviour* CloneMap::Remap(Behaviour* source) const {
    const auto found = _objects.find(&source->Object());
    if (found == _objects.end()) return source;
    const auto& behaviours = source->Object().Behaviours();
    // Behaviours have no pairs of their own; the counterpart sits at the same index on the copied
    // object.
    for (std::size_t i = 0; i < behaviours.size(); ++i)
        if (behaviours[i].get() == source) return found->second->Behaviours()[i].get();
    return source;
}

}  // namespace engine
