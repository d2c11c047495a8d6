#pragma once
// The stages of the dependency run that are built beside the run itself
// (TQZBaseFunctionsDependencies.cpp). Each works on the run's state; failures
// pass on as platform::Exception, a Stop as RunStopped.

#include <cstdint>

namespace engine {

struct DependencyRun;

// Thrown where the run tests StopFlag and finds it set: the run ends at once,
// with what was committed before the last report kept.
struct RunStopped {};

// The middleware rules pass (first run only): re-types the words near every
// hit of every rule in scope and fills Run.MiddlewareFiles.
void runMiddlewarePass(DependencyRun& Run);

// Stage 3: the file context of Run.FileID (QZFILE cursor on its row) with the
// language definition, kept from the previous file while the language is the
// same.
void setFileContext(DependencyRun& Run);
// Stage 3: the incoming dependencies of the current file ("FileDepCheckedTO").
void checkIncomingDependencies(DependencyRun& Run);

// Stage 8: package membership and object icons of the current file.
void runPackageStage(DependencyRun& Run);

} // namespace engine
