#pragma once

namespace engine::di {

class Container;

// Registers a group of components. Scene installers and the settings asset derive from it; a
// plain one can also be run from inside another's step with `Container::Install<I>()`.
class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine::di
