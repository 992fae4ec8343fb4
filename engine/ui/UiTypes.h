#pragma once

namespace engine {

class TypeRegistry;

// Registers the interface behaviours under the names content uses: "RectTransform", "Canvas",
// "Image", "Button" and "Text".
void RegisterUiTypes(TypeRegistry& types);

}  // namespace engine
