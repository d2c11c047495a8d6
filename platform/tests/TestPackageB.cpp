// Throw-away package without a description.

#include "TestShape.h"

#include <platform/ClassRegistry.h>

namespace {

// Gives the package one class with no constructor arguments, which the static registrar below
// registers under TTestSquare on loading.
class TestSquare : public TestShape {
public:
    std::string describe() const override { return "square"; }
};

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TestShape, TestSquare>("TTestSquare");
});

} // namespace
