#pragma once

#include "platform/core/String.h"

// String ids beside the command ids (whose strings are the commands'
// descriptions, used as tooltips).
enum : unsigned {
    IDS_DOC_STRINGS = 128,
    IDS_COORDS = 104,
    IDS_ANGLE_LABEL = 107,
    IDS_LENGTH_LABEL = 108,
    IDS_X_LABEL = 109,
    IDS_Y_LABEL = 110,
    IDS_ZOOM_CORNER1 = 119,
    IDS_ZOOM_CORNER2 = 120,
    IDS_ZOOM_CORNER1_HELP = 121,
    IDS_ZOOM_CORNER2_HELP = 122,
    IDS_FILE_FILTER = 134,
    IDS_BY_POINT = 143,
    IDS_SELECT_OBJECT = 150,
    IDS_DEFAULT_EXT = 155,
    IDS_SELECT_COMMAND = 168,
    IDS_DX_LABEL = 182,
    IDS_DY_LABEL = 183,
};

// The string of the id, empty when the table has none.
CString LoadString(unsigned id);
bool HasString(unsigned id);
