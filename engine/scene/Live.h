#pragma once

#include <memory>

#include "engine/scene/Misuse.h"

namespace engine {

// Shared by a scene object or behaviour and every live reference to it. `alive` turns false when
// destruction is requested, before it takes effect at the end of the frame.
struct LifeState {
    bool alive = true;
};

// A live reference to a scene object or behaviour: once the target is destroyed (or its
// destruction requested) it tests as absent, and using it is a reported misuse, never a dangling
// access.
template <class T>
class Live {
public:
    Live() = default;
    Live(T& target) : _target(&target), _life(target.Life()) {}
    Live(T* target) : _target(target), _life(target ? target->Life() : nullptr) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Live(const Live<U>& other) : Live(other.Get()) {}

    explicit operator bool() const { return _target != nullptr && _life->alive; }
    T* Get() const { return *this ? _target : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    friend bool operator==(const Live& lhs, const Live& rhs) { return lhs.Get() == rhs.Get(); }

    // The target even after it has been doomed; only the platform uses this, to remap clones.
    T* Raw() const { return _target; }

private:
    T& Checked() const {
        if (!*this) throw Misuse(TypeName<T>() + ": use of a destroyed or empty reference");
        return *_target;
    }

    T* _target = nullptr;
    std::shared_ptr<const LifeState> _life;
};

}  // namespace engine
