#pragma once
// The COBOL programs CBSTM03A and CBSTM03B of the shared corpus with the four
// copybooks they copy, loaded through the engine the way a user's load runs.

#include <tests/support/SourceLoad.h>

#include <filesystem>
#include <string>

namespace viewertest {

inline const std::string kCorpora = std::string(VN_SOURCE_DIR) + "/../shared/corpora";

inline void loadStatementPrograms(testsupport::SourceLoad& load) {
    load.setExtensions("BULLCOB", ".CBL;.cpy;.CPY;");
    const std::string app = kCorpora + "/cobol-carddemo/app";
    for (const char* program : {"cbl/CBSTM03A.CBL", "cbl/CBSTM03B.CBL"})
        std::filesystem::copy(app + "/" + program, load.folder());
    for (const char* copybook : {"COSTM01.CPY", "CVACT03Y.cpy", "CUSTREC.cpy", "CVACT01Y.cpy"})
        std::filesystem::copy(app + "/cpy/" + copybook, load.folder());
    load.load();
}

} // namespace viewertest
