#pragma once
// GSWalk: the lazy sequence of text places that a token path reaches from an object. Nothing is
// read before the first Next; each Next advances the walk by one place.
//
// The walk follows members in place: members of a class type are read by reference, fields
// holding lists, maps and structures are reached through their storage address, list elements
// and map values through their address in the container, and members holding engine objects
// through the handle. Writing through a place therefore changes the walked object itself. Places
// reached only through a copy (a property that returns a structure) are walked on that copy, and
// writes to them do not reach the object; the configuration check refuses paths that go on
// through a property returning a list or a map.
#include <functional>
#include <memory>

#include "translation/GSContainer.h"

namespace ZoZaraderezu {

class GSWalk {
public:
    GSWalk() = default;
    explicit GSWalk(std::function<std::unique_ptr<GSContainer>()> next) : next_(std::move(next)) {}

    // The next place, or null when the walk is over. Errors from a member that the walked
    // object's actual type lacks reach the caller and end the walk.
    std::unique_ptr<GSContainer> Next() { return next_ ? next_() : nullptr; }

    // Calls `fn` on every remaining place.
    template <typename Fn>
    void ForEach(Fn&& fn) {
        while (auto c = Next()) fn(*c);
    }

private:
    std::function<std::unique_ptr<GSContainer>()> next_;
};

}  // namespace ZoZaraderezu
