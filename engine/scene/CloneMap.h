#pragma once

#include <unordered_map>
#include <vector>

#include "engine/scene/Live.h"

namespace engine {

class Behaviour;
class SceneObject;

// Source-to-copy pairs of one cloning. A reference into the copied subtree is remapped to the
// copy; a reference to anything outside it stays as it is.
class CloneMap {
public:
    void Add(const SceneObject& source, SceneObject& copy) { _objects[&source] = &copy; }

    SceneObject* Remap(SceneObject* source) const;
    Behaviour* Remap(Behaviour* source) const;

    template <class B>
    Live<B> Remap(const Live<B>& source) const {
        if (!source.Raw()) return source;
        if constexpr (std::is_same_v<B, SceneObject>) {
            return Live<B>(Remap(source.Raw()));
        } else {
            return Live<B>(static_cast<B*>(Remap(static_cast<Behaviour*>(source.Raw()))));
        }
    }

private:
    std::unordered_map<const SceneObject*, SceneObject*> _objects;
};

}  // namespace engine
