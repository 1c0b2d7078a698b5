#pragma once

#include "core/String.h"

#include <functional>
#include <memory>

class CBlockTable;
class CCommandRegistry;
class CCommandContext;
class CKorvexCADView;
class CTextStyle;
class CTextStyleTable;

// What the Text command reads from the text entry dialog. The dialog lives
// for the whole command, so a reopened dialog still shows the text.
class CTextEntryChoice {
public:
    virtual ~CTextEntryChoice() = default;
    // IDOK, or anything else when the user gave up.
    virtual int Run() = 0;
    // The height field shows this the next time the dialog opens.
    virtual void SetHeight(double height) = 0;
    // After OK: line feeds between the lines, angles in radians.
    virtual CString Text() const = 0;
    virtual CTextStyle* Style() const = 0;
    virtual double Height() const = 0;
    virtual double Rotation() const = 0;
    virtual double WidthFactor() const = 0;
    virtual double Oblique() const = 0;
    // The user typed into the field: the command asks no point for it.
    virtual bool HeightEdited() const = 0;
    virtual bool RotationEdited() const = 0;
};

// What the Insert command reads from the block insert dialog.
class CBlockInsertChoice {
public:
    virtual ~CBlockInsertChoice() = default;
    // IDOK, or anything else when the user gave up.
    virtual int Run() = 0;
    // After OK: a block name or a drawing file's path (empty when nothing was
    // chosen).
    virtual const CString& Result() const = 0;
};

// The dialogs of the two commands. The window side makes them with windows;
// tests make the windowless dialogs their script answers. A command whose
// dialog cannot be made ends at once.
struct CTextInsertDialogs {
    std::function<std::unique_ptr<CTextEntryChoice>(CTextStyleTable& styles, CTextStyle* current)>
        makeTextEntry;
    std::function<std::unique_ptr<CBlockInsertChoice>(const CBlockTable& blocks)> makeBlockInsert;
};

// Text: lines typed in the dialog, placed with the pen as often as the user
// taps; "no more" opens the dialog again.
void RunTextCommand(CCommandContext& context, const CTextInsertDialogs& dialogs);
// Insert: a block of the drawing or another drawing file, placed with a scale
// and a rotation fixed at the first reference; "done" opens the dialog again.
void RunInsertCommand(CCommandContext& context, const CTextInsertDialogs& dialogs);

// Registers Text and Insert, enabled while the view has a drawing.
void RegisterTextInsertCommands(CCommandRegistry& registry, CKorvexCADView& view,
                                CTextInsertDialogs dialogs);
