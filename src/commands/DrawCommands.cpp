#include "commands/DrawCommands.h"

#include "commands/CommandRegistry.h"
#include "display/KorvexCADView.h"
#include "msg/CmdUI.h"
#include "resources/CommandIds.h"

#include <functional>

void RegisterDrawCommands(CCommandRegistry& registry, CKorvexCADView& view) {
    CKorvexCADView* v = &view;
    auto enabled = [v](CCmdUI& ui) { ui.Enable(v->GetDocument() != nullptr); };
    const std::pair<UINT, std::function<void(CKorvexCADView&)>> commands[] = {
        {ID_DRAW_LINE, RunLineCommand},
        {ID_DRAW_SOLID, RunSolidCommand},
        {ID_DRAW_FREE_LINE, RunFreeLineCommand},
        {ID_DRAW_ARC_CENTER, [](CKorvexCADView& w) { RunArcCommand(w, 0); }},
        {ID_DRAW_ARC_3POINTS, [](CKorvexCADView& w) { RunArcCommand(w, 1); }},
        {ID_DRAW_CIRCLE_RADIUS, [](CKorvexCADView& w) { RunCircleCommand(w, 0); }},
        {ID_DRAW_CIRCLE_DIAMETER, [](CKorvexCADView& w) { RunCircleCommand(w, 1); }},
        {ID_DRAW_CIRCLE_3POINTS, [](CKorvexCADView& w) { RunCircleCommand(w, 2); }},
        {ID_DRAW_ELLIPSE_CENTER, [](CKorvexCADView& w) { RunEllipseCommand(w, 0); }},
        {ID_DRAW_ELLIPSE_AXIS, [](CKorvexCADView& w) { RunEllipseCommand(w, 1); }},
        {ID_DRAW_POLYLINE, RunPolylineCommand},
    };
    // Not a structured binding: clang before 16 cannot capture one.
    for (const auto& command : commands) {
        const auto run = command.second;
        registry.Register(
            command.first, [v, run] { run(*v); }, enabled);
    }
}
