// Fuzz target: each input is a query document (.vnq) of either kind, a
// statements query or an SQL report. It is read; a document that reads has its
// criteria rows added to the window's two stacks as opening it does, and is
// written and read again, as saving it and opening it once more does.

#include "FuzzInput.h"

#include <query/CriteriaRows.h>
#include <query/QueryDocument.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {
fuzz::FuzzEnvironment* environment = nullptr; // never destroyed, see FuzzEnvironment

void addRows(query::CriteriaKind Kind, const std::vector<query::DocumentCriteriaRow>& Rows) {
    query::CriteriaStack stack(Kind);
    std::vector<query::CriteriaStack::NewRow> added;
    for (std::size_t i = 0; i < Rows.size(); ++i)
        added.push_back({Rows[i].Attribute, Rows[i].Operator, Rows[i].Value,
                         i == 0 ? -1 : Rows[i].JoinedByAnd ? 1 : 2});
    (void)stack.addRows(added);
    (void)stack.checkLastRow();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    environment = new fuzz::FuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = environment->write("Fuzz.vnq", Data, Size);
    query::QueryDocument document;
    try {
        document = query::QueryDocument::load(path);
    } catch (const std::exception&) {
        return 0; // refused with its reason
    }
    addRows(query::CriteriaKind::Find, document.FindRows);
    addRows(query::CriteriaKind::In, document.InRows);
    try {
        document.save(path);
        (void)query::QueryDocument::load(path);
    } catch (const std::exception&) {
    }
    return 0;
}
