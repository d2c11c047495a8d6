#pragma once
// For a benchmark built on the bench main (vn_benchmain): what it made on first
// use and must free while the application still exists (a load through the
// engine, its windows) it hands over here.

#include <functional>

namespace testsupport {

// Runs Cleanup after the benchmarks, before the application goes; the last
// handed over runs first.
void atBenchEnd(std::function<void()> Cleanup);

} // namespace testsupport
