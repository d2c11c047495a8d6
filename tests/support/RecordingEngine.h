#pragma once
// The real engine, except that NewWindow writes down what it was asked and
// answers what the test set for the kind, and LogUse keeps its lines in memory.
// Tests of any window that opens further windows or logs its uses start it.

#include <engine/TQZBaseFunctions.h>

#include <core/TQZItems.h>

#include <map>
#include <string>
#include <vector>

class RecordingEngine : public TQZBaseFunctions {
public:
    using TQZBaseFunctions::TQZBaseFunctions;

    std::string NewWindow(const std::string& Kind, const std::string& FileName,
                          const std::string& SourceDBName, QObject* Sender,
                          const std::string& Mode) override {
        std::string items = "none";
        if (auto* list = dynamic_cast<TQZItems*>(Sender)) {
            items.clear();
            for (const TQZItem& item : list->Items)
                items += (items.empty() ? "" : ",") + item.GetItemID();
        }
        requests.push_back(Kind + "|" + FileName + "|" + SourceDBName + "|" + items + "|" + Mode);
        auto answer = answers.find(Kind);
        return answer == answers.end() ? std::string() : answer->second;
    }
    void LogUse(const std::string& /*Time*/, const std::string& Source,
                const std::string& Detail) override {
        uses.push_back(Source + "|" + Detail);
    }

    std::vector<std::string> requests;
    std::map<std::string, std::string> answers; // by kind; empty: success
    std::vector<std::string> uses;
};
