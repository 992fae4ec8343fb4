#pragma once

namespace engine {

// What the scene's interface event system answers about pointers: whether the pointer with a
// finger id is over an interface element this frame, and whether an element is selected.
class PointerTargets {
public:
    virtual bool IsPointerOverElement(int fingerId) const = 0;
    virtual bool HasSelectedElement() const = 0;

protected:
    ~PointerTargets() = default;
};

}  // namespace engine
