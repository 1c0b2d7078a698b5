#include "shell/DialogCommands.h"

#include "display/InputState.h"
#include "msg/MessagePump.h"
#include "resources/CommandIds.h"
#include "shell/DimensionStyleDialog.h"
#include "shell/DrawingPane.h"
#include "shell/KorvexCADApp.h"
#include "shell/LayerDialog.h"
#include "shell/MainFrame.h"
#include "shell/PropertyDialogs.h"
#include "shell/SnapModesDialog.h"
#include "shell/TextStyleDialog.h"

namespace {

// Does nothing while there is no frame or the frame has no pane.
void ReportDone(CKorvexCADApp& app, UINT id) {
    if (CMainFrame* frame = app.Frame(); frame && frame->Pane())
        frame->Pane()->ReportButtonState(BUTTON_STATE_TOOLBAR, id, 0, 0);
}

} // namespace

void RegisterDialogCommands(CKorvexCADApp& app) {
    app.commands.Register(ID_LAYERS, [&app] {
        // A waiting command may hold entities on a layer the dialog could
        // delete: it ends first, and the dialog opens once it has unwound.
        if (app.view.Input().EndRequestThenRun(ID_LAYERS))
            return;
        CKorvexCADDoc& doc = app.doc;
        CLayer* current =
            RunLayerDialog(app.Frame(), doc, doc.m_settings.currentLayer, app.highResolution);
        doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = current; });
        // The property dialogs mark the drawing whatever they changed, as they
        // always have; the history marks only real changes.
        doc.MarkModified(TRUE);
        ReportDone(app, ID_LAYERS);
    });

    app.commands.Register(ID_LINE_PROPERTIES, [&app] {
        CKorvexCADDoc& doc = app.doc;
        const CDrawingSettings& s = doc.m_settings;
        LinePropertiesChoice choice =
            RunLinePropertiesDialog(app.Frame(), doc, s.currentLinetype, s.currentColor,
                                    s.currentLineweight, s.linetypeScale, 0, app.highResolution);
        ReportDone(app, ID_LINE_PROPERTIES);
        if (!choice.ok)
            return;
        doc.ChangeSettings([&](CDrawingSettings& set) {
            set.linetypeScale = choice.linetypeScale;
            if (choice.linetype)
                set.currentLinetype = choice.linetype;
            set.currentColor = choice.colourIndex;
            set.currentLineweight = choice.lineweight;
        });
        doc.MarkModified(TRUE);
    });

    app.commands.Register(ID_TEXT_STYLES, [&app] {
        RunTextStyleDialog(app.Frame(), app.doc); // merged on OK
        ReportDone(app, ID_TEXT_STYLES);
    });

    // A setting of the program, not of the drawing: kept for the next start.
    app.commands.Register(ID_DIM_STYLE, [&app] {
        if (RunDimensionStyleDialog(app.Frame(), &app.doc.m_textStyles, app.dimensionStyle))
            app.Settings().SetDimensionStyle(app.dimensionStyle);
        ReportDone(app, ID_DIM_STYLE);
    });

    // The program's settings, not the drawing's: a waiting request goes on
    // with the modes chosen.
    app.commands.Register(ID_SNAP_MODES, [&app] {
        if (const std::optional<unsigned> modes =
                RunSnapModesDialog(app.Frame(), app.view.Input().snapModes))
            app.view.SetSnapModes(*modes);
    });

    app.commands.Register(ID_DRAWING_SETTINGS, [&app] {
        // The drawing is not painted behind the dialog while its settings are
        // half way.
        app.view.suppressPaint = true;
        struct Resume {
            CKorvexCADView& view;
            ~Resume() { view.suppressPaint = false; }
        } resume{app.view};
        if (RunDrawingSettingsDialog(app.Frame(), app.doc))
            app.doc.MarkModified(TRUE);
    });
}
