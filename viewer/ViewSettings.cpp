/*
 * Turns a ViewSettings and the texts around it into hint, check box state, window name and
 * messages, touching no widget and keeping no state between calls. The level texts are one table
 * read in both directions, and the user hint and the no-hits captions are put together from it.
 * The no-hits messages begin with the two blanks and three stars by which the window name
 * recognises a message root, so the two must change together.
 */
#include "ViewSettings.h"

#include <platform/Text.h>

#include <array>
#include <exception>

namespace viewer {

namespace {

// Indexed by the number of the Level, so the texts must stand in the order of the enum. A missing
// one would leave a null pointer, which userHint would turn into a std::string.
constexpr std::array<const char*, kLevelCount> kLevelTexts = {
    "System", "Computer", "Application", "Package", "Object", "Entry", "Code", "Data"};

} // namespace

// A negative value becomes a huge index in the cast, so the one comparison catches both ends and
// answers the empty text.
const char* levelText(Level level) {
    const auto index = static_cast<std::size_t>(level);
    return index < kLevelTexts.size() ? kLevelTexts[index] : "";
}

// The match is exact and minds case: "Entry" is found at index 5 and gives Level::Entry, while
// "entry" gives none.
std::optional<Level> levelFromText(const std::string& text) {
    for (std::size_t index = 0; index < kLevelTexts.size(); ++index)
        if (text == kLevelTexts[index])
            return static_cast<Level>(index);
    return std::nullopt;
}

std::string userHint(const ViewSettings& settings) {
    const std::string L = levelText(settings.ViewBy);
    const Level level = settings.ViewBy;
    // The rows are tried from the top; the first that matches wins.
    if (!settings.Dependencies && !settings.BottomUp) {
        if (level == Level::Code)
            return "Lines of Code (execution order can not be trusted)";
        if (level == Level::Data)
            return "Variable Declarations (persistent storage has green icons)";
        return L + " contains";
    }
    if (!settings.Dependencies) {
        if (level == Level::Code)
            return "Line of Code is part of";
        if (level == Level::Data)
            return "Variable Declaration is part of (persistent storage has green icons)";
        if (level == Level::System)
            return "System";
        return L + " is part of";
    }
    // Option changes the hint in this block alone, at the two levels where optionBox shows the
    // check box. Object without it falls through to "Object uses Object(s)".
    if (!settings.BottomUp) {
        if (level == Level::Entry && settings.Option)
            return "Entrys in order of execution, call TO other Entry(s)";
        if (level == Level::Object && settings.Option)
            return "Object uses Object(s), in order of use";
        if (level == Level::Code)
            return "Lines of Code in order of execution, call TO other Entry(s)";
        if (level == Level::Data)
            return "Dataflow TO other Variable(s) and Line of Code where flow is executed "
                   "(persistent storage has green icons)";
        return L + " uses " + L + "(s)";
    }
    if (level == Level::Code)
        return "Lines of Code in order of execution, called FROM other Entry(s)";
    if (level == Level::Data)
        return "Dataflow FROM other Variable(s) and Line of Code where flow is executed "
               "(persistent storage has green icons)";
    return L + " is used by " + L + "(s)";
}

OptionBox optionBox(const ViewSettings& settings, ChangeSource source) {
    OptionBox box;
    // Outside top-down dependencies the box stays hidden and checked stays empty, which leaves the
    // old check state alone.
    if (!settings.Dependencies || settings.BottomUp)
        return box;
    const bool fromList = source == ChangeSource::ViewByList;
    const bool fromMenu = source == ChangeSource::ViewByMenuItem;
    switch (settings.ViewBy) {
    // The box stays hidden at Code, yet a pick from the list still checks it.
    case Level::Code:
        if (fromList)
            box.checked = true;
        break;
    case Level::Entry:
        box.shown = true;
        box.label = "Show Entrys in Execution Order";
        if (fromList || fromMenu)
            box.checked = true;
        break;
    case Level::Object:
        box.shown = true;
        box.label = "Show Objects in Execution Order";
        // List and menu item differ here: the first clears the option, the second sets it. With
        // Other neither branch runs, so the present check state is kept.
        if (fromList)
            box.checked = false;
        else if (fromMenu)
            box.checked = true;
        break;
    default:
        break;
    }
    return box;
}

std::string windowNameFromRoot(const std::string& rootCaption, bool bottomUp) {
    std::string name;
    if (rootCaption.rfind("  ***", 0) == 0) {
        // Cut by characters, never inside a UTF-8 sequence.
        name = std::string(platform::cutToWidth(rootCaption.substr(5), 17)) + "...";
    } else {
        // "Foo bar" seen top-down gives "Foo TD View"; a caption without a blank is taken whole.
        name = rootCaption;
        // A caption that begins with a blank is kept whole.
        const std::size_t blank = name.find(' ');
        if (blank != std::string::npos && blank > 0)
            name.resize(blank);
    }
    return name + (bottomUp ? " BU View" : " TD View");
}

LimitCheck checkRootItemLimit(const std::string& text) {
    LimitCheck check;
    try {
        // A conversion to an integer takes leading blanks, but nothing else around the digits.
        check.limit = platform::parseDecimal(platform::trimLeft(text));
    } catch (const std::exception& e) {
        // The typed text goes back unchanged and limit stays empty, so a refused entry is not
        // lost.
        check.text = text;
        check.message = e.what();
        return check;
    }
    check.text = std::to_string(*check.limit);
    // A typed "0" is refused but still sets limit to 0, so acceptance must be read from the empty
    // message, not from limit.
    if (*check.limit < 1)
        check.message = "Limit must be greater than 0";
    return check;
}

} // namespace viewer

namespace viewer {

std::vector<std::string> noHitsCaptions(const ViewSettings& settings,
                                        std::int32_t filterConditions) {
    // A filter that is on but has no conditions cannot be what hid the items, so it falls through
    // to the message of the level.
    if (settings.FilterOn && filterConditions > 0)
        return {"  *** No Hits with current Filter Settings ***"};
    std::vector<std::string> captions{std::string("  *** No Hits on ") +
                                      levelText(settings.ViewBy) + " ***"};
    if (settings.ViewBy == Level::System || settings.ViewBy == Level::Computer ||
        settings.ViewBy == Level::Application) {
        captions.emplace_back();
        captions.emplace_back("  *** Choose Tools/Load on the Main Menu to assign System(s), "
                              "Computer(s) and Application(s) and reload the Database ***");
    }
    return captions;
}

} // namespace viewer
