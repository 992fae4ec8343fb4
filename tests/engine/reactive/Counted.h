#pragma once

namespace engine::testing_support {

// Counts its live copies. Captured in a handler, it shows whether ending a subscription really
// released the handler, rather than leaving it parked in a list.
class Counted {
public:
    explicit Counted(int& live) : _live(&live) { ++*_live; }
    Counted(const Counted& other) : _live(other._live) { ++*_live; }
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --*_live; }

private:
    int* _live;
};

}  // namespace engine::testing_support
