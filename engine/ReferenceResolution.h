#pragma once
// Resolution of the reference words of one file: the file's reference scope
// (stage 4, debug marker "FileDepCheckedFROM_Prep") and the loop over its
// QZWORD rows of type above 100000 (stages 5 to 7: called names, table
// identifiers and data use, call words and the rows they write).

#include <cstdint>

namespace engine {

struct DependencyRun;

// Called by the run for every worked file after its stage 3, with Run.file
// holding the file context (language definition and options included) and the
// QZFILE cursor on the file's row; the run has just set the engine's DebugClock
// to now. The hook writes the stage markers, resets Run.rows' count when
// the word loop begins, applies the intermediate commit through
// Run.rows.commitWhenAbove50() after each call word whose call row was written,
// and ends, when the file had reference words, with Commit(true, false) and a
// message pump. Failures pass on as platform::Exception.
void ResolveFileReferences(DependencyRun& Run, std::int32_t FileID);

} // namespace engine
