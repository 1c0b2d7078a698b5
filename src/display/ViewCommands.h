#pragma once

#include "drawing/model/SnapSearch.h"
#include "resources/CommandIds.h"

// Command ids the view handles or reports to the tool bar, as the ints it
// keeps them in.
inline constexpr int kCmdOk = ID_OK;
inline constexpr int kCmdGrid = ID_GRID;
inline constexpr int kCmdSnap = ID_SNAP;
inline constexpr int kCmdZoomWindow = ID_ZOOM_WINDOW;
inline constexpr int kCmdZoomAll = ID_ZOOM_ALL;
inline constexpr int kCmdPromptDialog = ID_PROMPT_DIALOG;
inline constexpr int kCmdPromptDefault = ID_PROMPT_DEFAULT;
inline constexpr int kCmdPromptCancel = ID_PROMPT_CANCEL;
inline constexpr int kCmdObjectSnap = ID_OBJECT_SNAP;
inline constexpr int kCmdIntersectionSnap = ID_INTERSECTION_SNAP;
inline constexpr int kCmdSaveAs = ID_FILE_SAVE_AS;
inline constexpr int kCmdExit = ID_APP_EXIT;
inline constexpr int kCmdOrtho = ID_ORTHO;

// The commands that switch one running snap mode, in the order the menu, the
// Snap tool bar and the dialog show them.
struct CSnapModeCommand {
    int id;
    SnapMode mode;
};
inline constexpr CSnapModeCommand kSnapModeCommands[] = {
    {ID_SNAP_MODE_END, kSnapEnd},
    {ID_SNAP_MODE_MID, kSnapMid},
    {ID_SNAP_MODE_CENTRE, kSnapCentre},
    {ID_SNAP_MODE_QUADRANT, kSnapQuadrant},
    {ID_SNAP_MODE_INTERSECTION, kSnapIntersection},
    {ID_SNAP_MODE_PERPENDICULAR, kSnapPerpendicular},
    {ID_SNAP_MODE_TANGENT, kSnapTangent},
    {ID_SNAP_MODE_NEAREST, kSnapNearest},
    {ID_SNAP_MODE_INSERTION, kSnapInsertion},
};
