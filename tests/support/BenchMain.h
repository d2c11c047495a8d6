#pragma once
// What a benchmark built on BenchMain.cpp hands back before Qt goes: windows
// and engines that outlive the benchmarks must be destroyed while the
// application still exists.

#include <functional>

namespace testsupport {

// Runs the cleanup after the last benchmark, before the application ends;
// cleanups run in the reverse order of their registration.
void atBenchEnd(std::function<void()> cleanup);

} // namespace testsupport
