#pragma once
// Stand-in for the procedural ivy package's caster. The game only asks it to grow a random ivy
// at a pose; no ivy geometry is generated yet. The caster records each request and logs it, so
// scenes and tests can see where ivies would grow.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

class IvyCaster : public engine::Behaviour {
public:
    struct GrownIvy {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };

    // Grows a random ivy at a world position and rotation (recorded and logged).
    void CastRandomIvy(const engine::Vector3& position, const engine::Quaternion& rotation);
    const std::vector<GrownIvy>& Grown() const { return grown_; }

private:
    std::vector<GrownIvy> grown_;
};
