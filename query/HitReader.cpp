#include "HitReader.h"

#include "StatementMatch.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZWhereClause.h>

#include <string>

namespace query {

namespace {

struct Hit {
    std::int32_t file = -1, object = -1, entry = -1, statement = -1, word = -1, level = 0;

    bool sameStatement(const Hit& other) const {
        return file == other.file && object == other.object && entry == other.entry &&
               statement == other.statement;
    }
};

Hit current(const core::DataSet& hits) {
    return {hits.value(0).toInt32(), hits.value(1).toInt32(), hits.value(2).toInt32(),
            hits.value(3).toInt32(), hits.value(4).toInt32(), hits.value(5).toInt32()};
}

std::string key(std::initializer_list<std::int32_t> numbers) {
    std::string text;
    for (std::int32_t n : numbers)
        text += (text.empty() ? "" : ";") + std::to_string(n);
    return text;
}

std::string upToColon(const std::string& text) {
    return text.substr(0, text.find(':'));
}

// The looked-up names of the previous row, kept while rows come from its file,
// object and entry.
struct Names {
    std::int32_t languageID = 0;
    std::string system, computer, application;
    bool objectFound = false;
    std::string objectName;
    std::int32_t objectIcon = 0;
    bool entryFound = false;
    std::string entryName;
};

class Reader {
public:
    Reader(TQZDataAccessInterface& db, const QueryHandles& h, const TQZWhereClause& wc,
           std::vector<MatchGroup>& groups, const HitReadOptions& options, QueryResult& result)
        : db(db), h(h), wc(wc), groups(groups), options(options), result(result) {}

    void run(core::DataSet& hits) {
        bool first = true;
        while (!hits.eof()) {
            const Hit hit = current(hits);
            if (!matched(hit)) {
                hits.next();
                continue;
            }
            if (limited() && !(first && !options.RunNew) &&
                (result.recordCount() + 1) % kFurtherBatch == 0)
                return;
            first = false;
            append(hit);
            previous = hit;
            hits.next();
            while (!hits.eof() && current(hits).sameStatement(previous))
                hits.next();
        }
    }

private:
    bool limited() const { return !options.ReadAll && !options.kind.TrackSearch; }

    bool inTrack(const Hit& hit) const {
        const std::string entryKey = key({hit.file, hit.object, hit.entry});
        const std::string objectKey = key({hit.file, hit.object});
        for (std::int32_t i = 0; i < wc.Count(); ++i) {
            if (wc.GetTable(i) != h.QZOBJECT && wc.GetTable(i) != h.QZENTRY)
                continue;
            const std::string place = upToColon(wc.Parts.at(static_cast<std::size_t>(i)).ValueString);
            if (place == entryKey || place == objectKey)
                return true;
        }
        return false;
    }

    bool matched(const Hit& hit) {
        if (options.kind.TrackSearch && !inTrack(hit))
            return false;
        if (!options.NeedsStatementMatch)
            return true;
        const std::vector<BlockWord> block =
            readBlock(db, h, hit.file, hit.object, hit.entry, hit.statement);
        return !block.empty() &&
               matchStatement(groups, block, hit.statement, hit.word, options.CaseSensitive);
    }

    std::string attributeName(std::int32_t field, const char* missing) {
        const std::int32_t id = db.GetFieldValue(h.QZFILE, field).toInt32();
        if (db.SelectBegin(h.QZATTRIBUTE, "QZAttributeID = " + std::to_string(id)))
            return db.GetFieldValue(h.QZATTRIBUTE, h.QZATTRIBUTE_QZAttributeName).toString();
        return missing;
    }

    void fileNames(const Hit& hit) {
        names.languageID = 0;
        names.system.clear();
        names.computer.clear();
        names.application.clear();
        if (!db.SelectBegin(h.QZFILE, "QZFileID = " + std::to_string(hit.file)))
            return;
        names.languageID = db.GetFieldValue(h.QZFILE, h.QZFILE_QZLanguageID).toInt32();
        // Each look-up moves only the QZATTRIBUTE cursor; the file stays selected.
        names.system = attributeName(h.QZFILE_QZSystemID,
                                     "Error: SystemName not found in table QZAttribute");
        names.computer = attributeName(h.QZFILE_QZComputerID,
                                       "Error: ComputerName not found in table QZAttribute");
        const std::int32_t application =
            db.GetFieldValue(h.QZFILE, h.QZFILE_QZApplicationID).toInt32();
        if (db.SelectBegin(h.QZATTRIBUTE, "QZAttributeID = " + std::to_string(application)))
            names.application =
                db.GetFieldValue(h.QZATTRIBUTE, h.QZATTRIBUTE_QZAttributeName).toString();
        else if (names.computer.starts_with("Common"))
            names.application.clear();
        else
            names.application = "Error: ApplicationName not found in table QZAttribute";
    }

