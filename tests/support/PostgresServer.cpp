/*
 * Builds a throwaway PostgreSQL cluster in a temporary folder, starts it, creates databases on it
 * and removes it all again. start() runs initdb, appends settings to the configuration and calls
 * pg_ctl, trying further ports until one works. The folder it makes holds the data, the Unix
 * socket and both logs. createDatabase() and the connection strings are built from that folder and
 * port, so they need a server that has started and not been stopped. A mutex guards the creation
 * and removal of the shared instance.
 */
#include "PostgresServer.h"

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

const std::string kBinaries = "/usr/lib/postgresql/15/bin/";
const char* const kServerUser = "postgres";

// The slot is a function-local static, so a server still in it at program exit is stopped by the
// destructor of its unique_ptr.
std::unique_ptr<PostgresServer>& sharedSlot() {
    static std::unique_ptr<PostgresServer> server;
    return server;
}

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program from an argument vector (as the server's user when we are
// root), its output appended to log; answers its exit status.
int run(std::vector<std::string> arguments, const std::string& log) {
    // Under root the vector becomes runuser -u postgres -- /usr/lib/postgresql/15/bin/initdb -D
    // ...; the "--" ends runuser's own options, so -D reaches the tool.
    if (runningAsRoot())
        arguments.insert(arguments.begin(), {"runuser", "-u", kServerUser, "--"});
    // These pointers refer into the strings of arguments, which must not change until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Order counts: descriptor 1 is opened on the log first, then 2 is duplicated from it, so
    // errors land in the same file. O_APPEND keeps what earlier runs wrote there.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno.
    if (rc != 0)
        throw std::runtime_error("Cannot start " + arguments.front() + ": " + std::strerror(rc));
    int status = 0;
    // A signal may interrupt the wait with EINTR; waiting again still collects the child and its
    // status.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("Cannot wait for " + arguments.front());
    }
    // A child killed by a signal has no exit status; -1 makes the callers' comparison with 0 fail.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed before the server binds, so another process can take the port in between; start() answers
// that by trying again with a new one.
int freePort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        throw std::runtime_error("Cannot open a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(socket);
        throw std::runtime_error("Cannot find a free port");
    }
    ::close(socket);
    return ntohs(address.sin_port);
}

// Does nothing unless run as root. mkdtemp makes a folder only its owner may enter, so without the
// change of owner the server's user could not work in it.
void handOver(const std::string& path) {
    if (!runningAsRoot())
        return;
    const passwd* account = ::getpwnam(kServerUser);
    if (account == nullptr)
        throw std::runtime_error(std::string("There is no user ") + kServerUser);
    if (::chown(path.c_str(), account->pw_uid, account->pw_gid) != 0)
        throw std::runtime_error("Cannot hand " + path + " to " + kServerUser);
}

