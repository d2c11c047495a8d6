// Fuzz target: each input is a settings store file (QZLIB0110.bin and the
// like), loaded into a table that takes the file's definitions and into each of
// the engine's three stores, whose definitions it must then fit. The checksum
// would stop nearly every changed file at the door, so the last four bytes are
// replaced by the checksum of the bytes before them: a store file the program
// wrote passes unchanged.

#include "FuzzInput.h"

#include <engine/TQZBaseFunctions.h>

#include <platform/Exception.h>
#include <platform/MemoryTable.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

fuzz::FuzzEnvironment* environment = nullptr; // never destroyed, see FuzzEnvironment
TQZBaseFunctions* baseFunctions = nullptr; // never destroyed, see FuzzEnvironment

// CRC-32 with the polynomial of zlib and PNG, as the store files carry it.
std::uint32_t crc32(const std::uint8_t* Data, std::size_t Size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < Size; ++i)
        c = table[(c ^ Data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Every value of every row, through the cursor as the settings dialogs walk it.
void walk(platform::MemoryTable& Table) {
    for (Table.first(); !Table.eof(); Table.next())
        for (std::size_t i = 0; i < Table.fieldCount(); ++i)
            Table.fieldValue(i).toString();
}

void load(platform::MemoryTable& Table, const std::string& Path) {
    try {
        Table.loadFromFile(Path);
        walk(Table);
    } catch (const platform::Exception&) {
        // A corrupt or foreign file is refused and the table stays as it was.
        if (Table.isOpen())
            walk(Table);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    environment = new fuzz::FuzzEnvironment(argc, argv);
    baseFunctions = new TQZBaseFunctions(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    std::vector<std::uint8_t> bytes(Data, Data + Size);
    if (bytes.size() >= 4) {
        const std::uint32_t sum = crc32(bytes.data(), bytes.size() - 4);
        for (std::size_t k = 0; k < 4; ++k)
            bytes[bytes.size() - 4 + k] = static_cast<std::uint8_t>(sum >> (8 * k));
    }
    const std::string path = environment->write("QZLIB0110.bin", bytes.data(), bytes.size());
    platform::MemoryTable undefined("CDS_FUZZ");
    load(undefined, path);
    load(baseFunctions->CDS_DATABASES, path);
    load(baseFunctions->CDS_LANGUAGES, path);
    load(baseFunctions->CDS_MIDDLEWARE, path);
    return 0;
}
