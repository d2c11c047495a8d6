#pragma once
// A view on a small source database for the dependencies tree: dependency rows
// appended with every column that matters, a refresh at a level and direction,
// and the children of a node expanded in the widget as "caption | image |
// state" lines.

#include "ViewFixture.h"
#include "WidgetDump.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

namespace viewertest {

// The node's children; "+" marks one with a placeholder.
inline std::vector<std::string> childLines(const viewer::ViewNode& node) {
    std::vector<std::string> out;
    for (const auto& c : node.Children)
        out.push_back(c->Caption + " | " + std::to_string(c->Icon) + " | " +
                      std::to_string(c->StateIndex) + (c->neverExpanded() ? " +" : ""));
    return out;
}

} // namespace viewertest

class DependencyFixture : public ViewFixture {
protected:
    struct Use {
        std::int32_t file = 0, object = 0, entry = 0;
        std::int32_t fromFile = 0, fromObject = 0, fromEntry = 0, fromStatement = 0,
                     fromWord = 0;
        std::int32_t type = 1;
        std::int32_t inheritsFile = 0, inheritsObject = 0;
    };
    void use(const Use& u) {
        db->QZDEPENDENCIES_Append(u.file, u.object, u.entry, 0, 0, u.inheritsFile,
                                  u.inheritsObject, 0, 0, 0, u.fromFile, u.fromObject, u.fromEntry,
                                  u.fromStatement, u.fromWord, 0, 0, 0, u.type, 0);
    }
    // A view of the dependencies at the level, refreshed.
    TQZView& dependencies(const char* level, bool bottomUp = false, bool option = false,
                          const char* limit = "100") {
        if (!view)
            open();
        view->rbDependencies->setChecked(true);
        (bottomUp ? view->rbBottomUp : view->rbTopDown)->setChecked(true);
        view->cbViewBy->setCurrentIndex(view->cbViewBy->findText(level));
        view->cbOption->setChecked(option);
        view->tbRootItemLimit->setText(limit);
        view->cbRefreshView->click();
        return *view;
    }
    viewer::ViewNode* root(const std::string& caption) const {
        for (const auto& node : view->Tree().roots())
            if (node->Caption == caption)
                return node.get();
        ADD_FAILURE() << "no root " << caption;
        return nullptr;
    }
    static viewer::ViewNode* child(viewer::ViewNode* node, const std::string& caption) {
        if (node != nullptr)
            for (const auto& c : node->Children)
                if (c->Caption == caption)
                    return c.get();
        ADD_FAILURE() << "no child " << caption;
        return nullptr;
    }
    // The node's children after its expansion in the widget, which shows them
    // too; "+" marks one with a placeholder.
    std::vector<std::string> expand(viewer::ViewNode* node) {
        if (node == nullptr)
            return {};
        const std::vector<std::string> shown = viewertest::expandInWidget(*view, node);
        EXPECT_EQ(shown, viewertest::childCaptions(*node));
        return lines(*node);
    }
    static std::vector<std::string> lines(const viewer::ViewNode& node) {
        return viewertest::childLines(node);
    }
};
