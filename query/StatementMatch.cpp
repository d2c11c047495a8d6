/*
 * Decides whether the statement around a found word also meets the criteria that the search SQL
 * left out. readBlock fetches the words around the statement, and matchStatement walks them once,
 * marking in each MatchGroup what has been met and asking decide after each tested word whether
 * that is enough. Assignment criteria depend on the section levels of neighbouring words, so the
 * walk carries the levels last seen and the candidate words met so far. The words must come in
 * stored order, because the walk stops at the first word past the hit's position.
 */
#include "StatementMatch.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Text.h>

#include <algorithm>

namespace query {

namespace {

bool isAssignment(std::int32_t TypeKey) {
    return TypeKey == kAssignTo || TypeKey == kAssignFrom;
}

// The levels of the assignment words last seen in the block, -1 before one.
struct AssignmentLevels {
    std::int32_t L156 = -1, L157 = -1, L158 = -1, L159 = -1, L192 = -1;

    void see(const BlockWord& w) {
        switch (w.WordType) {
        case 156: L156 = w.SectionLevel; break;
        case 157: L157 = w.SectionLevel; break;
        case 158: L158 = w.SectionLevel; break;
        case 159: L159 = w.SectionLevel; break;
        case 192: L192 = w.SectionLevel; break;
        default: break;
        }
    }
};

struct Pair {
    std::size_t group;
    std::int32_t level;
};

bool hasPair(const std::vector<Pair>& pairs, std::size_t group, std::int32_t level) {
    return std::any_of(pairs.begin(), pairs.end(),
                       [&](const Pair& p) { return p.group == group && p.level == level; });
}

// For an assignment, a word of type 438 passes if its level equals that of an assignment word
// already seen. The word is noted in pairs even when it fails, because the deciding assignment
// word may come later in the block; matchStatement then looks the pair up.
bool typeTest(const MatchGroup& g, std::size_t k, const BlockWord& w, const AssignmentLevels& L,
              std::vector<Pair>& pairs) {
    if (isAssignment(g.TypeKey)) {
        if (w.WordType != 438)
            return false;
        pairs.push_back({k, w.SectionLevel});
        if (g.TypeKey == kAssignTo)
            return w.SectionLevel == L.L158 || w.SectionLevel == L.L156 ||
                   w.SectionLevel == L.L192;
        return w.SectionLevel == L.L157 || w.SectionLevel == L.L159;
    }
    return wordTypeCategory(g.TypeKey).accepts(w.WordType);
}

bool nextIsAnd(const std::vector<MatchGroup>& groups, std::size_t k) {
    return k + 1 < groups.size() && groups[k + 1].IsAndCriterion;
}

// Without AND criteria the answer is true at once. A criterion behind another AND criterion or an
// ordinary group must be met, while one behind its own assignment group works as an alternative:
// if met with no further AND after it, it settles the whole test.
bool decide(const std::vector<MatchGroup>& groups) {
    bool matched = true;
    bool assignmentMet = false;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const MatchGroup& g = groups[k];
        if (!g.IsAndCriterion)
            continue;
        const bool followsOwnGroup = k > 0 && isAssignment(groups[k - 1].TypeKey) &&
                                     !groups[k - 1].IsAndCriterion;
        if (followsOwnGroup) {
            if (g.Matched) {
                if (!nextIsAnd(groups, k))
                    return true;
                assignmentMet = true;
            } else if (!assignmentMet) {
                matched = false;
            }
        } else if (!g.Matched) {
            return false;
        }
    }
    return matched;
}

} // namespace

// An empty Value is contained in any word and starts and ends any word, so operators 11 to 13
// accept every word for it, while 10 then accepts an empty word only. An operator outside 10 to 14
// matches nothing.
bool WordMatch(const std::string& Word, TOperator Operator, const std::string& Value,
               bool CaseSensitive) {
    const std::string word = CaseSensitive ? Word : platform::upperCase(Word);
    const std::string value = CaseSensitive ? Value : platform::upperCase(Value);
    switch (Operator) {
    case 10:
        return word == value;
    case 11:
        return word.find(value) != std::string::npos;
    case 12:
        return word.starts_with(value);
    case 13:
        return word.ends_with(value);
    case 14:
        return word != value;
    default:
        return false;
    }
}

