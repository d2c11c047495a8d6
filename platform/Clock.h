#pragma once
// The one source of "now" for the whole system, so a test can fix the time the
// code sees (log stamps, load times) without waiting or asserting on the real
// clock. Safe to read and fix from any thread; the fixed time is process-wide.

#include <chrono>
#include <optional>

namespace platform {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The fixed time when one is set, else the system clock.
    static TimePoint now();

    // Test hooks. Prefer the FixedClock guard, which undoes itself. The earliest
    // representable time point stands for "not fixed" and cannot be fixed.
    static void setFixed(TimePoint time);
    static void clearFixed();
    // The fixed time, or nothing when the system clock is in use.
    static std::optional<TimePoint> fixed();
};

// Fixes Clock::now() for its lifetime, then restores whatever was in force
// before (the system clock or an enclosing guard's time), so guards nest.
class FixedClock {
public:
    explicit FixedClock(Clock::TimePoint time);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(Clock::TimePoint time);
    void advance(std::chrono::system_clock::duration step);

private:
    std::optional<Clock::TimePoint> m_previous;
    Clock::TimePoint m_time;
};

} // namespace platform
