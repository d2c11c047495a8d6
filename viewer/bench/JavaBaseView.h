#pragma once
// The source database loaded from the JDK's java.base (below the folder that
// VELTRANE_JDK_SRC names, loaded as the Java load benchmark loads it), which the
// viewer's benchmarks share: it is kept in the build's bench folder and loaded
// only when it holds no file yet. The load lives until the last benchmark ends.

#include <string>

class TQZView;

namespace testsupport {
class SourceLoad;
}

namespace viewerbench {

// The program folder of the kept database; its source database is main.db there.
std::string javaBaseHome();
// The kept database, loaded on first use; null without the sources.
testsupport::SourceLoad* javaBase();
// The one view on it, opened on first use; null when the engine refuses it.
TQZView* openView(testsupport::SourceLoad& load);

} // namespace viewerbench
