#pragma once
// A dialog service that nobody sees: it answers from a script of buttons given
// in advance (the default button once the script is used up) and keeps a
// transcript of every box, so tests can say what the user was shown.

#include "DialogService.h"

#include <deque>
#include <mutex>

namespace platform {

class ScriptedDialogService : public DialogService {
public:
    struct Shown {
        DialogRequest request;
        DialogButton answer;
    };

    DialogButton ask(const DialogRequest& request) override;

    // Answers for the next boxes, in order.
    void script(std::initializer_list<DialogButton> answers);
    std::vector<Shown> transcript() const;
    // The texts of every box shown, in order.
    std::vector<std::string> texts() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::deque<DialogButton> m_answers; // guarded by m_mutex
    std::vector<Shown> m_shown;         // guarded by m_mutex
};

} // namespace platform
