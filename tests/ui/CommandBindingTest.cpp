#include "UiFixture.h"

#include "drawing/model/LineEntity.h"
#include "msg/CmdUI.h"
#include "resources/CommandCatalogue.h"

#include <map>
#include <string>
#include <vector>

namespace {

using CommandBindingTest = AppFixture;

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out.empty() ? "nowhere" : out;
}

// The routines the running program binds: the drawing commands in the
// registry, the view's own on its window, file, help and window commands on
// the frame.
TEST_F(CommandBindingTest, EveryCommandHasOneRoutineAndEveryRoutineACatalogueRow) {
    Start();
    frame->NewDocument();
    struct Target {
        const char* name;
        const CCmdTarget* target;
    };
    const Target targets[] = {{"registry", &app->commands},
                              {"view", frame->Pane()},
                              {"frame", frame},
                              {"app", app.get()}};
    std::map<unsigned, std::vector<std::string>> bound;
    for (const Target& t : targets)
        for (UINT id : t.target->MappedCommands())
            bound[id].push_back(t.name);
    for (const auto& [id, where] : bound)
        EXPECT_NE(FindCommand(id), nullptr) << id << " is bound in " << Join(where);
    // Exit keeps a routine on the frame for the document list, where the
    // view is not asked.
    const std::vector<std::string> viewThenList = {"view", "frame"};
    for (const CCommandInfo& c : Commands()) {
        const std::vector<std::string>& where = bound[c.id];
        const bool one = where.size() == 1 || where == viewThenList;
        EXPECT_TRUE(one) << c.id << " (" << c.name << ") is bound in " << Join(where);
    }
}

// What a command needs, it needs on the menus, the tool bar and the palette
// alike: they all ask the frame.
TEST_F(CommandBindingTest, ACommandIsDisabledWhereItsNeedsAreNotMet) {
    Start();
    auto enabled = [this](unsigned id) {
        CCmdUI ui(id);
        frame->UpdateCmdUI(ui);
        return ui.IsEnabled();
    };
    auto expectDisabledUnless = [&](const char* state, auto met) {
        for (const CCommandInfo& c : Commands()) {
            if (!met(c.needs)) {
                EXPECT_FALSE(enabled(c.id)) << c.name << " with " << state;
            }
        }
    };
    ASSERT_TRUE(frame->IsDocumentListShown());
    expectDisabledUnless("the document list",
                         [](CommandNeeds n) { return n == CommandNeeds::nothing; });
    EXPECT_TRUE(enabled(ID_FILE_NEW));

    frame->NewDocument();
    expectDisabledUnless("an empty drawing", [](CommandNeeds n) {
        return n == CommandNeeds::nothing || n == CommandNeeds::drawing;
    });
    EXPECT_TRUE(enabled(ID_DRAW_LINE));
    EXPECT_TRUE(enabled(ID_LAYERS));
    EXPECT_FALSE(enabled(ID_MODIFY_MOVE));

    app->doc.AppendEntity(new CLineEntity(app->doc.m_settings, CPoint2D(0, 0), CPoint2D(1, 1)));
    expectDisabledUnless("an entity", [](CommandNeeds n) { return n != CommandNeeds::selection; });
    EXPECT_TRUE(enabled(ID_MODIFY_MOVE));
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
}

} // namespace
