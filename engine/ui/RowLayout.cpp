/*
 * Spreads a row's active element children around its centre in two passes: the first sums their
 * widths and the gaps, the second places them from left to right in child order. Inactive children
 * and those without a RectTransform take neither room nor gap.
 */
#include "engine/ui/RowLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RowLayout::Arrange() {
    const SceneObject& row = Object();
    float width = 0.0f;
    int placed = 0;
    for (int i = 0; i < row.ChildCount(); ++i) {
        const SceneObject& child = *row.Child(i);
        if (!child.ActiveSelf()) continue;
        if (const auto rect = child.Get<RectTransform>()) {
            width += rect->Size().x;
            ++placed;
        }
    }
    if (placed == 0) return;
    width += _spacing * static_cast<float>(placed - 1);
    // Widths 100 and 60 with spacing 20 total 180, so `left` starts at -90 and the centres land at
    // -40 and 60.
    float left = -width * 0.5f;
    for (int i = 0; i < row.ChildCount(); ++i) {
        SceneObject& child = *row.Child(i);
        if (!child.ActiveSelf()) continue;
        const auto rect = child.Get<RectTransform>();
        if (!rect) continue;
        // Centred on the row's middle whatever the child's own anchors and pivot.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({left + rect->Size().x * 0.5f, 0.0f});
        left += rect->Size().x + _spacing;
    }
}

}  // namespace engine
