/*
 * Reads search hits forwards and writes a result row for a statement that passes the tests, with
 * names and source text looked up on the way. Reader::run drives this: matched decides on a hit,
 * append writes the row, and the statement's remaining hits are skipped. The last written hit is
 * shared state, telling run which hits to skip and append which names can be reused. A new Reader
 * serves each call of readHits, so between batches only the position in the hits and the rows in
 * the result carry over. lookUpFileNames stands apart, so that the execution order pass can use it
 * too.
 */
#include "HitReader.h"

#include "StatementMatch.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZWhereClause.h>

#include <optional>
#include <string>

namespace query {

namespace {

// The -1 defaults differ from real numbers, so the first hit of a call counts as a new file,
// object and entry.
struct Hit {
    std::int32_t file = -1, object = -1, entry = -1, statement = -1, word = -1, level = 0;

    // Word and level are left out: two hits on different words of one statement give one row.
    bool sameStatement(const Hit& other) const {
        return file == other.file && object == other.object && entry == other.entry &&
               statement == other.statement;
    }
};

// Relies on the search statement selecting these six columns first, in the order of the members of
// Hit.
Hit current(const core::DataSet& hits) {
    return {hits.value(0).toInt32(), hits.value(1).toInt32(), hits.value(2).toInt32(),
            hits.value(3).toInt32(), hits.value(4).toInt32(), hits.value(5).toInt32()};
}

// Joins the numbers as track parts write them: 5, 12, 3 becomes "5;12;3", without the closing
// colon.
std::string key(std::initializer_list<std::int32_t> numbers) {
    std::string text;
    for (std::int32_t n : numbers)
        text += (text.empty() ? "" : ";") + std::to_string(n);
    return text;
}

// A text without a colon is returned whole.
std::string upToColon(const std::string& text) {
    return text.substr(0, text.find(':'));
}

// The looked-up names of the previous row, kept while rows come from its file,
// object and entry.
struct Names {
    std::int32_t languageID = 0;
    std::string system, computer, application;
    // Set for a row found in QZOBJECT; a name taken from the file instead leaves it false.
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

    // A new search stops when 39 rows are there, as 39 + 1 divides by 40. The next call starts at
    // that same count, so its first row skips the test, and it then runs on to 79 rows, 40 more.
    void run(core::DataSet& hits) {
        bool first = true;
        while (!hits.eof()) {
            const Hit hit = current(hits);
            // Moves on by one hit and not by the whole statement, because a later word of the same
            // statement may still pass.
            if (!matched(hit)) {
                hits.next();
                continue;
            }
            // Tested after the match and before the row is written, so a batch ends on a hit that
            // is known to give a row. That hit stays current and is matched again by the next
            // call.
            if (limited() && !(first && !options.RunNew) &&
                (result.recordCount() + 1) % kFurtherBatch == 0)
                return;
            first = false;
            append(hit);
            previous = hit;
            hits.next();
            // Needs the hits of a statement to stand together. It runs before the batch test can
            // end the call, so the next batch begins with a different statement and needs no
            // memory of this one.
            while (!hits.eof() && current(hits).sameStatement(previous))
                hits.next();
        }
    }

private:
    // Track searches are read whole, which also keeps the batch count simple: the extra copies
    // made by append occur only there, so in batches the count grows by one row at a time.
    bool limited() const { return !options.ReadAll && !options.kind.TrackSearch; }

    // The keys are compared whole, so a part "5;12:" takes hits from all entries of object 12,
    // while "5;12;3:" takes those of entry 3 alone.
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

    // The track test needs no database access and goes first; the words of the statement are read
    // only for hits that pass it. A statement without words does not match.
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

    void fileNames(const Hit& hit) {
        // A file that is not found overwrites the kept names with 0 and empty texts, so nothing of
        // the previous file remains.
        const FileNames found = lookUpFileNames(db, h, hit.file, true);
        names.languageID = found.languageID;
        names.system = found.system;
        names.computer = found.computer;
        names.application = found.application;
    }

