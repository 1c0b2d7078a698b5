#include "resources/MenuResource.h"

#include "resources/CommandCatalogue.h"
#include "resources/CommandIds.h"

namespace {

// A command's item, with its label from the catalogue.
CMenuItemDef Item(unsigned id) {
    const CCommandInfo* command = FindCommand(id);
    return {command ? command->label : "", id, {}};
}

// The desktop's File menu, first on the bar; the shell puts Open Recent
// after Open.
const CMenuItemDef kFileMenu = {
    "File",
    0,
    {
        Item(ID_FILE_NEW),
        Item(ID_FILE_OPEN),
        Item(ID_FILE_SAVE),
        Item(ID_FILE_SAVE_AS),
        {"Export",
         0,
         {Item(ID_FILE_EXPORT_PDF), Item(ID_FILE_EXPORT_SVG), Item(ID_FILE_EXPORT_DXF)}},
        {"", 0, {}},
        Item(ID_FILE_PRINT),
        {"", 0, {}},
        Item(ID_OK),
        Item(ID_APP_EXIT),
    }};

const std::vector<CMenuItemDef> kMainMenu = {
    kFileMenu,
    {"Drawing",
     0,
     {
         {"Zoom", 0, {Item(ID_ZOOM_WINDOW), Item(ID_ZOOM_ALL)}},
         {"Draw",
          0,
          {
              Item(ID_DRAW_LINE),
              {"Arc", 0, {Item(ID_DRAW_ARC_CENTER), Item(ID_DRAW_ARC_3POINTS)}},
              {"Circle",
               0,
               {Item(ID_DRAW_CIRCLE_RADIUS), Item(ID_DRAW_CIRCLE_DIAMETER),
                Item(ID_DRAW_CIRCLE_3POINTS)}},
              {"Ellipse", 0, {Item(ID_DRAW_ELLIPSE_CENTER), Item(ID_DRAW_ELLIPSE_AXIS)}},
              Item(ID_DRAW_POLYLINE),
              Item(ID_DRAW_FREE_LINE),
              Item(ID_DRAW_SOLID),
              Item(ID_DRAW_HATCH),
              Item(ID_DRAW_TEXT),
              Item(ID_DRAW_INSERT),
          }},
         {"Dimension",
          0,
          {
              Item(ID_DIM_LINEAR),
              Item(ID_DIM_HORIZONTAL),
              Item(ID_DIM_VERTICAL),
              Item(ID_DIM_ALIGNED),
              Item(ID_DIM_RADIUS),
              Item(ID_DIM_DIAMETER),
              Item(ID_DIM_ANGULAR),
              Item(ID_DIM_LEADER),
              {"", 0, {}},
              Item(ID_DIM_STYLE),
          }},
         {"Modify",
          0,
          {
              Item(ID_MODIFY_MOVE),
              Item(ID_MODIFY_COPY),
              Item(ID_MODIFY_ROTATE),
              Item(ID_MODIFY_SCALE),
              Item(ID_MODIFY_TO_FRONT),
              Item(ID_MODIFY_TO_BACK),
              Item(ID_MODIFY_ERASE),
              Item(ID_MODIFY_MATCH),
              // Mirror, Offset, Trim, Extend and Stretch.
              Item(ID_MODIFY_MIRROR),
              Item(ID_MODIFY_OFFSET),
              Item(ID_MODIFY_TRIM),
              Item(ID_MODIFY_EXTEND),
              Item(ID_MODIFY_STRETCH),
              // Fillet, Chamfer, Break, Explode and the arrays.
              {"", 0, {}},
              Item(ID_MODIFY_FILLET),
              Item(ID_MODIFY_CHAMFER),
              Item(ID_MODIFY_BREAK),
              Item(ID_MODIFY_EXPLODE),
              Item(ID_MODIFY_ARRAY_RECT),
              Item(ID_MODIFY_ARRAY_POLAR),
          }},
         {"Inquiry", 0, {Item(ID_INQUIRY_DISTANCE), Item(ID_INQUIRY_AREA), Item(ID_INQUIRY_LIST)}},
         Item(ID_LAYERS),
         Item(ID_TEXT_STYLES),
         Item(ID_LINE_PROPERTIES),
         Item(ID_DRAWING_SETTINGS),
     }},
    {"Menu",
     0,
     {
         Item(ID_FILE_NEW),
         Item(ID_FILE_SAVE),
         Item(ID_FILE_SAVE_AS),
         Item(ID_CONTACT),
         Item(ID_APP_ABOUT),
         Item(ID_APP_EXIT),
     }},
    // Our own menus, after the bar's items.
    // Undo and Redo, and the clipboard (an item without id and items is a separator).
    {"Edit",
     0,
     {
         Item(ID_EDIT_UNDO),
         Item(ID_EDIT_REDO),
         {"", 0, {}},
         Item(ID_EDIT_CUT),
         Item(ID_EDIT_COPY),
         Item(ID_EDIT_PASTE),
         Item(ID_EDIT_CLEAR),
         {"", 0, {}},
         Item(ID_EDIT_SELECT_ALL),
     }},
    // The drawing aids: the switches, then the running snap modes.
    {"Snap",
     0,
     {
         Item(ID_OBJECT_SNAP),
         Item(ID_INTERSECTION_SNAP),
         Item(ID_SNAP),
         Item(ID_GRID),
         Item(ID_ORTHO),
         {"", 0, {}},
         Item(ID_SNAP_MODE_END),
         Item(ID_SNAP_MODE_MID),
         Item(ID_SNAP_MODE_CENTRE),
         Item(ID_SNAP_MODE_QUADRANT),
         Item(ID_SNAP_MODE_INTERSECTION),
         Item(ID_SNAP_MODE_PERPENDICULAR),
         Item(ID_SNAP_MODE_TANGENT),
         Item(ID_SNAP_MODE_NEAREST),
         Item(ID_SNAP_MODE_INSERTION),
         {"", 0, {}},
         Item(ID_SNAP_MODES),
     }},
};

const std::vector<CMenuItemDef> kDocListMenu = {
    // Our own menu, first as on the drawing's bar.
    {"File", 0, {Item(ID_FILE_NEW), Item(ID_FILE_OPEN), {"", 0, {}}, Item(ID_APP_EXIT)}},
    Item(ID_FILE_NEW),
    {"Menu",
     0,
     {
         Item(ID_FILE_SEND_MAIL),
         Item(ID_FILE_RENAME_MOVE),
         Item(ID_CONTACT),
         Item(ID_APP_ABOUT),
         Item(ID_APP_EXIT),
     }},
};

// Gives MenuBar something to refer to for an unknown id, as it returns a reference and not a copy.
const std::vector<CMenuItemDef> kNoMenu;

} // namespace

// The returned trees live as long as the program, so references into them may be kept. They are
// built during static initialisation, so other static initialisers must not rely on them.
const std::vector<CMenuItemDef>& MenuBar(unsigned resourceId) {
    if (resourceId == IDR_MAINFRAME)
        return kMainMenu;
    // IDR_TOOLBAR_LARGE has the same number, 169, so this test cannot tell the two apart; resource
    // ids are distinct only within their kind.
    if (resourceId == IDR_DOCLIST_MENU)
        return kDocListMenu;
    return kNoMenu;
}
