#pragma once

// Command ids: the numbers that menus, accelerators, tool bar buttons and the
// command palette send as WM_COMMAND.
enum : unsigned {
    ID_OK = 1, // the title bar's OK: closes the drawing

    ID_GRID = 32776,
    ID_SNAP = 32777,
    ID_DRAW_LINE = 32778,
    ID_ZOOM_WINDOW = 32781,
    ID_ZOOM_ALL = 32783,
    ID_DRAW_ARC_CENTER = 32784,
    ID_DRAW_CIRCLE_RADIUS = 32785,
    ID_DRAW_ARC_3POINTS = 32786,
    ID_LINE_PROPERTIES = 32787,
    ID_DRAW_CIRCLE_DIAMETER = 32788,
    ID_DRAW_CIRCLE_3POINTS = 32789,
    ID_MODIFY_ERASE = 32790,
    ID_DRAW_SOLID = 32791,
    ID_DRAW_INSERT = 32792,
    ID_DRAW_TEXT = 32793,
    ID_DRAWING_SETTINGS = 32794,
    ID_MODIFY_MOVE = 32814,
    ID_MODIFY_COPY = 32815,
    ID_PROMPT_DIALOG = 32817,
    ID_PROMPT_DEFAULT = 32818,
    ID_PROMPT_CANCEL = 32819,
    ID_OBJECT_SNAP = 32822,
    ID_INTERSECTION_SNAP = 32823,
    ID_LAYERS = 32824,
    ID_TEXT_STYLES = 32825,
    ID_COMMAND_PALETTE = 32826,
    ID_DRAW_FREE_LINE = 32827,
    ID_MODIFY_ROTATE = 32828,
    ID_MODIFY_SCALE = 32829,
    ID_DRAW_ELLIPSE_AXIS = 32832,
    ID_DRAW_ELLIPSE_CENTER = 32833,
    ID_MODIFY_TO_FRONT = 32836,
    ID_MODIFY_TO_BACK = 32837,
    ID_DRAW_POLYLINE = 32838,
    ID_MODIFY_MATCH = 32840,
    ID_FILE_RENAME_MOVE = 32850,
    ID_CONTACT = 32858,
    // Mirror, Offset, Trim, Extend and Stretch, of our own.
    ID_MODIFY_MIRROR = 33150,
    ID_MODIFY_OFFSET = 33151,
    ID_MODIFY_TRIM = 33152,
    ID_MODIFY_EXTEND = 33153,
    ID_MODIFY_STRETCH = 33154,

    // Hatching.
    ID_DRAW_HATCH = 33300,
    // Dimensions.
    ID_DIM_LINEAR = 33250,
    ID_DIM_HORIZONTAL = 33251,
    ID_DIM_VERTICAL = 33252,
    ID_DIM_ALIGNED = 33253,
    ID_DIM_RADIUS = 33254,
    ID_DIM_DIAMETER = 33255,
    ID_DIM_ANGULAR = 33256,
    ID_DIM_LEADER = 33257,
    ID_DIM_STYLE = 33258,

    // Fillet, Chamfer, Break, Explode, the arrays and the inquiries.
    ID_MODIFY_FILLET = 33200,
    ID_MODIFY_CHAMFER = 33201,
    ID_MODIFY_BREAK = 33202,
    ID_MODIFY_EXPLODE = 33203,
    ID_MODIFY_ARRAY_RECT = 33204,
    ID_MODIFY_ARRAY_POLAR = 33205,
    ID_INQUIRY_DISTANCE = 33206,
    ID_INQUIRY_AREA = 33207,
    ID_INQUIRY_LIST = 33208,

    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_SEND_MAIL = 57612,
    ID_FILE_PRINT = 57607,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,

    // The File menu's exports, ours.
    ID_FILE_EXPORT_PDF = 33050,
    ID_FILE_EXPORT_SVG = 33051,
    ID_FILE_EXPORT_DXF = 33052,
};

// Resource ids of the shell.
enum : unsigned {
    IDD_ABOUTBOX = 100,
    IDR_MAINFRAME = 128,     // menu bar, accelerators and document strings
    IDR_DOCLIST_MENU = 169,  // the document list's menu bar
    IDR_TOOLBAR = 130,       // initial tool bar, normal size
    IDR_TOOLBAR_LARGE = 169, // the same, large
    IDB_ALL_IMAGES = 166,
    IDB_ALL_IMAGES_LARGE = 190,
    IDR_PROMPTBAR = 168,
    IDR_PROMPTBAR_LARGE = 170,
    IDB_PALETTE = 185,
    IDB_PALETTE_LARGE = 191,
    IDB_PALETTE_DISABLED = 193,
    IDB_PALETTE_DISABLED_LARGE = 192,
    IDB_ABOUT = 229,
    IDC_CONTACT = 1127,
    // The bar's place among the frame's children.
    AFX_IDW_BAR = 0xE800,
    // The tool bar's message identifier in the button-state message.
    BUTTON_STATE_TOOLBAR = 130,
    PALETTE_TIMER_ID = 291,
};
