#pragma once
// What one middleware rule finds in a source database, for the Middleware test
// window: every occurrence of its trigger in its scope and word class, with the
// words walked from it and the object identifier, entry name and table
// identifier it yields there. It only reads.

#include <engine/MiddlewareRulesFile.h>

#include <platform/MemoryTable.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TQZDataAccessInterface;

namespace workbench {

using MiddlewareRule = engine::MiddlewareRule;

// The current record of the store.
MiddlewareRule currentMiddlewareRule(const platform::MemoryTable& Rules);

struct MiddlewareFinding {
    std::string FoundStatement;
    std::string FoundObjectIdentifier;
    std::string FoundEntryName;
    std::string FoundTableIdentifier;
};

struct MiddlewareTestResult {
    std::vector<MiddlewareFinding> findings;
    // The message the window shows, if any: a scope the database does not hold,
    // or that nothing was found.
    std::optional<std::string> message;
};

// Whether Sql is one statement: nothing but blanks after a ";" that stands
// outside quotes. A trigger query runs the user's text, but never more of it.
bool isSingleStatement(const std::string& Sql);

// Runs Rule on DataAccess; SelectedDatabase is the database chosen in the
// window (for the scope "SourceDB named"). Pump runs after each occurrence.
MiddlewareTestResult runMiddlewareTest(const MiddlewareRule& Rule,
                                       TQZDataAccessInterface& DataAccess,
                                       const std::string& SelectedDatabase,
                                       const std::function<void()>& Pump = {});

} // namespace workbench
