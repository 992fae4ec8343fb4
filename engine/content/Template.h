#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace engine {

class SceneObject;

// A template asset: one authored object tree, kept in an inert scene of its own (never awakened,
// no services, so no callback ever runs on it). The game instantiates it with `engine::Clone`.
class Template {
public:
    explicit Template(std::string name) : _name(std::move(name)) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // The name content refers to it by: `templates/NAME.json`.
    const std::string& Name() const { return _name; }
    // The object a clone copies.
    const SceneObject& Root() const;

private:
    friend class ContentLoader;

    std::string _name;
    Scene _prototype;
};

}  // namespace engine
