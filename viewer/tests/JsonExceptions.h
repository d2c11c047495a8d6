#pragma once
// Four C# files of the Newtonsoft corpus (JsonReaderException and the classes
// around it) loaded into a fresh source database, and the object
// JsonReaderException as the object information hands it over.

#include <core/TQZDataAccessInterface.h>
#include <core/TQZItem.h>

#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace viewertest {

inline const std::string kJsonCorpus =
    std::string(VN_SOURCE_DIR) + "/../shared/corpora/csharp-newtonsoft/Src/Newtonsoft.Json";

// The object's item (FileID and ObjectID); a failed expectation when the load
// does not hold exactly one object of that name.
inline TQZItem loadJsonExceptions(testsupport::SourceLoad& load) {
    for (const char* file : {"JsonException.cs", "JsonReaderException.cs",
                             "JsonSerializationException.cs", "JsonPosition.cs"})
        std::filesystem::copy(kJsonCorpus + "/" + file, load.folder());
    load.load();
    TQZDataAccessInterface& db = load.db();
    const std::int32_t objects = db.GetTable("QZOBJECT");
    if (!db.SelectBegin(objects, "UPPER(QZObjectName) = 'JSONREADEREXCEPTION'")) {
        ADD_FAILURE() << "JsonReaderException was not loaded";
        return {};
    }
    const TQZItem item(db.GetFieldValue(objects, db.GetField(objects, "QZFileID")).toInt32(), 0, 0,
                       0, 0, db.GetFieldValue(objects, db.GetField(objects, "QZObjectID")).toInt32(),
                       0, 0, 0);
    EXPECT_FALSE(db.SelectNext(objects)) << "one object of that name";
    return item;
}

} // namespace viewertest
