/*
 * Turns the grid into a text block and puts a block into a file. outputBlock passes each title and
 * value through outputValue; writeOutputFile knows nothing of the grid and asks for the text by
 * callback once the file is open. A missing name or a file that cannot be opened comes back as a
 * message, while a failed write or close is thrown.
 */
#include "ResultOutput.h"

#include <platform/Exception.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace query {

namespace {

constexpr const char* kLineEnd = "\r\n";

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::string outputValue(std::string Value) {
    for (char& c : Value)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return Value;
}

std::string outputBlock(const std::string& SourceDBName, const std::string& DateTime,
                        const GridText* Grid) {
    std::string block;
    block += kLineEnd;
    block += "Result from " + SourceDBName + " at " + DateTime + kLineEnd;
    block += kLineEnd;
    if (Grid == nullptr)
        return block;
    for (std::size_t c = 0; c < Grid->Titles.size(); ++c) {
        if (c > 0)
            block += '\t';
        block += outputValue(Grid->Titles[c]);
    }
    block += kLineEnd;
    for (std::size_t r = 0; r < Grid->RowCount; ++r) {
        for (std::size_t c = 0; c < Grid->Titles.size(); ++c) {
            block += outputValue(Grid->Cell(r, c));
            block += '\t';
        }
        block += kLineEnd;
    }
    return block;
}

std::string writeOutputFile(const std::string& FileName, bool Append,
                            const std::function<std::string()>& Block,
                            const std::function<bool()>& ConfirmOverwrite) {
    if (FileName.empty())
        return kMissingFileName;
    std::error_code error;
    if (!Append && std::filesystem::exists(FileName, error) && !ConfirmOverwrite())
        return {};
    // Appending creates a missing file, as a new output would.
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(FileName.c_str(), Append ? "ab" : "wb"));
    if (!file)
        return kCannotOpen + FileName;
    // "wb" has already emptied the file here, so a Block that throws leaves it empty; the
    // unique_ptr still closes it.
    const std::string text = Block();
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // Saved before fclose can overwrite it, so the message gives the write's own error.
    const int writeErrno = errno;
    // Buffered text may reach the disk only at the close, so its result counts too. release()
    // keeps CloseFile from closing the file a second time.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed)
        throw platform::Exception("Could not write Result Output File " + FileName + ": " +
                                  std::strerror(written ? errno : writeErrno));
    return {};
}

} // namespace query
