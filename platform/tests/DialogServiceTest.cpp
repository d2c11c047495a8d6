// The scripted service that tests answer, and the Qt service when nobody can
// see a box.

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/QtDialogService.h>
#include <platform/ScriptedDialogService.h>

#include <gtest/gtest.h>

namespace {

using platform::DialogButton;

TEST(DialogServiceTest, ScriptAnswersInOrderThenTheDefault) {
    platform::ScriptedDialogService script;
    // Until this guard goes out of scope, platform::dialogs() answers with the script above.
    platform::ScopedDialogService use(script);
    // One answer is scripted for four boxes, so the later three fall back to their defaults.
    script.script({DialogButton::No});

    EXPECT_FALSE(platform::dialogs().askYesNo("Unsaved changes will be lost. Close anyway?"));
    EXPECT_TRUE(platform::dialogs().askYesNo("Continue?"));
    // The second argument is the default answer. Left out, as in the call before, it is Yes; false
    // makes it No.
    EXPECT_FALSE(platform::dialogs().askYesNo("Really?", false));
    platform::dialogs().showMessage("Done", platform::DialogKind::Warning);

    EXPECT_EQ(script.texts(),
              (std::vector<std::string>{"Unsaved changes will be lost. Close anyway?", "Continue?",
                                        "Really?", "Done"}));
    auto shown = script.transcript();
    ASSERT_EQ(shown.size(), 4u);
    // Entry 0 took the scripted No, entries 1 and 2 their defaults, and entry 3 is the message,
    // which offers OK alone.
    EXPECT_EQ(shown[0].answer, DialogButton::No);
    EXPECT_EQ(shown[1].answer, DialogButton::Yes);
    EXPECT_EQ(shown[2].answer, DialogButton::No);
    EXPECT_EQ(shown[3].request.kind, platform::DialogKind::Warning);
    EXPECT_EQ(shown[3].request.buttons, std::vector<DialogButton>{DialogButton::Ok});
}

TEST(DialogServiceTest, ScriptedAnswerThatTheBoxDoesNotOfferIsAFault) {
    platform::ScriptedDialogService script;
    platform::ScopedDialogService use(script);
    script.script({DialogButton::Yes});
    // A message box offers just OK, so the scripted Yes cannot be given. Throwing makes a script
    // that is out of step with the code under test show up at once.
    EXPECT_THROW(platform::dialogs().showMessage("Only OK here"), platform::Exception);
}

TEST(DialogServiceTest, ScopedServiceRestoresThePreviousOne) {
    platform::ScriptedDialogService outer;
    platform::ScopedDialogService useOuter(outer);
    {
        // The service is declared before its guard, so the guard is destroyed first and never
        // leaves a dead service installed.
        platform::ScriptedDialogService inner;
        platform::ScopedDialogService useInner(inner);
        platform::dialogs().showMessage("inner");
        EXPECT_EQ(inner.texts().size(), 1u);
    }
    platform::dialogs().showMessage("outer");
    // One text here proves two things: the message "inner" did not reach this service, and it was
    // back in use after the block.
    EXPECT_EQ(outer.texts(), std::vector<std::string>{"outer"});
}

TEST(DialogServiceTest, WithoutADisplayTheQtServiceWritesToStderrAndTakesTheDefault) {
    // With a display the call below could open a real box and wait for a click, so the test stops
    // here in that case.
    ASSERT_TRUE(platform::runsWithoutDisplay());
    platform::QtDialogService service;
    // Capturing has to start before the question is asked; reading the captured text also ends the
    // capture.
    testing::internal::CaptureStderr();
    bool answer = service.askYesNo("Rebuild all dependencies?", false);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answer);
    EXPECT_EQ(printed, "Confirm: Rebuild all dependencies?\n");
}

} // namespace
