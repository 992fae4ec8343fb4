/*
 * Ties the interface behaviour classes, RowLayout included, to their names in the given registry.
 * The strings are what content refers to, so renaming one means changing the content too.
 */
#include "engine/ui/UiTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
    types.AddBehaviour<RectTransform>("RectTransform");
    types.AddBehaviour<Canvas>("Canvas");
    types.AddBehaviour<RowLayout>("RowLayout");
    types.AddBehaviour<Image>("Image");
    types.AddBehaviour<Button>("Button");
    types.AddBehaviour<Text>("Text");
}

}  // namespace engine
