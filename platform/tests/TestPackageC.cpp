// Throw-away package whose class name package A registers already.

#include "TestShape.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("TestDescriptionC");

namespace {

class OtherCircle : public TestShape {
public:
    explicit OtherCircle(int) {}
    std::string describe() const override { return "other circle"; }
};

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TestShape, OtherCircle, int>("TTestCircle");
});

} // namespace
