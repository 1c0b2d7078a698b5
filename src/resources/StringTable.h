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
    // The modify commands' prompts.
    IDS_MOVE_BASE = 151,
    IDS_MOVE_BASE_HELP = 152,
    IDS_MOVE_SECOND = 153,
    IDS_MOVE_SECOND_HELP = 154,
    IDS_COPY_SECOND = 162,
    IDS_ROTATE_ANGLE_HELP = 187,
    IDS_ROTATE_ANGLE = 188,
    IDS_ROTATE_BASE_HELP = 189,
    IDS_ROTATE_BASE = 190,
    IDS_SCALE_BASE_HELP = 191,
    IDS_SCALE_BASE = 192,
    IDS_SCALE_FACTOR = 193,
    IDS_SCALE_FACTOR_HELP = 194,
    IDS_MATCH_SOURCE = 213,
    IDS_MATCH_TARGET_DONE = 214,
    IDS_MATCH_TARGET_SETTINGS = 215,
};

// The string of the id, empty when the table has none.
CString LoadString(unsigned id);
bool HasString(unsigned id);
