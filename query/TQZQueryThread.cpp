/*
 * Runs a query and an optional count on a worker thread and publishes the outcome through one
 * flag. Execute opens its own connection, offers it for interruption, runs SQL and then CountSQL,
 * and withdraws the interrupt pointer before it gives the connection away and sets Done. A failure
 * becomes text in Error, so Done is set on that path too. stop interrupts until Done is set and
 * then joins; without a prior start its loop would never end.
 */
#include "TQZQueryThread.h"

#include <core/TQZBaseFunctionsInterface.h>

#include <platform/Exception.h>

#include <chrono>

TQZQueryThread::~TQZQueryThread() {
    if (m_thread.joinable())
        stop();
}

void TQZQueryThread::start() {
    m_thread = std::thread([this] { Execute(); });
}

void TQZQueryThread::Execute() {
    std::unique_ptr<TQZDataAccessInterface> own;
    try {
        // The engine serialises this call with its own use of its stores.
        own.reset(BaseFunctions->ConnectDB(SourceDBName, true));
        {
            std::lock_guard lock(m_interruptMutex);
            m_interrupt = dynamic_cast<core::StatementInterrupt*>(own.get());
        }
        if (!m_stopped.load() && SQL.count() > 0)
            ResultDataSet = own->GetQuery(nullptr, SQL, CountHits);
        if (!m_stopped.load() && CountSQL.count() > 0)
            HitCount = ResultDataSet && ResultDataSet->recordCount() >= 0
                           ? ResultDataSet->recordCount()
                           : count(*own);
    } catch (...) {
        Error = platform::currentExceptionText();
    }
    {
        // Never interrupted once it may be gone.
        std::lock_guard lock(m_interruptMutex);
        m_interrupt = nullptr;
    }
    DataAccess = std::move(own);
    {
        // Setting the flag under the mutex keeps waitDone from testing it, missing the
        // notification and sleeping on until Wait has passed.
        std::lock_guard lock(m_doneMutex);
        Done.store(true, std::memory_order_release);
    }
    m_doneSet.notify_all();
}

bool TQZQueryThread::waitDone(std::chrono::milliseconds Wait) {
    std::unique_lock lock(m_doneMutex);
    return m_doneSet.wait_for(lock, Wait, [this] { return done(); });
}

std::int32_t TQZQueryThread::count(TQZDataAccessInterface& Own) {
    try {
        std::unique_ptr<core::DataSet> counted = Own.GetQuery(nullptr, CountSQL, false);
        if (!counted || counted->eof())
            throw platform::Exception("The count answered no row");
        return counted->value(0).toInt32();
    } catch (...) {
        // A stopped worker must not begin the slower reading, so the first failure is passed on.
        if (ReadToCount.count() == 0 || m_stopped.load())
            throw;
    }
    // A statement that no COUNT(*) can enclose (a PRAGMA, an EXPLAIN).
    std::unique_ptr<core::DataSet> rows = Own.GetQuery(nullptr, ReadToCount, false);
    std::int32_t n = 0;
    for (; rows && !rows->eof() && !m_stopped.load(); rows->next())
        ++n;
    return n;
}

void TQZQueryThread::stop() {
    m_stopped.store(true);
    // Repeated because an interrupt can fall between two statements and stop neither.
    while (!done()) {
        {
            std::lock_guard lock(m_interruptMutex);
            if (m_interrupt != nullptr)
                m_interrupt->interruptStatement();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    join();
}

void TQZQueryThread::join() {
    if (m_thread.joinable())
        m_thread.join();
}
