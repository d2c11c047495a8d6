#pragma once
// The base class that the throw-away test packages register their classes for.

#include <string>

struct TestShape {
    virtual ~TestShape() = default;
    virtual std::string describe() const = 0;
};
