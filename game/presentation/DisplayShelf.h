#pragma once

#include <tuple>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace knitting {

// The display shows what the player has made so far: `_earlierObjects` holds one object a level,
// and as the scene loads entry k is shown when the stored level is above k, hidden
// otherwise. The object finished in this level then flies in beside those of the levels before.
class DisplayShelf : public engine::Behaviour {
protected:
    void OnCreate() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("_earlierObjects", &DisplayShelf::_earlierObjects)};
    }

    std::vector<engine::Live<engine::SceneObject>> _earlierObjects;
};

}  // namespace knitting
