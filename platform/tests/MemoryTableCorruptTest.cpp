// Loading a memory table from files that are damaged, foreign or missing: each load must
// fail with a message naming the path, and leave the table exactly as it was.

#include <platform/MemoryTable.h>

#include "MemoryTableFixture.h"

#include <platform/AtomicFile.h>
#include <platform/Exception.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using platform::Exception;
using platform::FieldDef;
using platform::FieldType;
using platform::IndexDef;
using platform::MemoryTable;

namespace {

using memorytablefixture::databaseFields;
using memorytablefixture::databaseIndex;

// Posts one row whose last two values follow from the name: "Main" gets a true default flag and 4
// as its last-loaded number, "Archive" gets false and 7. QZ_DBCONNSTRING is left unset, so the
// rows written to disk also carry an empty value.
void addRow(MemoryTable& table, const std::string& name, const std::string& type) {
    table.append();
    table.setFieldValue("QZ_DBNAME", name);
    table.setFieldValue("QZ_DBTYPE", type);
    table.setFieldValue("QZ_DBDEFAULT", name == "Main");
    table.setFieldValue("QZ_DBLASTLOADED", static_cast<std::int32_t>(name.size()));
    table.post();
}

// Everything a failed load could disturb: definitions, state, current row and all rows.
// The cursor goes back to where it was, so taking a snapshot changes nothing.
std::string snapshot(MemoryTable& table) {
    // Renders the whole table as one string, so a single comparison covers everything and a
    // mismatch prints both versions in full.
    std::string text = "fields:";
    for (const FieldDef& f : table.fields())
        text += " " + f.name + "/" + std::to_string(static_cast<int>(f.type)) + "/" +
                std::to_string(f.width);
    text += table.index() ? " index " + table.index()->name : " no index";
    // A closed table refuses field reads and navigation, so its definitions are all that can be
    // compared.
    if (!table.isOpen())
        return text + " closed";
    // The key and the eof flag have to be taken before the walk below, which ends on the last row
    // with eof set.
    std::string here = table.fieldValue("QZ_DBNAME").toString();
    text += " current " + here + (table.eof() ? " eof" : "") + " rows:";
    for (table.first(); !table.eof(); table.next()) {
        text += " [";
        for (std::size_t i = 0; i < table.fieldCount(); ++i)
            text += table.fieldValue(i).toString() + "|";
        text += "]";
    }
    // Going back by name works because the index admits each name once. first() covers the case
    // where no row answers to the name, as in an empty table.
    if (!table.locate("QZ_DBNAME", here))
        table.first();
    return text;
}

// Gives each test a valid file of two rows and an open store with the same definitions but two
// other rows. Since no name occurs in both, a load that fails halfway and leaves some of its rows
// behind shows up in the snapshot.
class MemoryTableCorruptTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryTable source("CDS_DATABASES", databaseFields(), databaseIndex());
        source.open();
        addRow(source, "Main", "OLEuc");
        addRow(source, "Archive", "PostgreSQL");
        source.saveToFile(m_goodPath);
        m_good = platform::readWholeFile(m_goodPath);

        m_store.open();
        addRow(m_store, "Kept", "OLEuc");
        addRow(m_store, "Also", "OLEuc");
        // "Also" sorts before "Kept", so the cursor now stands on the second row. A refused load
        // that merely reset the cursor to the first row would therefore change the snapshot.
        ASSERT_TRUE(m_store.locate("QZ_DBNAME", "Kept"));
        m_before = snapshot(m_store);
    }

    // Loads path into the store, expects the failure to name it, and expects the store
    // unchanged; answers the failure's text.
    std::string expectRefused(const std::string& path) {
        // Stays empty when the load succeeds. ADD_FAILURE does not end the function, so the search
        // for the path then fails as well, and the snapshot is still compared.
        std::string text;
        try {
            m_store.loadFromFile(path);
            ADD_FAILURE() << "the load of " << path << " succeeded";
        } catch (const Exception& e) {
            text = e.message();
        }
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_EQ(snapshot(m_store), m_before);
        return text;
    }

    // Writes the bytes under one fixed name and adds the check for damage to those of
    // expectRefused. The returned text lets a caller look for the particular reason.
    std::string expectCorrupt(const std::string& bytes) {
        std::string path = m_folder.write("bad.vnt", bytes);
        std::string text = expectRefused(path);
        EXPECT_NE(text.find("corrupt or incompatible"), std::string::npos) << text;
        return text;
    }

    // Has to stay ahead of m_goodPath, whose initializer calls it: members are initialized in the
    // order of their declaration. For the same reason the folder is destroyed after the members
    // below it.
    testsupport::TempFolder m_folder;
    std::string m_goodPath = m_folder.file("good.vnt");
    std::string m_good;
    MemoryTable m_store{"CDS_DATABASES", databaseFields(), databaseIndex()};
    std::string m_before;
};

} // namespace