// An ADO value in double quotes, any double quote doubled.
std::string adoQuoted(const std::string& value) {
    // For example, a"b becomes "a""b".
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

PostgresServer& PostgresServer::shared() {
    std::lock_guard lock(sharedMutex());
    std::unique_ptr<PostgresServer>& server = sharedSlot();
    // If the constructor throws, the slot stays empty and the next call tries to start a server
    // again.
    if (!server)
        server.reset(new PostgresServer());
    return *server;
}

void PostgresServer::stopShared() noexcept {
    std::lock_guard lock(sharedMutex());
    sharedSlot().reset();
}

PostgresServer::PostgresServer() {
    start();
}

PostgresServer::~PostgresServer() {
    stop();
}

void PostgresServer::start() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real
    // folder name afterwards. An empty TMPDIR counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vn-pg-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed for " + pattern);
    m_folder = pattern;
    handOver(m_folder);
    const std::string log = m_folder + "/setup.log";
    const std::string passwordFile = m_folder + "/password";
    {
        // The inner block closes the stream, so the password is on file before initdb reads it.
        std::ofstream out(passwordFile);
        out << password() << "\n";
    }
    handOver(passwordFile);
    const std::string data = m_folder + "/data";
    // TCP connections must give the password, while socket connections are let in without one; the
    // two connection strings below depend on this split.
    if (run({kBinaries + "initdb", "-D", data, "-U", user(), "--pwfile=" + passwordFile,
             "--auth-host=scram-sha-256", "--auth-local=trust", "--no-sync", "--no-instructions",
             "-E", "UTF8", "--locale=C"},
            log) != 0) {
        // The log is read before stop() deletes it. stop() is called here because a constructor
        // that throws gets no destructor call.
        const std::string output = readFile(log);
        stop();
        throw std::runtime_error("initdb failed: " + output);
    }
    std::filesystem::remove(passwordFile);
    // Each attempt appends another block of settings, and PostgreSQL takes the last value of a
    // repeated name. After tries with 40001 and 40002 the file holds both port lines, and 40002
    // counts.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePort();
        {
            // Settings go into the configuration file, so pg_ctl needs no options text.
            std::ofstream conf(data + "/postgresql.conf", std::ios::app);
            conf << "\nlisten_addresses = '127.0.0.1'\nport = " << m_port
                 << "\nunix_socket_directories = '" << m_folder << "'\n"
                 << "fsync = off\nfull_page_writes = off\nsynchronous_commit = off\n"
                 << "max_connections = 40\n";
        }
        // With -w, pg_ctl returns 0 only once the server is up, waiting at most 60 seconds, so
        // createDatabase() can connect straight away.
        if (run({kBinaries + "pg_ctl", "-D", data, "-l", m_folder + "/server.log", "-w", "-t", "60",
                 "start"},
                log) == 0) {
            m_running = true;
            return;
        }
    }
    const std::string output = readFile(log) + readFile(m_folder + "/server.log");
    stop();
    throw std::runtime_error("pg_ctl start failed: " + output);
}

void PostgresServer::stop() noexcept {
    // An empty name means there is nothing to stop, so the destructor may follow an explicit
    // stop().
    if (m_folder.empty())
        return;
    // run() can throw, and an exception leaving this noexcept function would end the program.
    try {
        if (m_running)
            run({kBinaries + "pg_ctl", "-D", m_folder + "/data", "-m", "fast", "-w", "stop"},
                m_folder + "/setup.log");
    } catch (...) {
        // The folder goes anyway; a server left behind dies with its files.
    }
    m_running = false;
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
    m_folder.clear();
}

std::string PostgresServer::createDatabase(const std::string& name) {
    // One counter serves all names: "load" then "plan" give load_1 and plan_2, so repeating a name
    // causes no clash.
    const std::string database = name + "_" + std::to_string(++m_databases);
    const std::string info = "host='" + m_folder + "' port='" + std::to_string(m_port) +
                             "' user='postgres' "
                             "dbname='postgres'";
    // Declared before the quoted name and the result, the connection is destroyed after both.
    // PQconnectdb hands back an object for a failed connection too, from which the message is
    // read.
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(info.c_str()), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("Cannot reach the test server: ") +
                                 PQerrorMessage(connection.get()));
    // CREATE DATABASE takes no parameters, so the name is quoted into the text; quoting also keeps
    // its capital letters.
    std::unique_ptr<char, decltype(&PQfreemem)> quoted(
        PQescapeIdentifier(connection.get(), database.c_str(), database.size()), &PQfreemem);
    const std::string sql = std::string("CREATE DATABASE ") + quoted.get();
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection.get(), sql.c_str()),
                                                         &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error("CREATE DATABASE failed: " +
                                 std::string(PQresultErrorMessage(result.get())));
    return database;
}

// The password holds a semicolon, which would end the value early without the quotes.
std::string PostgresServer::loopbackConnectionString(const std::string& database) const {
    return "Provider=PostgreSQL;Host=127.0.0.1;Port=" + std::to_string(m_port) +
           ";Database=" + adoQuoted(database) + ";User ID=" + user() +
           ";Password=" + adoQuoted(password());
}

// The folder stands in for the host. The port is still needed, because PostgreSQL puts it in the
// socket's file name.
std::string PostgresServer::socketConnectionString(const std::string& database) const {
    return "Provider=PostgreSQL;Host=" + m_folder + ";Port=" + std::to_string(m_port) +
           ";Database=" + adoQuoted(database) + ";User ID=" + user();
}

} // namespace testsupport
