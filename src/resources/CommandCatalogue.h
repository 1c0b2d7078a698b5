#pragma once

#include "msg/Accelerator.h"

#include <span>
#include <string_view>

// What a command needs before it can run. The handler that runs it may narrow
// this further (Paste needs something on the clipboard, Undo a step to take
// back, Send via E-mail one drawing chosen in the list).
enum class CommandNeeds {
    nothing,   // also on the document list
    drawing,   // a drawing shows
    entities,  // the drawing holds at least one entity
    selection, // some entities are selected
};

// The picture of a command, drawn by the shell in any size.
enum class CommandPicture {
    none,
    grid,
    snap,
    objectSnap,
    intersectionSnap,
    zoomAll,
    zoomWindow,
    line,
    polyline,
    freeLine,
    solid,
    circleRadius,
    circleDiameter,
    circle3Points,
    arcCenter,
    arc3Points,
    ellipseCenter,
    ellipseAxis,
    text,
    insert,
    move,
    copy,
    rotate,
    scale,
    erase,
    toFront,
    toBack,
    matchProperties,
    layers,
    textStyles,
    lineProperties,
    drawingSettings,
    palette,
    newDrawing,
    open,
    save,
    saveAs,
    print,
    sendMail,
    renameMove,
    undo,
    redo,
    cut,
    copyClip,
    paste,
    selectAll,
    deleteSelection,
    contact,
    about,
    exit,
    promptDefault,
    promptDialog,
    promptCancel,
    close,
    // Mirror, Offset, Trim, Extend and Stretch.
    mirror,
    offset,
    trim,
    extend,
    stretch,
    // Hatching.
    hatch,
    // Export to other formats.
    exportPdf,
    exportSvg,
    exportDxf,
    // Fillet, Chamfer, Break, Explode, the arrays and the inquiries.
    fillet,
    chamfer,
    breakObject,
    explode,
    arrayRect,
    arrayPolar,
    measureDistance,
    measureArea,
    listObject,
    // Dimensions.
    dimLinear,
    dimHorizontal,
    dimVertical,
    dimAligned,
    dimRadius,
    dimDiameter,
    dimAngular,
    dimLeader,
    dimStyle,
    // The running snap modes, ortho and the snap modes' dialog.
    snapEnd,
    snapMid,
    snapCentre,
    snapQuadrant,
    snapIntersection,
    snapPerpendicular,
    snapTangent,
    snapNearest,
    snapInsertion,
    ortho,
    snapModes,
};

// The steady tool bars, whose buttons keep their places whatever is chosen.
enum class SteadyBar { none, file, draw, modify, view, layers, snap };

// A key that gives the command: one of accelerator table 128, the keys the
// program has always had, or one of ours beside them.
struct CCommandKey {
    unsigned char modifiers = 0; // FCONTROL, FSHIFT, FALT
    WORD key = 0;                // 0: no key
    bool ours = false;           // not in table 128
};

// Everything we say about one command, in one row: adding a command is adding
// its row (and the routine that runs it, bound by id where that routine
// lives: the drawing commands in the command registry, the view's own in the
// view, file, help and window commands in the frame).
struct CCommandInfo {
    unsigned id = 0;
    // Typed on the command line, any case; aliases separated by spaces.
    const char* name = "";
    const char* aliases = "";
    // The item's text in the menu it sits in (a popup gives the context:
    // "3 points" under "Arc").
    const char* label = "";
    // The status text and the tool tip.
    const char* description = "";
    CommandPicture picture = CommandPicture::none;
    // Place in the tool bar's strip of all images (a command with one may
    // sit on the tool bar with its picture), -1 for none.
    int toolBarImage = -1;
    // Place on the tool bar as the program starts, -1 for none.
    int startButton = -1;
    // Cell in the command palette, row by row, -1 for none.
    int paletteCell = -1;
    // Button of the prompt bar, -1 for none.
    int promptButton = -1;
    // The steady tool bar that has a button for it, in the catalogue's order.
    SteadyBar steadyBar = SteadyBar::none;
    // Cancels a command that waits for a point instead of running inside it.
    bool replacesRunning = false;
    CommandNeeds needs = CommandNeeds::nothing;
    // The help page's anchor while the command runs; "" is the page itself.
    const char* help = "Main_Contents";
    CCommandKey keys[2] = {};
};

// Every command, in no particular order.
std::span<const CCommandInfo> Commands();
// The row of an id, or null.
const CCommandInfo* FindCommand(unsigned id);
// The row whose name or alias is typed, in any case; null when none.
const CCommandInfo* FindCommandByName(std::string_view typed);
// Whether the command's typed name or one of its aliases is typed (any case).
bool CommandAnswersTo(const CCommandInfo& command, std::string_view typed);
