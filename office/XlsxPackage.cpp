/*
 * Turns a zip archive into a list of named byte strings and back through libzip. read() loads each
 * entry into memory and closes the archive; callers then look up, replace or append parts, and
 * bytes() builds a new archive in memory rather than on disk. Nothing here writes a file, so the
 * caller decides when and how the result reaches the disk. libzip errors become
 * platform::Exception, and the owning handles release archive, file and source on each way out.
 */
#include "XlsxPackage.h"

#include <platform/Exception.h>

#include <zip.h>

#include <memory>

namespace office {

namespace {

// A part larger than any work list needs is refused before it is read, so a
// damaged or hostile file cannot make the program claim all memory.
constexpr zip_uint64_t kLargestPart = 256u * 1024u * 1024u;

// Discarding closes an archive without writing it, which suits both the read-only archive in
// read() and a half-built one that bytes() abandons by throwing.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

// The message belongs to the error object, so it is copied into a string before zip_error_fini
// releases it.
std::string errorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

XlsxPackage XlsxPackage::read(const std::string& Path) {
    int code = 0;
    Archive archive(zip_open(Path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive)
        throw platform::Exception(errorText(code));
    XlsxPackage package;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), i, 0, &stat) != 0)
            throw platform::Exception(zip_strerror(archive.get()));
        std::string name = stat.name;
        // Directory entries end in a slash and hold no bytes, so they do not become parts.
        if (!name.empty() && name.back() == '/')
            continue;
        if (stat.size > kLargestPart)
            throw platform::Exception(name + " is too large");
        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), i, 0));
        if (!file)
            throw platform::Exception(name + ": " + zip_strerror(archive.get()));
        std::string bytes(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t got = zip_fread(file.get(), bytes.data(), stat.size);
        // A short read counts as damage too: a part is kept whole or the load fails.
        if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size)
            throw platform::Exception(name + ": " + zip_file_strerror(file.get()));
        package.m_parts.emplace_back(std::move(name), std::move(bytes));
    }
    return package;
}

bool XlsxPackage::has(const std::string& Name) const {
    for (const auto& [name, bytes] : m_parts)
        if (name == Name)
            return true;
    return false;
}

const std::string& XlsxPackage::part(const std::string& Name) const {
    for (const auto& [name, bytes] : m_parts)
        if (name == Name)
            return bytes;
    throw platform::Exception("the workbook has no part " + Name);
}

// Replacing in place keeps both the stored order and the names unique. bytes() relies on the
// latter, because zip_file_add without ZIP_FL_OVERWRITE refuses a name that is already there.
void XlsxPackage::setPart(const std::string& Name, std::string Bytes) {
    for (auto& [name, bytes] : m_parts) {
        if (name == Name) {
            bytes = std::move(Bytes);
            return;
        }
    }
    m_parts.emplace_back(Name, std::move(Bytes));
}

std::string XlsxPackage::bytes() const {
    zip_error_t error;
    zip_error_init(&error);
    Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        throw platform::Exception(zip_error_strerror(&error));
    Archive archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive)
        throw platform::Exception(zip_error_strerror(&error));
    // The archive now holds the buffer; keep it for reading after the close.
    zip_source_keep(buffer.get());
    for (const auto& [name, bytes] : m_parts) {
        // The last argument 0 leaves the data owned by m_parts: libzip reads it during zip_close,
        // so m_parts must not change before then.
        zip_source_t* part = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
        if (part == nullptr)
            throw platform::Exception(zip_strerror(archive.get()));
        if (zip_file_add(archive.get(), name.c_str(), part, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over the part source when the add succeeds; after a failed add it
            // is still ours to free.
            zip_source_free(part);
            throw platform::Exception(name + ": " + zip_strerror(archive.get()));
        }
    }
    // A successful close frees the archive, so the handle is released below without a discard.
    // After a failed close the archive still exists, which lets its error text be read before the
    // handle discards it.
    if (zip_close(archive.get()) != 0)
        throw platform::Exception(zip_strerror(archive.get()));
    (void)archive.release();
    if (zip_source_open(buffer.get()) != 0)
        throw platform::Exception(zip_error_strerror(zip_source_error(buffer.get())));
    std::string out;
    char chunk[65536];
    for (;;) {
        const zip_int64_t got = zip_source_read(buffer.get(), chunk, sizeof chunk);
        if (got < 0) {
            zip_source_close(buffer.get());
            throw platform::Exception(zip_error_strerror(zip_source_error(buffer.get())));
        }
        if (got == 0)
            break;
        out.append(chunk, static_cast<std::size_t>(got));
    }
    zip_source_close(buffer.get());
    return out;
}

} // namespace office
