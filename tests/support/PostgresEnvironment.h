#pragma once
// Stops the program's private PostgreSQL server after the last test, if one
// was started. Register it once per test program:
//     ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

#include "PostgresServer.h"

#include <gtest/gtest.h>

namespace testsupport {

class PostgresEnvironment : public ::testing::Environment {
public:
    void TearDown() override { PostgresServer::stopShared(); }
};

} // namespace testsupport