// The control for the tests below: the undamaged bytes are accepted, so a refusal there comes from
// the damage. The load replaces the store's rows and puts the cursor on the first one in key
// order, "Archive".
TEST_F(MemoryTableCorruptTest, GoodFileLoads) {
    m_store.loadFromFile(m_goodPath);
    EXPECT_EQ(m_store.recordCount(), 2u);
    EXPECT_EQ(m_store.fieldValue("QZ_DBNAME").toString(), "Archive");
}

TEST_F(MemoryTableCorruptTest, TruncatedFileIsRefused) {
    struct Case {
        const char* name;
        std::ptrdiff_t keep; // bytes kept from the start; negative: bytes dropped from the end
    };
    const auto size = static_cast<std::ptrdiff_t>(m_good.size());
    // The cuts at 4, 8, 12, 16 and 40 fall in the leading parts the case names give; the negative
    // ones count back from the end, where the last four bytes are the checksum.
    const Case cases[] = {
        {"empty", 0},
        {"half-the-magic", 4},
        {"magic-only", 8},
        {"magic-and-version", 12},
        {"header-and-field-count", 16},
        {"inside-the-field-definitions", 40},
        {"half-the-file", size / 2},
        {"inside-the-last-row", -6},
        {"without-the-checksum", -4},
        {"one-checksum-byte-short", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For a file of 200 bytes, -6 keeps 194 and -1 keeps 199, while 40 is taken as it stands.
        std::ptrdiff_t keep = c.keep < 0 ? size + c.keep : c.keep;
        // Both bounds guard the test itself: a negative length would turn into a huge one in the
        // cast below, and a length equal to size would hand over the intact file.
        ASSERT_GE(keep, 0);
        ASSERT_LT(keep, size);
        expectCorrupt(m_good.substr(0, static_cast<std::size_t>(keep)));
    }
}

// Damages each position in turn, one per load, so definitions, rows and checksum are all covered.
// The number of writes and loads grows with the size of the sample file.
TEST_F(MemoryTableCorruptTest, AnyFlippedByteIsRefused) {
    for (std::size_t at = 0; at < m_good.size(); ++at) {
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string bytes = m_good;
        // Exclusive or with a non-zero mask changes the byte whatever it held, so no round can
        // pass the good file by accident.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        expectCorrupt(bytes);
    }
}

// Changing "Archive" to "archive" keeps the length and leaves valid text that breaks no rule of
// the columns or the key. Only the checksum can tell the difference, so the message has to mention
// it.
TEST_F(MemoryTableCorruptTest, FlippedRowByteIsAChecksumMismatch) {
    std::string bytes = m_good;
    std::size_t at = bytes.find("Archive");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'a';
    std::string text = expectCorrupt(bytes);
    EXPECT_NE(text.find("checksum"), std::string::npos) << text;
}

// A file must end right after its checksum. The byte is built with a count because a "\0" literal
// would convert to an empty string and append nothing.
TEST_F(MemoryTableCorruptTest, TrailingBytesAreRefused) {
    expectCorrupt(m_good + std::string(1, '\0'));
}

TEST_F(MemoryTableCorruptTest, WrongMagicIsRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first case swaps only the eight leading bytes and keeps the rest of a good file; the
    // second has nothing of the format. Both must be reported by their magic, not just as general
    // damage.
    const Case cases[] = {
        {"other-magic", "VNMTABLX" + m_good.substr(8)},
        {"text-file", "QZ_DBNAME=Main\nQZ_DBTYPE=OLEuc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = expectCorrupt(c.bytes);
        EXPECT_NE(text.find("magic"), std::string::npos) << text;
    }
}

TEST_F(MemoryTableCorruptTest, UnknownVersionIsRefused) {
    for (std::uint8_t version : {0, 2, 255}) {
        SCOPED_TRACE(static_cast<int>(version));
        std::string bytes = m_good;
        // Byte 8 is the first after the magic and belongs to the version number. The message must
        // quote the version found, for instance "version 255", so that a file of another version
        // can be told from a damaged one.
        bytes[8] = static_cast<char>(version);
        std::string text = expectCorrupt(bytes);
        EXPECT_NE(text.find("version " + std::to_string(version)), std::string::npos) << text;
    }
}

// The files here are intact, written by a table of its own, but their columns do not match the
// store's five. The message has to say what differs: the number of fields, or the store's field
// that finds no counterpart of its name and kind.
TEST_F(MemoryTableCorruptTest, DifferentColumnSetIsRefused) {
    struct Case {
        const char* name;
        std::vector<FieldDef> fields;
        const char* expected;
    };
    std::vector<FieldDef> extra = databaseFields();
    extra.push_back({"QZ_DBOWNER", FieldType::String, 20, false});
    std::vector<FieldDef> missing = databaseFields();
    missing.pop_back();
    std::vector<FieldDef> renamed = databaseFields();
    // The expected text is the store's name QZ_DBCONNSTRING, the one that is missing, and not the
    // new name in the file.
    renamed[2].name = "QZ_DBCONNECTION";
    std::vector<FieldDef> otherKind = databaseFields();
    otherKind[4].type = FieldType::Int64;
    const Case cases[] = {
        {"extra-field", extra, "6 fields"},
        {"missing-field", missing, "4 fields"},
        {"renamed-field", renamed, "QZ_DBCONNSTRING"},
        {"other-kind", otherKind, "QZ_DBLASTLOADED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryTable other("OTHER", c.fields);
        other.open();
        other.append();
        other.setFieldValue("QZ_DBNAME", "Foreign");
        other.setFieldValue("QZ_DBTYPE", "OLEuc");
        other.post();
        std::string path = m_folder.file(std::string(c.name) + ".vnt");
        other.saveToFile(path);
        std::string text = expectRefused(path);
        EXPECT_NE(text.find("corrupt or incompatible"), std::string::npos) << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
}

// Column names and kinds match here, so only the rows can be refused. Each source table is laxer
// than the store in one respect, which lets it hold a row that the store's width, required flag or
// unique key forbids.
TEST_F(MemoryTableCorruptTest, RowsThatBreakTheDesignAreRefused) {
    struct Case {
        const char* name;
        std::vector<FieldDef> fields;
        std::optional<IndexDef> index;
        std::vector<std::string> names;
        const char* expected;
    };
    std::vector<FieldDef> wide = databaseFields();
    wide[0].width = 40;
    std::vector<FieldDef> optional = databaseFields();
    optional[0].required = false;
    // A width of 40 accepts 21 characters where the store allows 20; an optional name accepts the
    // empty text; a table without index accepts "Twin" twice.
    const Case cases[] = {
        {"text-too-long-for-the-width", wide, std::nullopt, {std::string(21, 'x')}, "width"},
        {"required-field-empty", optional, std::nullopt, {""}, "QZ_DBNAME"},
        {"duplicate-keys", databaseFields(), std::nullopt, {"Twin", "Twin"}, "Twin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryTable other("OTHER", c.fields, c.index);
        other.open();
        for (const std::string& name : c.names) {
            other.append();
            other.setFieldValue("QZ_DBNAME", name);
            other.setFieldValue("QZ_DBTYPE", "OLEuc");
            other.post();
        }
        std::string path = m_folder.file(std::string(c.name) + ".vnt");
        other.saveToFile(path);
        std::string text = expectRefused(path);
        EXPECT_NE(text.find("corrupt or incompatible"), std::string::npos) << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
}

TEST_F(MemoryTableCorruptTest, DuplicateUnderACaseInsensitiveDesignIsRefused) {
    // The source index tells "main" from "Main" and holds both, while this store treats them as
    // one key. It is not opened beforehand, so the refused load must also leave it closed.
    MemoryTable store("CDS_DATABASES", databaseFields(),
                      IndexDef{"CDS_DATABASESIndex1", {"QZ_DBNAME"}, true});
    MemoryTable other("OTHER", databaseFields(), databaseIndex());
    other.open();
    addRow(other, "main", "OLEuc");
    addRow(other, "Main", "OLEuc");
    std::string path = m_folder.file("cases.vnt");
    other.saveToFile(path);
    std::string text;
    try {
        store.loadFromFile(path);
    } catch (const Exception& e) {
        text = e.message();
    }
    EXPECT_NE(text.find("CDS_DATABASESIndex1"), std::string::npos) << text;
    EXPECT_FALSE(store.isOpen());
}

// Only the path is required in the message: expectRefused is used, since no bytes were read that
// could be called corrupt.
TEST_F(MemoryTableCorruptTest, MissingFileIsRefused) {
    expectRefused(m_folder.file("nowhere.vnt"));
}

TEST_F(MemoryTableCorruptTest, CorruptFileLeavesATableWithoutDefinitionsBlank) {
    // Only the last byte is dropped, so the field definitions in the file are complete. A table
    // that adopted them before the whole file was checked would end up with five fields instead of
    // none.
    std::string path = m_folder.write("bad.vnt", m_good.substr(0, m_good.size() - 1));
    MemoryTable blank("BLANK");
    EXPECT_THROW(blank.loadFromFile(path), Exception);
    EXPECT_EQ(blank.fieldCount(), 0u);
    EXPECT_FALSE(blank.isOpen());
}
