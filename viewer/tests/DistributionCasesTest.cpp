// The distribution and dependencies views on small source databases, one
// folder a case under cases/: input.txt holds the rows (one a line, fields
// joined by " | "), view.txt the settings, expected.txt the tree after a
// refresh and the expansion in tvMain of every node down to a depth
// (TreeDump.h), which the widget then shows as well. A
// missing expected.txt fails; VELTRANE_UPDATE_GOLDEN=1 writes it for review.

#include "TreeDump.h"
#include "ViewFixture.h"
#include "WidgetDump.h"

#include <tests/support/SourceLoad.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The fields of a line joined by "|", each without the blanks around it;
// missing trailing fields read as empty.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, '|')) {
        const std::size_t first = part.find_first_not_of(' ');
        const std::size_t last = part.find_last_not_of(' ');
        parts.push_back(first == std::string::npos ? "" : part.substr(first, last - first + 1));
    }
    parts.resize(std::max<std::size_t>(parts.size(), 13));
    return parts;
}

std::int32_t n(const std::string& text) {
    return static_cast<std::int32_t>(std::stol(text));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DistributionCasesTest : public ViewFixture {
protected:
    // Appends the rows of input.txt; each kind names the fields of its append.
    void load(const fs::path& input) {
        std::istringstream lines(readFile(input));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            const std::vector<std::string> f = fields(line);
            const std::string& kind = f[0];
            SCOPED_TRACE(line);
            if (kind == "attribute") { // type | name | icon
                db->QZATTRIBUTE_Append(n(f[1]), f[2]);
                const std::int32_t table = db->GetTable("QZATTRIBUTE");
                ASSERT_TRUE(db->SelectBegin(table, "QZAttributeID = " +
                                                       std::to_string(db->LastAttributeID)));
                db->SetFieldValue(table, db->GetField(table, "QZIcon"), n(f[3]));
            } else if (kind == "load") { // system | computer type | location | application
                db->QZLOAD_Append("DIR", "/src/" + std::to_string(++loads), f[1], f[2], f[3], f[4]);
            } else if (kind == "file") { // language | system | computer | application | name
                db->QZFILE_Append(n(f[1]), n(f[2]), n(f[3]), n(f[4]), "/src", f[5], 1, 100);
                places[db->LastFileID] = {n(f[2]), n(f[3]), n(f[4])};
            } else if (kind == "object") {
                // file | object | language | name | identifier | inherits | type | icon |
                // sub-object parent | inherits parent | in package; placed as its file
                const std::array<std::int32_t, 3> place = places[n(f[1])];
                db->QZOBJECT_Append(n(f[1]), n(f[2]), n(f[3]), f[11] == "1", f[4], f[5], f[6], f[7],
                                    n(f[8]), f[9], f[10], "", place[0], place[1], place[2]);
            } else if (kind == "entry") { // file | object | entry | name
                db->QZENTRY_Append(n(f[1]), n(f[2]), n(f[3]), 0, f[4], f[4], "", 0, "");
            } else if (kind == "row") { // file | object | entry | statement | text
                db->QZROW_Append(n(f[1]), n(f[2]), n(f[3]), n(f[4]), 0, f[5], false, ++sequence);
            } else if (kind == "word") {
                // file | object | entry | statement | word id | language | word | type | identifier
                db->QZWORD_Append(n(f[1]), n(f[2]), n(f[3]), n(f[4]), n(f[5]), n(f[6]), 0, 0, f[7],
                                  n(f[8]), f[9], sequence, 0);
            } else if (kind == "package") {
                // file | package | name | type | file name | object file | object
                db->QZPACKAGE_Append(n(f[1]), n(f[2]), f[3], f[4], f[5], f[5], n(f[6]), n(f[7]));
            } else if (kind == "use") { // file | object | from file | from object
                addUse(n(f[1]), n(f[2]), n(f[3]), n(f[4]));
            } else if (kind == "dependency") {
                // file | object | entry | from file | from object | from entry |
                // from statement | type | inherits file | inherits object | system |
                // from system; a missing number reads as 0
                const auto z = [&](std::size_t k) { return f[k].empty() ? 0 : n(f[k]); };
                db->QZDEPENDENCIES_Append(z(1), z(2), z(3), 0, 0, z(9), z(10), z(11), 0, 0, z(4),
                                          z(5), z(6), z(7), 0, z(12), 0, 0, z(8), 0);
            } else {
                FAIL() << "unknown row kind " << kind;
            }
        }
        commit();
    }

    std::map<std::string, std::string> settings(const fs::path& file) {
        std::map<std::string, std::string> values{{"Type", "Distribution"},
                                                  {"ViewBy", "Object"},
                                                  {"Direction", "TopDown"},
                                                  {"Limit", "100"},
                                                  {"Depth", "8"}};
        std::istringstream lines(readFile(file));
        std::string line;
        while (std::getline(lines, line))
            if (const std::size_t eq = line.find('='); eq != std::string::npos)
                values[line.substr(0, eq)] = line.substr(eq + 1);
        return values;
    }

    void expand(int depth) {
        for (int level = 0; level < depth; ++level) {
            std::vector<viewer::ViewNode*> closed;
            view->Tree().walk([&](viewer::ViewNode& node) {
                if (node.level() == level && node.neverExpanded())
                    closed.push_back(&node);
                return true;
            });
            for (viewer::ViewNode* node : closed)
                viewertest::expandInWidget(*view, node);
        }
    }

    std::map<std::int32_t, std::array<std::int32_t, 3>> places; // system, computer, application
    int loads = 0;
    std::int32_t sequence = 0;
};

std::vector<std::string> caseFolders() {
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(fs::path(VN_SOURCE_DIR) / "viewer/tests/cases"))
        if (entry.is_directory())
            folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

class DistributionCase : public DistributionCasesTest,
                         public ::testing::WithParamInterface<std::string> {};

// Each case on a fresh database, so its identifiers are the same every run.
TEST_P(DistributionCase, MatchesItsExpectedTree) {
    const fs::path folder = fs::path(VN_SOURCE_DIR) / "viewer/tests/cases" / GetParam();
    load(folder / "input.txt");
    std::map<std::string, std::string> values = settings(folder / "view.txt");
    open();
    (values["Type"] == "Dependencies" ? view->rbDependencies : view->rbDistribution)
        ->setChecked(true);
    view->cbViewBy->setCurrentIndex(
        view->cbViewBy->findText(QString::fromStdString(values["ViewBy"])));
    (values["Direction"] == "BottomUp" ? view->rbBottomUp : view->rbTopDown)->setChecked(true);
    view->tbRootItemLimit->setText(QString::fromStdString(values["Limit"]));
    // The execution order only where a case asks for it.
    view->cbOption->setChecked(values["Option"] == "On");
    view->cbRefreshView->click();
    expand(std::stoi(values["Depth"]));
    EXPECT_TRUE(testsupport::matchesGolden(viewertest::dumpTree(view->Tree()),
                                           (folder / "expected.txt").string()));
    // Each expansion went through the widget, which shows what the tree holds.
    EXPECT_EQ(viewertest::widgetTree(*view), viewertest::captionTree(view->Tree()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DistributionCase, ::testing::ValuesIn(caseFolders()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
