// Throw-away package: a description and one class with a constructor argument.

#include "TestShape.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("TestDescriptionA");

namespace {

class TestCircle : public TestShape {
public:
    explicit TestCircle(int radius) : m_radius(radius) {}
    std::string describe() const override { return "circle " + std::to_string(m_radius); }

private:
    int m_radius;
};

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TestShape, TestCircle, int>("TTestCircle");
});

} // namespace
