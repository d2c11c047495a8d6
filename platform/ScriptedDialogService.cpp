/*
 * Answers dialog requests from a queue and records each accepted answer with its request. Tests
 * fill the queue first, let the code under test ask, then read the record; one mutex guards both,
 * so asking and reading may happen on different threads.
 */
#include "ScriptedDialogService.h"

#include "Exception.h"

#include <algorithm>

namespace platform {

DialogButton ScriptedDialogService::ask(const DialogRequest& request) {
    std::lock_guard lock(m_mutex);
    DialogButton answer = request.defaultButton;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        // The answer is used up even when the check below throws, and that box then stays out of
        // the transcript.
        m_answers.pop_front();
        // A script that answers with a button the box does not offer is a
        // fault of the test, not an answer.
        if (std::find(request.buttons.begin(), request.buttons.end(), answer) ==
            request.buttons.end())
            throw Exception("Scripted answer not offered by the box \"" + request.text + "\"");
    }
    m_shown.push_back({request, answer});
    return answer;
}

void ScriptedDialogService::script(std::initializer_list<DialogButton> answers) {
    std::lock_guard lock(m_mutex);
    // Appends, so answers from an earlier call that are still unused come first.
    m_answers.insert(m_answers.end(), answers);
}

std::vector<ScriptedDialogService::Shown> ScriptedDialogService::transcript() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, which later boxes do not change.
    return m_shown;
}

std::vector<std::string> ScriptedDialogService::texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> result;
    for (const Shown& shown : m_shown)
        result.push_back(shown.request.text);
    return result;
}

void ScriptedDialogService::clear() {
    std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_shown.clear();
}

} // namespace platform
