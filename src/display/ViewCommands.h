#pragma once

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