    std::string sourceRow(const Hit& hit) {
        if (db.SelectBegin(h.QZROW, "QZFileID = " + std::to_string(hit.file) +
                                        " AND QZStatementID = " + std::to_string(hit.statement)))
            return db.GetFieldValue(h.QZROW, h.QZROW_QZRow).toString();
        // The text takes the place of the source row in the result, and the search goes on.
        return "Error: Can not find the Row in table QZRow";
    }

    void entryName(const Hit& hit) {
        // Cleared first, so that a hit outside an entry, or one whose entry is not found, does not
        // show the previous entry's name.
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

    // Falls back to the file's name where the hit has no object or the object is not found; the
    // name is empty if the file is missing too.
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

    // The form must be that of the track parts: "5;12:" for an object, "5;12;3:" for an entry. The
    // colon keeps object 12 from matching 120. It reads what objectName stored, so that must have
    // run for this hit.
    std::string rowKey(const Hit& hit) const {
        const bool objectKey =
            options.kind.ObjectTrack || (names.objectFound && names.objectIcon == 52);
        return objectKey ? key({hit.file, hit.object}) + ":"
                         : key({hit.file, hit.object, hit.entry}) + ":";
    }

    // The first track part from position From on whose value begins with the
    // key; -1 when there is none.
    std::int32_t trackPosition(const std::string& rowKey, std::int32_t from) const {
        // A start beyond the last part gives -1 at once, which lets append search on from the
        // position after a match.
        for (std::int32_t i = from; i < wc.Count(); ++i) {
            if (wc.GetTable(i) == h.QZWORD)
                continue;
            if (wc.Parts.at(static_cast<std::size_t>(i)).ValueString.starts_with(rowKey))
                return i;
        }
        return -1;
    }

    // In execution order the level of a row is that of its statement's first word.
    std::int32_t sectionLevel(const Hit& hit) {
        if (!(options.kind.EntryTrack && options.kind.InExecutionOrder))
            return hit.level;
        // Rounds down to the thousand, so statement 12034 uses the word found for 12000; without
        // one the level is 0.
        if (!db.SelectBegin(h.QZWORD, "QZFileID = " + std::to_string(hit.file) +
                                          " AND QZObjectID = " + std::to_string(hit.object) +
                                          " AND QZEntryID = " + std::to_string(hit.entry) +
                                          " AND QZStatementID = " +
                                          std::to_string(hit.statement / 1000 * 1000)))
            return 0;
        return db.GetFieldValue(h.QZWORD, h.QZWORD_QZSectionLevel).toInt32();
    }

    // Compares with previous, which run replaces only after this call. If it were set earlier, the
    // names would not be looked up for a new file, object or entry.
    void append(const Hit& hit) {
        const bool newFile = hit.file != previous.file;
        // Object numbers are looked up within a file and entry numbers within an object, so a
        // change above makes the levels below new even if their numbers are equal.
        const bool newObject = newFile || hit.object != previous.object;
        const bool newEntry = newObject || hit.entry != previous.entry;
        if (newFile)
            fileNames(hit);
        if (newEntry)
            entryName(hit);
        if (newObject)
            objectName(hit);
        const std::string row = sourceRow(hit);
        const std::string trackKey = options.kind.TrackSearch ? rowKey(hit) : std::string();
        const std::int32_t position = options.kind.TrackSearch ? trackPosition(trackKey, 0) : -1;
        result.append();
        result.setFieldValue("QRLanguageName", std::string());
        result.setFieldValue("QRFileID", hit.file);
        result.setFieldValue("QRObjectID", hit.object);
        result.setFieldValue("QREntryID", hit.entry);
        result.setFieldValue("QRStatementID", hit.statement);
        result.setFieldValue("QRWordID", hit.word);
        result.setFieldValue("QRLanguageID", names.languageID);
        // Position 3 gives 30000, the start of the block that the execution order pass splits at
        // calls.
        result.setFieldValue("QRExeOrder", position >= 0 ? 10000 * position : 0);
        result.setFieldValue("QRHide", 0);
        result.setFieldValue("QRSectionLevel", sectionLevel(hit));
        result.setText("QRSystemName", names.system);
        result.setText("QRComputerName", names.computer);
        result.setText("QRApplicationName", names.application);
        result.setText("QRRow", row);
        result.setText("QREntryName", names.entryName);
        result.setText("QRObjectName", names.objectName);
        // Posted before the copies are made, since appendCopy reads its values back from the
        // current row.
        result.post();
        if (position < 0 || !options.kind.InExecutionOrder)
            return;
        // An item that occurs again later in the track runs its statements again there.
        for (std::int32_t later = trackPosition(trackKey, position + 1); later > 0;
             later = trackPosition(trackKey, later + 1))
            appendCopy(later);
    }

    // A copy of the row just posted, for the track part at Position; its call
    // index and hide flag stay empty.
    void appendCopy(std::int32_t position) {
        static const char* const copied[] = {
            "QRSystemName", "QRComputerName", "QRApplicationName", "QRObjectName", "QREntryName",
            "QRRow",        "QRLanguageName", "QRFileID",          "QRObjectID",   "QREntryID",
            "QRStatementID", "QRWordID",      "QRLanguageID",      "QRSectionLevel"};
        // The values are taken before append makes a new row current. The copy then becomes the
        // row that the next copy reads, which works because the listed fields are the same in
        // both.
        std::vector<platform::Variant> values;
        for (const char* field : copied)
            values.push_back(result.fieldValue(field));
        result.append();
        for (std::size_t f = 0; f < values.size(); ++f)
            result.setFieldValue(copied[f], values[f]);
        result.setFieldValue("QRExeOrder", 10000 * position);
        result.post();
    }

    TQZDataAccessInterface& db;
    const QueryHandles& h;
    const TQZWhereClause& wc;
    std::vector<MatchGroup>& groups;
    const HitReadOptions& options;
    QueryResult& result;
    Hit previous; // all -1 at the start of every call
    // Belongs to the hit in previous; append refreshes the parts that changed.
    Names names;
};

} // namespace

// Moves the QZFILE and QZATTRIBUTE cursors of the shared data-access object, so a caller must not
// count on rows it selected there before.
FileNames lookUpFileNames(TQZDataAccessInterface& DataAccess, const QueryHandles& Handles,
                          std::int32_t File, bool CommonWithoutApplication) {
    TQZDataAccessInterface& db = DataAccess;
    const QueryHandles& h = Handles;
    FileNames names;
    if (!db.SelectBegin(h.QZFILE, "QZFileID = " + std::to_string(File)))
        return names;
    names.languageID = db.GetFieldValue(h.QZFILE, h.QZFILE_QZLanguageID).toInt32();
    // Each look-up moves only the QZATTRIBUTE cursor; the file stays selected.
    const auto name = [&](std::int32_t field) -> std::optional<std::string> {
        const std::int32_t id = db.GetFieldValue(h.QZFILE, field).toInt32();
        if (!db.SelectBegin(h.QZATTRIBUTE, "QZAttributeID = " + std::to_string(id)))
            return std::nullopt;
        return db.GetFieldValue(h.QZATTRIBUTE, h.QZATTRIBUTE_QZAttributeName).toString();
    };
    names.system = name(h.QZFILE_QZSystemID)
                       .value_or("Error: SystemName not found in table QZAttribute");
    names.computer = name(h.QZFILE_QZComputerID)
                         .value_or("Error: ComputerName not found in table QZAttribute");
    // Comes after the computer name, which decides whether a missing application is an error. A
    // computer that was itself not found has an "Error:" text, which does not begin with "Common",
    // so the application error is shown as well.
    if (std::optional<std::string> application = name(h.QZFILE_QZApplicationID))
        names.application = *application;
    else if (!(CommonWithoutApplication && names.computer.starts_with("Common")))
        names.application = "Error: ApplicationName not found in table QZAttribute";
    return names;
}

void readHits(core::DataSet& Hits, TQZDataAccessInterface& DataAccess,
              const QueryHandles& Handles, const TQZWhereClause& WhereClause,
              std::vector<MatchGroup>& MatchGroups, const HitReadOptions& Options,
              QueryResult& Result) {
    Reader(DataAccess, Handles, WhereClause, MatchGroups, Options, Result).run(Hits);
}

} // namespace query
