/*
 * Checks how a frame routes command ids between a registry, the active view and a precondition,
 * using plain command targets in place of a real view and document. Handlers write to a shared
 * log, so the tests compare which handler ran and in what order. Commands are either sent straight
 * to the frame or queued in the script, the latter where one must arrive while another waits. The
 * waiting flag links the nested loop of a waiting command with the view's cancel handler, which
 * ends it.
 */
#include "ScriptFixture.h"

#include "commands/CommandRegistry.h"
#include "msg/CmdUI.h"
#include "msg/FrameWnd.h"
#include "resources/CommandIds.h"
#include "resources/ShellTables.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The frame with registered commands in front of a view that has commands of
// its own: zoom, and cancelling a point request.
class RegistryTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ThreadMessagePump().SetMainWnd(&frame);
        frame.SetActiveView(&view, &doc);
        frame.SetCommands(&commands);
        // When a listed command arrives while another one waits, the frame first sends this cancel
        // id, which the view handles below by clearing the flag.
        frame.SetReplacementList(ReplacingCommands(), ID_PROMPT_CANCEL);
        view.MapCommand(ID_ZOOM_ALL, [this] { log.push_back("view zooms"); });
        // The view answers this id too, so a log entry from here would show that the registry had
        // been passed over.
        view.MapCommand(ID_DRAW_LINE, [this] { log.push_back("view line"); });
        view.MapCommand(ID_PROMPT_CANCEL, [this] {
            log.push_back("cancel");
            waiting = false;
        });
        // Cancel is enabled only during a wait; a disabled command is dropped by the frame before
        // its handler.
        view.MapUpdate(ID_PROMPT_CANCEL, [this](CCmdUI& ui) { ui.Enable(waiting); });
    }
    // A command that waits for its point in a nested loop until cancelled.
    void WaitForPoint(const std::string& name) {
        log.push_back(name + " waits");
        waiting = true;
        while (waiting && ThreadMessagePump().PumpMessage()) {
        }
        log.push_back(name + " ends");
    }
    // Asks through the frame, so the precondition, the registry and the view all have their say,
    // as they do for a real menu item.
    bool EnabledOnTheMenu(UINT id) {
        CCmdUI ui(id);
        frame.UpdateCmdUI(ui);
        return ui.IsEnabled();
    }

    CFrameWnd frame;
    CCmdTarget view;
    CCmdTarget doc;
    CCommandRegistry commands;
    std::vector<std::string> log;
    bool waiting = false;
};