    std::string sourceRow(const Hit& hit) {
        if (db.SelectBegin(h.QZROW, "QZFileID = " + std::to_string(hit.file) +
                                        " AND QZStatementID = " + std::to_string(hit.statement)))
            return db.GetFieldValue(h.QZROW, h.QZROW_QZRow).toString();
        return "Error: Can not find the Row in table QZRow";
    }

    void entryName(const Hit& hit) {
        names.entryFound = false;
        names.entryName.clear();
        if (hit.object > 0 && hit.entry > 0 &&
            db.SelectBegin(h.QZENTRY, "QZFileID = " + std::to_string(hit.file) +
                                          " AND QZObjectID = " + std::to_string(hit.object) +
                                          " AND QZEntryID = " + std::to_string(hit.entry))) {
            names.entryName = db.GetFieldValue(h.QZENTRY, h.QZENTRY_QZEntryName).toString();
            names.entryFound = true;
        }
    }

    void objectName(const Hit& hit) {
        names.objectFound = false;
        names.objectName.clear();
        names.objectIcon = 0;
        if (hit.object > 0 &&
            db.SelectBegin(h.QZOBJECT, "QZFileID = " + std::to_string(hit.file) +
                                           " AND QZObjectID = " + std::to_string(hit.object))) {
            names.objectName = db.GetFieldValue(h.QZOBJECT, h.QZOBJECT_QZObjectName).toString();
            names.objectIcon = db.GetFieldValue(h.QZOBJECT, h.QZOBJECT_QZIcon).toInt32();
            names.objectFound = true;
        } else if (db.SelectBegin(h.QZFILE, "QZFileID = " + std::to_string(hit.file))) {
            names.objectName = db.GetFieldValue(h.QZFILE, h.QZFILE_QZFileName).toString();
        }
    }

    std::int32_t exeOrder(const Hit& hit) const {
        const bool objectKey =
            options.kind.ObjectTrack || (names.objectFound && names.objectIcon == 52);
        const std::string rowKey = objectKey ? key({hit.file, hit.object}) + ":"
                                             : key({hit.file, hit.object, hit.entry}) + ":";
        for (std::int32_t i = 0; i < wc.Count(); ++i) {
            if (wc.GetTable(i) == h.QZWORD)
                continue;
            if (wc.Parts.at(static_cast<std::size_t>(i)).ValueString.starts_with(rowKey))
                return 10000 * i;
        }
        return 0;
    }

    void append(const Hit& hit) {
        const bool newFile = hit.file != previous.file;
        const bool newObject = newFile || hit.object != previous.object;
        const bool newEntry = newObject || hit.entry != previous.entry;
        if (newFile)
            fileNames(hit);
        if (newEntry)
            entryName(hit);
        if (newObject)
            objectName(hit);
        const std::string row = sourceRow(hit);
        result.append();
        result.setFieldValue("QRLanguageName", std::string());
        result.setFieldValue("QRFileID", hit.file);
        result.setFieldValue("QRObjectID", hit.object);
        result.setFieldValue("QREntryID", hit.entry);
        result.setFieldValue("QRStatementID", hit.statement);
        result.setFieldValue("QRWordID", hit.word);
        result.setFieldValue("QRLanguageID", names.languageID);
        result.setFieldValue("QRExeOrder", options.kind.TrackSearch ? exeOrder(hit) : 0);
        result.setFieldValue("QRHide", 0);
        result.setFieldValue("QRSectionLevel", hit.level);
        result.setText("QRSystemName", names.system);
        result.setText("QRComputerName", names.computer);
        result.setText("QRApplicationName", names.application);
        result.setText("QRRow", row);
        result.setText("QREntryName", names.entryName);
        result.setText("QRObjectName", names.objectName);
        result.post();
    }

    TQZDataAccessInterface& db;
    const QueryHandles& h;
    const TQZWhereClause& wc;
    std::vector<MatchGroup>& groups;
    const HitReadOptions& options;
    QueryResult& result;
    Hit previous; // all -1 at the start of every call
    Names names;
};

} // namespace

void readHits(core::DataSet& Hits, TQZDataAccessInterface& DataAccess,
              const QueryHandles& Handles, const TQZWhereClause& WhereClause,
              std::vector<MatchGroup>& MatchGroups, const HitReadOptions& Options,
              QueryResult& Result) {
    Reader(DataAccess, Handles, WhereClause, MatchGroups, Options, Result).run(Hits);
}

} // namespace query
