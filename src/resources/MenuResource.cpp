/*
 * Holds the two menu bars as constant trees and picks one by resource id. A branch carries id 0
 * and its children, a leaf the command id it stands for, so whoever walks a tree has to recurse.
 * Both bars use the same ids for the commands they share, such as New and Exit.
 */
#include "resources/MenuResource.h"

#include "resources/CommandIds.h"

namespace {

// The deepest path has four levels: Drawing, Draw, Circle, Radius ends in ID_DRAW_CIRCLE_RADIUS
// (32785), and the three entries above it have id 0.
const std::vector<CMenuItemDef> kMainMenu = {
    {"Drawing",
     0,
     {
         {"Zoom", 0, {{"Window", ID_ZOOM_WINDOW, {}}, {"All", ID_ZOOM_ALL, {}}}},
         {"Draw",
          0,
          {
              {"Line", ID_DRAW_LINE, {}},
              {"Arc",
               0,
               {{"Center, Start, End", ID_DRAW_ARC_CENTER, {}},
                {"3 points", ID_DRAW_ARC_3POINTS, {}}}},
              {"Circle",
               0,
               {{"Radius", ID_DRAW_CIRCLE_RADIUS, {}},
                {"Diameter", ID_DRAW_CIRCLE_DIAMETER, {}},
                {"3 points", ID_DRAW_CIRCLE_3POINTS, {}}}},
              {"Ellipse",
               0,
               {{"Center, Axis, Start, End", ID_DRAW_ELLIPSE_CENTER, {}},
                {"Axis, Start, End", ID_DRAW_ELLIPSE_AXIS, {}}}},
              {"Polyline", ID_DRAW_POLYLINE, {}},
              {"Free line", ID_DRAW_FREE_LINE, {}},
              {"Solid", ID_DRAW_SOLID, {}},
              {"Text", ID_DRAW_TEXT, {}},
              {"Insert", ID_DRAW_INSERT, {}},
          }},
         {"Modify",
          0,
          {
              {"Move", ID_MODIFY_MOVE, {}},
              {"Copy", ID_MODIFY_COPY, {}},
              {"Rotate", ID_MODIFY_ROTATE, {}},
              {"Scale", ID_MODIFY_SCALE, {}},
              {"Bring to Front", ID_MODIFY_TO_FRONT, {}},
              {"Send to Back", ID_MODIFY_TO_BACK, {}},
              {"Erase", ID_MODIFY_ERASE, {}},
              {"Match Properties", ID_MODIFY_MATCH, {}},
          }},
         {"Layer...", ID_LAYERS, {}},
         {"Text Styles...", ID_TEXT_STYLES, {}},
         {"Line Type/Width/Color...", ID_LINE_PROPERTIES, {}},
         {"Drawing Settings...", ID_DRAWING_SETTINGS, {}},
     }},
    {"Menu",
     0,
     {
         {"New", ID_FILE_NEW, {}},
         {"Save Drawing", ID_FILE_SAVE, {}},
         {"Save Drawing As...", ID_FILE_SAVE_AS, {}},
         {"Contact us...", ID_CONTACT, {}},
         {"About korvexCAD...", ID_APP_ABOUT, {}},
         {"Exit", ID_APP_EXIT, {}},
     }},
    // Our own menus, after the bar's items; File stays the last on both bars.
    // Undo and Redo, and the clipboard (an item without id and items is a separator).
    {"Edit",
     0,
     {
         {"Undo", ID_EDIT_UNDO, {}},
         {"Redo", ID_EDIT_REDO, {}},
         {"", 0, {}},
         {"Cut", ID_EDIT_CUT, {}},
         {"Copy", ID_EDIT_COPY, {}},
         {"Paste", ID_EDIT_PASTE, {}},
     }},
    {"File", 0, {{"Open...", ID_FILE_OPEN, {}}, {"Print...", ID_FILE_PRINT, {}}}},
};

// New stands on the bar itself with an id and no children, so it is a command there and not a
// popup.
const std::vector<CMenuItemDef> kDocListMenu = {
    {"New", ID_FILE_NEW, {}},
    {"Menu",
     0,
     {
         {"Send via E-mail", ID_FILE_SEND_MAIL, {}},
         {"Rename/Move", ID_FILE_RENAME_MOVE, {}},
         {"Contact us...", ID_CONTACT, {}},
         {"About korvexCAD...", ID_APP_ABOUT, {}},
         {"Exit", ID_APP_EXIT, {}},
     }},
    // Our own menu, after the bar's items.
    {"File", 0, {{"Open...", ID_FILE_OPEN, {}}}},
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
