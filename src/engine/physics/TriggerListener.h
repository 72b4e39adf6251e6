#pragma once
// TriggerListener: what a component implements to hear about trigger contacts of its object.
//
// The physics world calls these on every component of a collider's object that implements this
// interface (and on the components of the collider's rigidbody's object, when the body sits
// higher up), enabled or not, except components whose destroy() has been asked for:
//   on_trigger_enter(other)  in the first fixed step in which the two volumes overlap
//   on_trigger_stay(other)   in every later fixed step while they still overlap
//   on_trigger_exit(other)   in the first fixed step in which they no longer overlap, or at once
//                            when either collider stops being active and enabled (disabled,
//                            its object deactivated or destroyed); an exit always follows an
//                            enter, and never comes without one
// `other` is the other side's collider; it is alive for the length of the call (hold it across
// frames only through a Ref). A callback may move, enable, disable, make or destroy anything.

namespace engine {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
};

} // namespace engine
