#pragma once
// A private PostgreSQL server for one test or benchmark program: initdb and
// pg_ctl in a fresh temporary folder, listening on a Unix socket in that folder
// (trusted) and on 127.0.0.1 at a free port (password required). The server
// refuses to run as root, so under root it runs as the postgres system user with
// the folder handed to that user. Started on first use of shared(), stopped by
// stopShared() (the test environment's TearDown) or at exit; the folder goes with it.

#include <memory>
#include <string>

namespace testsupport {

class PostgresServer {
public:
    // The program's server, started when first asked for. Throws std::runtime_error
    // with the tools' output when it cannot be started.
    static PostgresServer& shared();
    // Stops the program's server if it was started.
    static void stopShared() noexcept;

    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    const std::string& socketFolder() const { return m_folder; }
    int port() const { return m_port; }
    static constexpr const char* user() { return "postgres"; }
    // Holds a quote, a backslash, a blank and a semicolon, so every quoting on
    // the way to the server is exercised.
    static constexpr const char* password() { return "p'w\\ d;x=1"; }

    // Creates an empty database named name + a number of its own; answers the name.
    std::string createDatabase(const std::string& name);
    // ADO connection strings of the data-access plug-in for a database.
    std::string loopbackConnectionString(const std::string& database) const;
    std::string socketConnectionString(const std::string& database) const;

    void stop() noexcept;

private:
    PostgresServer();
    void start();

    std::string m_folder; // owned by the server's user while it runs
    int m_port = 0;
    bool m_running = false;
    int m_databases = 0;
};

} // namespace testsupport
