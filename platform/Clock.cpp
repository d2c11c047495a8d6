#include "Clock.h"

#include <atomic>
#include <limits>

namespace platform {

namespace {

using Rep = std::chrono::system_clock::rep;

// Ticks since the epoch of the fixed time; kNotFixed while the system clock is
// in use. One atomic word, so a reader never sees half of a change.
constexpr Rep kNotFixed = std::numeric_limits<Rep>::min();
std::atomic<Rep> g_fixedTicks{kNotFixed};

} // namespace

Clock::TimePoint Clock::now() {
    Rep ticks = g_fixedTicks.load(std::memory_order_acquire);
    if (ticks == kNotFixed)
        return std::chrono::system_clock::now();
    return TimePoint(std::chrono::system_clock::duration(ticks));
}

void Clock::setFixed(TimePoint time) {
    g_fixedTicks.store(time.time_since_epoch().count(), std::memory_order_release);
}

void Clock::clearFixed() {
    g_fixedTicks.store(kNotFixed, std::memory_order_release);
}

std::optional<Clock::TimePoint> Clock::fixed() {
    Rep ticks = g_fixedTicks.load(std::memory_order_acquire);
    if (ticks == kNotFixed)
        return std::nullopt;
    return TimePoint(std::chrono::system_clock::duration(ticks));
}

FixedClock::FixedClock(Clock::TimePoint time) : m_previous(Clock::fixed()), m_time(time) {
    Clock::setFixed(time);
}

FixedClock::~FixedClock() {
    if (m_previous)
        Clock::setFixed(*m_previous);
    else
        Clock::clearFixed();
}

void FixedClock::set(Clock::TimePoint time) {
    m_time = time;
    Clock::setFixed(time);
}

void FixedClock::advance(std::chrono::system_clock::duration step) {
    set(m_time + step);
}

} // namespace platform
