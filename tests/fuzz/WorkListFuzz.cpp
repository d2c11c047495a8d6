// Fuzz target: each input is a work list (.xlsx). It is opened as the
// spreadsheet controller opens one; of a workbook that reads every sheet's
// first cells are read, a cell is written with its borders and fill, and the
// workbook is written and read again, as adding an item to a work list does.
// The template of new work lists is the first seed: the target writes it into
// the seed folder it is started with.

#include "FuzzInput.h"

#include <office/XlsxWorkbook.h>

#include <platform/AtomicFile.h>
#include <platform/Variant.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace {
fuzz::FuzzEnvironment* environment = nullptr; // never destroyed, see FuzzEnvironment
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    environment = new fuzz::FuzzEnvironment(argc, argv);
    for (int i = 1; i < *argc; ++i) {
        const std::string folder = (*argv)[i];
        if (!folder.starts_with("-") && std::filesystem::path(folder).filename() == "seeds" &&
            std::filesystem::is_directory(folder))
            platform::writeFileAtomically(folder + "/template.xlsx",
                                          office::workListTemplateBytes());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = environment->write("Fuzz.xlsx", Data, Size);
    std::unique_ptr<office::XlsxWorkbook> book;
    try {
        book = office::XlsxWorkbook::load(path);
    } catch (const std::exception&) {
        return 0; // refused with its reason
    }
    for (int sheet = 1; sheet <= book->sheetCount(); ++sheet) {
        try {
            (void)book->sheetHidden(sheet);
            for (int row = 1; row <= 12; ++row)
                for (int column = 1; column <= 8; ++column)
                    (void)book->cell(sheet, row, column).toString();
        } catch (const std::exception&) {
            // a sheet without cells (a chart)
        }
    }
    try {
        book->setCell(1, 2, 1, platform::Variant(std::string("FUZZ")));
        book->setEdges(1, 2, 1, 15);
        book->setFill(1, 2, 1, "FFCCFFCC");
        platform::writeFileAtomically(path, book->bytes());
        (void)office::XlsxWorkbook::load(path);
    } catch (const std::exception&) {
    }
    return 0;
}
