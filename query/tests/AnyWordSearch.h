#pragma once
// A search as a user starts one over a loaded tree: a new query window from
// the engine, its first criterion "Any Word" equal to a word, and Search.

#include <query/TQZQuery.h>

#include <engine/TQZBaseFunctions.h>

#include <QPushButton>

#include <string>

namespace querytest {

// The window that searched, or nullptr when the engine made none.
inline TQZQuery* searchAnyWord(TQZBaseFunctions& Engine, const std::string& Word) {
    if (!Engine.NewWindow("Query", "", "Main", nullptr, "").empty())
        return nullptr;
    auto* window = qobject_cast<TQZQuery*>(Engine.currentWindow());
    if (window == nullptr)
        return nullptr;
    window->FindStack.attributeChanged(0, 15); // "Any Word"
    window->FindStack.operatorChanged(0, 0);
    window->FindStack.setValue(0, Word);
    window->cbSearch->click();
    return window;
}

} // namespace querytest
