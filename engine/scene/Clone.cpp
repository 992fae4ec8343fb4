/*
 * Copies object trees in two passes under a hold on the scene's callbacks. The first pass creates
 * the objects and behaviours and records each source with its copy; the second copies the authored
 * fields, remapping references through those records. Once the hold has ended, the copies are
 * introduced to the scene, which delivers their activation.
 */
#include "engine/scene/Clone.h"

#include <utility>
#include <vector>

#include "engine/scene/CloneMap.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

class Cloner {
public:
    explicit Cloner(Scene& into) : _into(into), _hold(into) {}

    SceneObject& Copy(const SceneObject& source, SceneObject* parent) {
        SceneObject& copy = _into.CreateObject(source.Name(), parent);
        copy.SetId(source.Id());
        copy.SetActive(source.ActiveSelf());
        const Transform& from = source.Transform();
        Transform& to = copy.Transform();
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        for (const auto& behaviour : source.Behaviours()) {
            // Added in source order, because CopyFields and CloneMap both match a behaviour with
            // its copy by index.
            Behaviour& added = copy.AddBehaviour(behaviour->Type().create(), behaviour->Type());
            added.SetEnabled(behaviour->Enabled());
        }
        _map.Add(source, copy);
        _pairs.emplace_back(&source, &copy);
        for (int i = 0; i < source.ChildCount(); ++i) Copy(*source.Child(i), &copy);
        return copy;
    }

    // Authored fields are copied once every object exists, so that any reference into the
    // subtree can be remapped.
    void CopyFields() {
        for (auto [source, copy] : _pairs) {
            const auto& from = source->Behaviours();
            const auto& to = copy->Behaviours();
            for (std::size_t i = 0; i < from.size(); ++i)
                from[i]->Type().copyFields(*to[i], *from[i], _map);
        }
    }

private:
    Scene& _into;
    Scene::Hold _hold;
    CloneMap _map;
    std::vector<std::pair<const SceneObject*, SceneObject*>> _pairs;
};

SceneObject& CloneUnder(const SceneObject& source, Scene& scene, SceneObject* parent,
                        void (*place)(SceneObject&, Vec3, Quat), Vec3 position, Quat rotation) {
    // The inner block ends the Cloner, and its hold with it, before Introduce, which does nothing
    // while callbacks are held.
    SceneObject* copy = nullptr;
    {
        Cloner cloner(scene);
        copy = &cloner.Copy(source, parent);
        cloner.CopyFields();
        // Placed before activation, so creation callbacks already see the final pose.
        if (place) place(*copy, position, rotation);
    }
    scene.Introduce(*copy);
    return *copy;
}

}  // namespace

SceneObject& Clone(const SceneObject& source, SceneObject& parent, Vec3 worldPosition,
                   Quat worldRotation) {
    return CloneUnder(
        source, parent.GetScene(), &parent,
        [](SceneObject& copy, Vec3 position, Quat rotation) {
            // These set the world pose; the local scale copied from the source is left alone.
            copy.Transform().SetPosition(position);
            copy.Transform().SetRotation(rotation);
        },
        worldPosition, worldRotation);
}

SceneObject& Clone(const SceneObject& source, SceneObject& parent) {
    return CloneUnder(source, parent.GetScene(), &parent, nullptr, {}, {});
}

SceneObject& Clone(const SceneObject& source, Scene& scene) {
    return CloneUnder(source, scene, nullptr, nullptr, {}, {});
}

void CloneAll(const Scene& source, Scene& into) {
    std::vector<SceneObject*> copies;
    {
        Cloner cloner(into);
        // One Cloner serves all the roots, so its map covers references from one root's tree into
        // another's.
        for (const auto& root : source.Roots()) copies.push_back(&cloner.Copy(*root, nullptr));
        cloner.CopyFields();
    }
    // A callback of an earlier copy may destroy a later one; Introduce skips it because it is no
    // longer alive.
    for (SceneObject* copy : copies) into.Introduce(*copy);
}

}  // namespace engine
