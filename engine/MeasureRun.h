#pragma once
// What the engine needs of the measurement run, which it creates for the batch
// window kind "Measure" by the class name "TQZMeasure" with the engine as the
// one constructor argument:
//
//     r.add<engine::MeasureRun, TQZMeasure, TQZBaseFunctionsInterface*>("TQZMeasure");
//
// The engine owns the run for one StartCount; a failure is an exception.

#include <string>

namespace engine {

class MeasureRun {
public:
    virtual ~MeasureRun() = default;
    // Counts the source database into the measurement database.
    virtual void StartCount(const std::string& ProgramFolder, const std::string& DBName,
                            const std::string& Parameter) = 0;
};

} // namespace engine