TEST_F(RegistryTest, ARegisteredCommandIsAskedBeforeTheView) {
    commands.Register(ID_DRAW_LINE, [this] { log.push_back("line command"); });
    frame.SendMessage(WM_COMMAND, ID_DRAW_LINE, 0);
    frame.SendMessage(WM_COMMAND, ID_ZOOM_ALL, 0);
    std::vector<std::string> expected = {"line command", "view zooms"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(commands.IsRegistered(ID_DRAW_LINE));
    EXPECT_FALSE(commands.IsRegistered(ID_ZOOM_ALL));
}

TEST_F(RegistryTest, TheUpdateHandlerDecidesTheMenuStateAndDropsADisabledCommand) {
    bool hasEntities = false;
    commands.Register(
        ID_MODIFY_ERASE, [this] { log.push_back("erase"); },
        [&](CCmdUI& ui) { ui.Enable(hasEntities); });
    // Registered without an update handler, so having a command handler is enough to enable it.
    commands.Register(ID_DRAW_SOLID, [this] { log.push_back("solid"); });
    EXPECT_FALSE(EnabledOnTheMenu(ID_MODIFY_ERASE));
    EXPECT_TRUE(EnabledOnTheMenu(ID_DRAW_SOLID));
    frame.SendMessage(WM_COMMAND, ID_MODIFY_ERASE, 0);
    hasEntities = true;
    EXPECT_TRUE(EnabledOnTheMenu(ID_MODIFY_ERASE));
    frame.SendMessage(WM_COMMAND, ID_MODIFY_ERASE, 0);
    // Two erases were sent but one is logged: the first came while the update handler still
    // disabled the command.
    std::vector<std::string> expected = {"erase"};
    EXPECT_EQ(log, expected);
}

TEST_F(RegistryTest, WithoutAViewTheCommandsAreNotAsked) {
    commands.Register(ID_DRAW_LINE, [this] { log.push_back("line command"); });
    // With no active view the registry is skipped along with the view's own handler for this id,
    // so neither of them logs.
    frame.SetActiveView(nullptr, nullptr);
    EXPECT_FALSE(EnabledOnTheMenu(ID_DRAW_LINE));
    frame.SendMessage(WM_COMMAND, ID_DRAW_LINE, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(RegistryTest, AListedCommandReplacesTheRegisteredOneThatWaits) {
    commands.Register(ID_DRAW_CIRCLE_RADIUS, [this] { WaitForPoint("circle"); });
    commands.Register(ID_DRAW_LINE, [this] { WaitForPoint("line"); });
    script.Command(&frame, ID_DRAW_CIRCLE_RADIUS);
    script.Command(&frame, ID_ZOOM_ALL); // runs inside the wait
    script.Command(&frame, ID_DRAW_LINE);
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    // The zoom is not on the replacement list and runs within the circle's wait. The line is, so
    // the circle is cancelled and has returned before the line starts; "circle ends" therefore
    // comes before "line waits" instead of after "line ends".
    std::vector<std::string> expected = {"circle waits", "view zooms", "cancel",   "circle ends",
                                         "line waits",   "cancel",     "line ends"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(frame.runningCommandId, 0u);
}

// The frame's precondition (the catalogue's needs, in the program) comes
// before every handler of the route.
TEST_F(RegistryTest, APreconditionDisablesACommandWhateverItsHandlersSay) {
    bool entities = false;
    // The flag is captured by reference, so setting it later changes the answer without another
    // call to SetPrecondition.
    frame.SetPrecondition([&](UINT id) { return id == ID_DRAW_SOLID || entities; });
    commands.Register(ID_MODIFY_ERASE, [this] { log.push_back("erase"); });
    // This update handler enables the command unconditionally, which shows that a handler cannot
    // overrule a precondition that says no.
    commands.Register(
        ID_MODIFY_MOVE, [this] { log.push_back("move"); }, [](CCmdUI& ui) { ui.Enable(true); });
    commands.Register(ID_DRAW_SOLID, [this] { log.push_back("solid"); });
    EXPECT_FALSE(EnabledOnTheMenu(ID_MODIFY_ERASE));
    EXPECT_FALSE(EnabledOnTheMenu(ID_MODIFY_MOVE));
    EXPECT_FALSE(EnabledOnTheMenu(ID_ZOOM_ALL)); // the view's own
    EXPECT_TRUE(EnabledOnTheMenu(ID_DRAW_SOLID));
    frame.SendMessage(WM_COMMAND, ID_MODIFY_ERASE, 0);
    frame.SendMessage(WM_COMMAND, ID_ZOOM_ALL, 0);
    entities = true;
    EXPECT_TRUE(EnabledOnTheMenu(ID_MODIFY_ERASE));
    EXPECT_TRUE(EnabledOnTheMenu(ID_MODIFY_MOVE));
    EXPECT_TRUE(EnabledOnTheMenu(ID_ZOOM_ALL));
    frame.SendMessage(WM_COMMAND, ID_MODIFY_ERASE, 0);
    // The erase and the zoom sent while the flag was false were both dropped, so only the last
    // erase is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"erase"}));
}

TEST_F(RegistryTest, AnIdIsRegisteredOnce) {
    commands.Register(ID_DRAW_LINE, [] {});
    commands.Register(ID_DRAW_SOLID, [] {});
    // A second registration of an id throws instead of replacing the first handler, and the list
    // of ids stays as it was.
    EXPECT_THROW(commands.Register(ID_DRAW_LINE, [] {}), std::logic_error);
    EXPECT_EQ(commands.Ids(), (std::vector<UINT>{ID_DRAW_LINE, ID_DRAW_SOLID}));
}

} // namespace
