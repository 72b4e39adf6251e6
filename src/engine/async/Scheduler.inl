#pragma once
// Template parts of Scheduler.h.

#include "engine/time/Time.h"

namespace engine::detail {

template <class P>
void SchedulerWait::await_suspend(std::coroutine_handle<P> h) {
    Scheduler& s = scheduler_of(h);
    s.add_wait(h.promise().context, h, kind, seconds, std::move(pred));
}

} // namespace engine::detail
