#pragma once
// The view codes other windows drive a view with (the object information sends
// "ObjectDPTD   EXF"): a name of up to 16 characters in fixed columns, each
// column either its known text or blanks. The form (TQZView::DoMakro) turns
// a code into the clicks a user would make.
//
//   COLUMNS  TEXT                              SETTING
//   1-6      "Object", "Entry ", "Code  "      View By Object, Entry, Code
//   7-8      "DI", "DP"                        Distribution, Dependencies
//   9-10     "TD", "BU"                        TopDown, BottomUp
//   11-13    "EXE"                             option checked (else unchecked)
//   14-16    "EXF"                             expand the first root after the refresh
//
// Blanks, or a name that ends before the columns, leave the setting as it is.

#include "ViewSettings.h"
#include "ViewTree.h"

#include <optional>
#include <string>
#include <vector>

namespace viewer {

struct ViewCode {
    std::optional<Level> viewBy;
    std::optional<bool> dependencies;
    std::optional<bool> topDown;
    bool option = false;
    bool expandFirst = false;
};

// None when the name is no view code.
std::optional<ViewCode> parseViewCode(const std::string& name);

// The wizard's choice by the icon of the object it found.
enum class WizardDirection { BottomUp, TopDown, None };
// languageID: of the object's file, for the user-interface objects (icon 16)
// only; none when the file is not found.
WizardDirection wizardDirection(std::int32_t icon, std::optional<std::int32_t> languageID);

// The first root and every node shown below it up to the next root, in display
// order (the selection a Shift-click on the last of them makes).
std::vector<ViewNode*> firstTrack(const ViewTree& tree);

} // namespace viewer
