/*
 * Builds SQL conditions from file and object numbers, runs them on the borrowed data-access object
 * and converts the values of the row found. The steps select, next and lookUp move a table's
 * cursor, while text, number and icon read the row it is on, so a positioning call has to come
 * first. A second select on the same table changes what later reads see, so fields still needed
 * are copied out before it. The completion of COBOL types walks a result set of its own instead.
 */
#include "SourceReads.h"

#include <core/DataSet.h>
#include <core/Globals.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>
#include <platform/Text.h>
#include <platform/Variant.h>

namespace viewer {

namespace {

constexpr std::int32_t kVariableDeclaration = 437;

// An empty value is caught before the conversion, and a conversion that throws a std::exception
// ends in the same fallback, so callers get a number either way.
std::int32_t toNumber(const platform::Variant& value, std::int32_t otherwise) {
    if (value.isEmpty())
        return otherwise;
    try {
        return value.toInt32();
    } catch (const std::exception&) {
        return otherwise;
    }
}

} // namespace

std::string objectWhere(std::int32_t fileID, std::int32_t objectID) {
    return "QZFileID = " + std::to_string(fileID) + " AND QZObjectID = " + std::to_string(objectID);
}

// {3, 7} gives "QZFileID IN (3, 7)". No identifiers give "" because "IN ()" is not valid SQL, so a
// caller has to handle the empty text before joining it to other conditions.
std::string fileIdList(const std::vector<std::int32_t>& ids) {
    if (ids.empty())
        return "";
    std::string list = "QZFileID IN (";
    for (std::size_t k = 0; k < ids.size(); ++k)
        list += (k == 0 ? "" : ", ") + std::to_string(ids[k]);
    return list + ")";
}

// The comparison goes character by character: "" and " " fail, as does a text that starts with a
// tab, while "A" and even two blanks pass.
bool aboveBlank(const std::string& text) {
    return text.compare(" ") > 0;
}

bool SourceReads::select(std::int32_t table, const std::string& where) const {
    return db.SelectBegin(table, where);
}

bool SourceReads::next(std::int32_t table) const {
    return db.SelectNext(table);
}

bool SourceReads::lookUp(std::int32_t table, const std::string& keys,
                         const std::vector<std::int32_t>& values) const {
    std::vector<platform::Variant> array(values.begin(), values.end());
    return db.GoToKey(table, keys, platform::Variant(std::move(array)), true);
}

std::string SourceReads::text(std::int32_t table, std::int32_t field) const {
    return db.GetFieldValue(table, field).toString();
}

std::int32_t SourceReads::number(std::int32_t table, std::int32_t field) const {
    return toNumber(db.GetFieldValue(table, field), 0);
}

std::int32_t SourceReads::icon(std::int32_t table, std::int32_t field) const {
    return toNumber(db.GetFieldValue(table, field), -1);
}

// For "Pay.main.cbl" the prefix is "PAY.", which also finds "pay.copy". Without a dot the prefix
// is empty and the pattern is just "%". The name must be read before the second select, which
// moves the cursor of the same table.
std::vector<std::int32_t> SourceReads::namePrefixFiles(std::int32_t fileID, bool withItself) const {
    const auto& file = h.QZFILE;
    if (!select(file.Table, "QZFileID = " + std::to_string(fileID)))
        return {};
    const std::string name = platform::upperCase(text(file.Table, file.QZFileName));
    const std::size_t dot = name.find('.');
    const std::string prefix = dot == std::string::npos ? "" : name.substr(0, dot + 1);
    // A "%" or "_" of the name is a letter of the prefix, not a wildcard.
    std::string where = "Upper(QZFileName) LIKE '" +
                        platform::doubleQuotes(platform::escapeLike(prefix)) + "%' ESCAPE '\\'";
    if (!withItself)
        where += " AND QZFileID <> " + std::to_string(fileID);
    std::vector<std::int32_t> ids;
    for (bool more = select(file.Table, where); more; more = next(file.Table))
        ids.push_back(number(file.Table, file.QZFileID));
    return ids;
}

std::string SourceReads::GetSubObjectFilter(std::int32_t FileID) const {
    return fileIdList(namePrefixFiles(FileID, true));
}

bool SourceReads::hasContent(std::int32_t fileID, std::int32_t objectID) const {
    const auto& object = h.QZOBJECT;
    const std::string own = objectWhere(fileID, objectID);
    if (!select(object.Table, own))
        return false;
    // Both texts are taken now, because the next select moves this table's cursor from the object
    // to a sub-object.
    const std::string inherits = text(object.Table, object.QZObjectInherits);
    const std::string identifier = text(object.Table, object.QZObjectIdentifier);
    if (select(object.Table, "QZFileID = " + std::to_string(fileID) +
                                 " AND QZSubObjectParentName = " + platform::quoteSql(identifier)))
        return true;
    if (!inherits.empty())
        return true;
    if (select(h.QZENTRY.Table, own))
        return true;
    return select(h.QZWORD.Table, own + " AND QZEntryID = 0 AND QZWordType = " +
                                      std::to_string(kVariableDeclaration));
}

// Joins the words after WordID in the same statement without blanks, in their stored spelling. The
// words X ( 10 ) . give "(10)": X is skipped and ")" ends the loop. No result set gives "".
std::string SourceReads::BugFixGetRestOfCobolType(std::int32_t FileID, std::int32_t StatementID,
                                                  std::int32_t WordID) const {
    std::string result;
    platform::StringList sql;
    sql.add("SELECT QZWordID, QZWord FROM QZWORD ");
    sql.add("WHERE QZFileID = " + std::to_string(FileID) + " AND QZStatementID = " +
            std::to_string(StatementID) + " AND QZWordID > " + std::to_string(WordID));
    sql.add(" ORDER BY QZWordID");
    const std::unique_ptr<core::DataSet> rows = db.GetQuery(m_owner, sql, false);
    for (; rows && !rows->eof(); rows->next()) {
        const std::string word = rows->value(1).toString();
        const std::string upper = platform::upperCase(word);
        if (upper == "VALUE" || word == ".")
            break;
        if (upper != "PIC" && upper != "X")
            result += word;
        // Tested after the append, so the closing bracket is part of the result, whereas VALUE and
        // "." stop the loop before they are added.
        if (word == ")")
            break;
    }
    return result;
}

std::string SourceReads::completedType() const {
    const auto& word = h.QZWORD;
    std::string type = text(word.Table, word.QZObjectIdentifier);
    // The size test keeps size() - 2 from wrapping around on a shorter text. "PIC X" followed by
    // the words ( 10 ) becomes "PIC X(10)".
    if (number(word.Table, word.QZLanguageID) == kBullCobolLanguageID && type.size() >= 2 &&
        type.compare(type.size() - 2, 2, " X") == 0)
        type += BugFixGetRestOfCobolType(number(word.Table, word.QZFileID),
                                         number(word.Table, word.QZStatementID),
                                         number(word.Table, word.QZWordID));
    return type;
}

} // namespace viewer
