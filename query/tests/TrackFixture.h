#pragma once
// Track searches the way a view starts them: the hand-over list built as the
// viewer builds a track (nine identifiers, the caption up to its first blank,
// the tree level and, from the second node on, the parent's
// "file;object;entry"), sent to the engine's NewWindow with the viewer's mode.
// Also the source rows of the calling example MAIN -> CALC -> SCALE.

#include "QueryFixture.h"

#include <query/TQZQuery.h>

#include <core/TQZQueryRow.h>

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace querytest {

constexpr std::int32_t kJava = 30370;
// "Variable Name (use)" in the FIND attribute list.
constexpr int kVariableUse = 3;

// One visible node of the viewer's tree on the way of a track.
struct TrackNode {
    std::int32_t file = 0, object = 0, entry = 0;
    std::string caption;
    std::int32_t level = 0;
    int parent = -1; // index of the parent node in the list; -1 for none
};

inline void trackHandOver(const std::vector<TrackNode>& nodes, TQZItems& items) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const TrackNode& n = nodes[i];
        items.AddItem(n.file, 0, 0, 0, 0, n.object, n.entry, 0, 0);
        items.AddText(n.caption.substr(0, n.caption.find(' ')));
        items.AddLevel(n.level);
        std::string parent;
        if (i > 0 && n.parent >= 0) {
            const TrackNode& p = nodes[static_cast<std::size_t>(n.parent)];
            parent = std::to_string(p.file) + ";" + std::to_string(p.object) + ";" +
                     std::to_string(p.entry);
        }
        items.AddParentText(parent);
    }
}

// Every field the grid shows, "|"-separated, per row of the result in order.
inline std::vector<std::string> resultFields(TQZQuery& window) {
    platform::MemoryTable& r = window.CDS_QUERYRESULT;
    std::vector<std::string> texts;
    for (r.first(); !r.eof(); r.next()) {
        std::string text;
        for (const query::ResultColumn& c : query::resultColumns())
            text += r.fieldValue(c.field).toString() + "|";
        texts.push_back(text);
    }
    r.first();
    return texts;
}

class TrackFixture : public QueryFixture {
protected:
    // A window the engine made for the hand-over, as the viewer asks for it.
    TQZQuery* openTrack(const std::vector<TrackNode>& nodes, const std::string& mode) {
        TQZItems items;
        trackHandOver(nodes, items);
        EXPECT_EQ(engine->NewWindow("Query", "", "", &items, mode), "");
        return qobject_cast<TQZQuery*>(engine->currentWindow());
    }

    // openTrack, then a search for the variable Word used; null without a window.
    TQZQuery* searchTrack(const std::vector<TrackNode>& nodes, const std::string& mode,
                          const std::string& word) {
        TQZQuery* window = openTrack(nodes, mode);
        if (window == nullptr)
            return nullptr;
        find(*window, kVariableUse, word);
        window->cbSearch->click();
        return window;
    }

    void addWordAt(std::int32_t file, std::int32_t object, std::int32_t entry,
                   std::int32_t statement, const std::string& word, std::int32_t type,
                   std::int32_t level) {
        db->QZWORD_Append(file, object, entry, statement, ++m_word * 1000, 0, 0, level, word, type,
                          "", 0, 0);
    }
    // A statement of one row and one word.
    void addStatement(std::int32_t file, std::int32_t object, std::int32_t entry,
                      std::int32_t statement, const std::string& text, const std::string& word,
                      std::int32_t type, std::int32_t level) {
        addRow(file, object, entry, statement, text);
        addWordAt(file, object, entry, statement, word, type, level);
    }
    // The statement of (fromFile, fromObject, fromEntry) calls the entry.
    void addCall(std::int32_t file, std::int32_t object, std::int32_t entry, std::int32_t fromFile,
                 std::int32_t fromObject, std::int32_t fromEntry, std::int32_t fromStatement) {
        db->QZDEPENDENCIES_Append(file, object, entry, 0, 0, 0, 0, 0, 0, 0, fromFile, fromObject,
                                  fromEntry, fromStatement, 0, 0, 0, 0, 1, 0);
    }

    // MAIN (statement 5000 calls CALC), CALC (3000 calls SCALE) and SCALE, each
    // an entry 1000 of object 1000 in a file of its own; "total" is used at
    // MAIN 2000 and 9000, CALC 1000 and 4000 and SCALE 1000.
    void addCallingExample() {
        mainFile = addFile(kJava, "Main.java");
        calcFile = addFile(kJava, "Calc.java");
        scaleFile = addFile(kJava, "Scale.java");
        const char* names[] = {"MAIN", "CALC", "SCALE"};
        const std::int32_t files[] = {mainFile, calcFile, scaleFile};
        for (int i = 0; i < 3; ++i) {
            addObject(files[i], 1000, kJava, names[i], "class", 5);
            addEntry(files[i], 1000, 1000, names[i]);
        }
        addStatement(mainFile, 1000, 1000, 2000, "total = 0;", "TOTAL", 438, 1);
        addStatement(mainFile, 1000, 1000, 5000, "calc();", "CALC", 100, 1);
        addStatement(mainFile, 1000, 1000, 9000, "print(total);", "TOTAL", 438, 1);
        addStatement(calcFile, 1000, 1000, 1000, "total = total + 1;", "TOTAL", 438, 1);
        addStatement(calcFile, 1000, 1000, 3000, "scale();", "SCALE", 100, 1);
        addStatement(calcFile, 1000, 1000, 4000, "total = total * 2;", "TOTAL", 438, 1);
        addStatement(scaleFile, 1000, 1000, 1000, "total = total / 3;", "TOTAL", 438, 1);
        addCall(calcFile, 1000, 1000, mainFile, 1000, 1000, 5000);
        addCall(scaleFile, 1000, 1000, calcFile, 1000, 1000, 3000);
    }
    std::vector<TrackNode> callingTrack() const {
        return {{mainFile, 1000, 1000, "MAIN (entry)", 1, -1},
                {calcFile, 1000, 1000, "CALC", 2, 0},
                {scaleFile, 1000, 1000, "SCALE", 3, 1}};
    }

    // "object statement order" per shown row, in the list's order.
    static std::vector<std::string> shown(TQZQuery& window) {
        std::vector<std::string> rows;
        platform::MemoryTable& r = window.CDS_QUERYRESULT;
        for (r.first(); !r.eof(); r.next())
            rows.push_back(r.fieldValue("QRObjectName").toString() + " " +
                           std::to_string(r.fieldValue("QRStatementID").toInt32()) + " " +
                           std::to_string(r.fieldValue("QRExeOrder").toInt32()));
        r.first();
        return rows;
    }

    std::int32_t mainFile = 0, calcFile = 0, scaleFile = 0;

private:
    std::int32_t m_word = 0;
};

} // namespace querytest
