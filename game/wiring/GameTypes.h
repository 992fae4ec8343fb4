#pragma once

namespace engine {
class TypeRegistry;
}

namespace knitting {

// Names every behaviour and installer type that content can use.
void RegisterGameTypes(engine::TypeRegistry& types);

}  // namespace knitting
