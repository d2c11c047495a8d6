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
        if (!m_stopped.load())
            ResultDataSet = own->GetQuery(nullptr, SQL, CountHits);
    } catch (...) {
        Error = platform::currentExceptionText();
    }
    {
        // Never interrupted once it may be gone.
        std::lock_guard lock(m_interruptMutex);
        m_interrupt = nullptr;
    }
    DataAccess = std::move(own);
    Done.store(true, std::memory_order_release);
}

void TQZQueryThread::stop() {
    m_stopped.store(true);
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
