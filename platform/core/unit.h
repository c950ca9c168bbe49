// The process-wide object of a unit: the state behind a unit's free
// functions lives in one object, made on first use, so that tests can put a
// fresh one in place and start from the unit's initial state.
#pragma once

#include <memory>
#include <utility>

namespace platform {

template <class T>
class UnitSlot {
public:
    using Factory = std::unique_ptr<T> (*)();
    explicit UnitSlot(Factory make) : make_(make) {}

    // Never fails: makes the production unit when none is in place.
    T& Get()
    {
        if (!unit_) unit_ = make_();
        return *unit_;
    }
    // Puts `unit` in place and returns the one it replaces (empty when none
    // was made yet); nullptr goes back to a fresh production unit.
    std::unique_ptr<T> Replace(std::unique_ptr<T> unit)
    {
        auto before = std::move(unit_);
        unit_ = unit ? std::move(unit) : make_();
        return before;
    }

private:
    Factory make_;
    std::unique_ptr<T> unit_;
};

}  // namespace platform