bool matchStatement(std::vector<MatchGroup>& Groups, const std::vector<BlockWord>& Block,
                    std::int32_t StatementID, std::int32_t WordID, bool CaseSensitive) {
    // The same groups serve one hit after another, so marks from the previous hit must go first.
    for (MatchGroup& g : Groups)
        g.Matched = false;
    std::vector<Pair> pairs;
    AssignmentLevels L;
    bool HitMatchesGroup = false;
    const std::int32_t hitSub = WordID % 1000;
    for (const BlockWord& w : Block) {
        // Only words with the hit's last three digits are tested: for hit 12003, word 12002 is
        // skipped, 12003 tested, and 12004 ends the walk with false.
        const std::int32_t sub = w.WordID % 1000;
        if (sub < hitSub)
            continue;
        if (sub > hitSub)
            return false;
        L.see(w);
        const bool hitWord = w.StatementID == StatementID && w.WordID == WordID;
        for (std::size_t k = 0; k < Groups.size(); ++k) {
            MatchGroup& g = Groups[k];
            // A hit that fits a group with no AND behind it needs no further criterion. The flag
            // stays set once raised, so the test ends with true on this word at the latest.
            if (!g.IsAndCriterion && !isAssignment(g.TypeKey) && !nextIsAnd(Groups, k) &&
                hitWord)
                HitMatchesGroup = WordMatch(w.Word, g.Operator, g.Value, CaseSensitive) ||
                                  HitMatchesGroup;
            const bool open = g.IsAndCriterion && !g.Matched;
            const bool ValueOK =
                open && (g.Value.empty() || WordMatch(w.Word, g.Operator, g.Value, CaseSensitive));
            if ((open && ValueOK) || HitMatchesGroup) {
                // The hit word is what the statement found; only an assignment
                // or the hit's own group may count it.
                const bool skipped = hitWord && !HitMatchesGroup && !isAssignment(g.TypeKey);
                if (!skipped && typeTest(g, k, w, L, pairs))
                    g.Matched = true;
            }
            if (HitMatchesGroup && g.Matched)
                return true;
            // This is the late half of the assignment test. With kAssignTo, a 438 word at level 2
            // followed by a 157 word at level 2 is met here, though typeTest had refused it.
            if (isAssignment(g.TypeKey) && g.IsAndCriterion &&
                (w.WordType == 158 || w.WordType == 157)) {
                if (g.TypeKey == kAssignTo && hasPair(pairs, k, L.L157))
                    g.Matched = true;
                if (g.TypeKey == kAssignFrom && hasPair(pairs, k, L.L158))
                    g.Matched = true;
            }
        }
        if (HitMatchesGroup || decide(Groups))
            return true;
    }
    return false;
}

std::vector<BlockWord> readBlock(TQZDataAccessInterface& DataAccess, const QueryHandles& h,
                                 std::int32_t File, std::int32_t Object, std::int32_t Entry,
                                 std::int32_t Statement) {
    // Integer division drops the last three digits: statement 12345 reads 12000 to 12499. If
    // nothing is found the block is empty, and matchStatement answers false for it.
    const std::int32_t start = Statement / 1000 * 1000;
    std::vector<BlockWord> block;
    if (!DataAccess.SelectBegin(h.QZWORD, "QZFileID = " + std::to_string(File) +
                                              " AND QZObjectID = " + std::to_string(Object) +
                                              " AND QZEntryID = " + std::to_string(Entry) +
                                              " AND QZStatementID >= " + std::to_string(start) +
                                              " AND QZStatementID <= " +
                                              std::to_string(start + 499)))
        return block;
    do {
        BlockWord w;
        w.StatementID = DataAccess.GetFieldValue(h.QZWORD, h.QZWORD_QZStatementID).toInt32();
        w.WordID = DataAccess.GetFieldValue(h.QZWORD, h.QZWORD_QZWordID).toInt32();
        w.Word = DataAccess.GetFieldValue(h.QZWORD, h.QZWORD_QZWord).toString();
        w.WordType = DataAccess.GetFieldValue(h.QZWORD, h.QZWORD_QZWordType).toInt32();
        w.SectionLevel = DataAccess.GetFieldValue(h.QZWORD, h.QZWORD_QZSectionLevel).toInt32();
        block.push_back(std::move(w));
    } while (DataAccess.SelectNext(h.QZWORD));
    return block;
}

} // namespace query
