#pragma once
// Rigidbody: marks an object as one moving body made of the colliders on it and below it.
//
// Nothing is simulated: a body moves only when its transform is moved (it is kinematic). What
// the marker changes is how the colliders under it are seen by the trigger pass:
//   - colliders of one body never report contacts with each other (a car's wheels and its
//     pickup sensor do not trigger one another);
//   - the listeners on the body's object hear the contacts of every collider of the body, as
//     well as the listeners on the collider's own object.
// A collider belongs to the nearest Rigidbody on its object or above it.

#include "engine/object/Component.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Rigidbody : public Component {
public:
    // Bodies awake and not yet destroyed, in every world. While it is 0 the trigger pass skips
    // looking for bodies altogether.
    [[nodiscard]] static std::size_t live_count();
    // Changes whenever a body wakes or is destroyed (colliders then look for theirs again).
    [[nodiscard]] static std::uint64_t epoch();

protected:
    void awake() override;
    void on_destroy() override;

private:
    bool counted_ = false;
};

} // namespace engine
