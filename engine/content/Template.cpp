#include "engine/content/Template.h"

#include "engine/scene/Misuse.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const SceneObject& Template::Root() const {
    // Empty only while its own file is being read.
    if (_prototype.Roots().empty()) throw Misuse("template '" + _name + "' is not loaded yet");
    return *_prototype.Roots().front();
}

}  // namespace engine
