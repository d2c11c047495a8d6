#pragma once
// What a data-access plug-in offers beyond the fixed slots of
// TQZDataAccessInterface (whose order separately built packages rely on):
// stopping the statement that another thread is running on the same object.
// A caller finds it with dynamic_cast on the data-access object.

namespace core {

class StatementInterrupt {
public:
    virtual ~StatementInterrupt() = default;
    // Asks the running statement, if any, to end with a failure. Safe from any
    // thread while the object is connected; a statement that has not started
    // yet may miss it, so a caller that must stop one asks until it has ended.
    virtual void interruptStatement() noexcept = 0;
};

} // namespace core
