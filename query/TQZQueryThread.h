#pragma once
// The worker of a statements search and of an SQL report's count: on a
// thread of its own it asks the engine for a fresh data-access object with
// its own connection and runs the statement there, so the window's
// connection stays free for its look-ups. The window writes the inputs
// before start() and reads the result only once done() is true; Done is the
// one flag both threads test, and waitDone() sleeps until it is set. Stop
// reaches the running statement through the plug-in's StatementInterrupt.

#include <core/DataSet.h>
#include <core/StatementInterrupt.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TQZBaseFunctionsInterface;

class TQZQueryThread {
public:
    // Inputs: written before start(), read by the worker only.
    TQZBaseFunctionsInterface* BaseFunctions = nullptr; // borrowed
    std::string SourceDBName;
    platform::StringList SQL; // may be empty: then only the count runs
    bool CountHits = false;
    // A COUNT(*) of the selection of SQL, run after it when its result cannot
    // tell its number of rows (a result of more than one batch). When it
    // fails and ReadToCount holds a statement, the rows of that statement
    // are read through and counted instead, a batch at a time.
    platform::StringList CountSQL;
    platform::StringList ReadToCount;

    // Results: written by the worker before Done, read after it.
    std::unique_ptr<core::DataSet> ResultDataSet;
    // The search's own object; the hit data set is freed before it.
    std::unique_ptr<TQZDataAccessInterface> DataAccess;
    std::string Error; // the worker's failure; empty when it ran
    std::int32_t HitCount = -1; // the number counted; -1 when nothing was counted

    TQZQueryThread() = default;
    TQZQueryThread(const TQZQueryThread&) = delete;
    TQZQueryThread& operator=(const TQZQueryThread&) = delete;
    // Stops a worker that still runs.
    ~TQZQueryThread();

    void start();
    bool done() const { return Done.load(std::memory_order_acquire); }
    // Waits until done() or until Wait has passed; answers done().
    bool waitDone(std::chrono::milliseconds Wait);
    // Cancels the statement (asking again until the worker has ended) and
    // joins the thread; the results are then the worker's, or nothing.
    void stop();
    // Joins a worker that is done.
    void join();

private:
    void Execute();
    std::int32_t count(TQZDataAccessInterface& Own);

    std::atomic<bool> Done{false};
    std::mutex m_doneMutex; // guards nothing but the wake-up of waitDone
    std::condition_variable m_doneSet;
    std::atomic<bool> m_stopped{false};
    std::mutex m_interruptMutex;
    core::StatementInterrupt* m_interrupt = nullptr; // guarded by m_interruptMutex
    std::thread m_thread;
};
