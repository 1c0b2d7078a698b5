/*
 * Keeps the program's texts in one map from id to string, read through LoadString and HasString.
 * String ids and command ids share the map's key space, so a new id of either kind must not repeat
 * a number already used by the other. The texts are handed out as stored: filling in formats and
 * splitting multi-part strings is left to the caller.
 */
#include "resources/StringTable.h"

#include "resources/CommandIds.h"

#include <map>

namespace {

// The map is built on the first call and then kept, so lookups work even from another file's
// static initialisers. C++ makes this first construction happen once even when threads race for
// it.
const std::map<unsigned, const char*>& Table() {
    // Some entries are templates whose shape matters. IDS_COORDS takes two doubles, and 1.5 and 20
    // come out as "  1.50,  20.00"; the two zoom corner prompts with %g take two doubles as well.
    // IDS_DOC_STRINGS holds seven parts divided by newlines and told apart by position, so a part
    // may be emptied but its newline must stay. The order of the entries has no effect, as the map
    // sorts by id.
    static const std::map<unsigned, const char*> table = {
        {IDS_COORDS, "%6.2lf, %6.2lf"},
        {IDS_ANGLE_LABEL, "A:"},
        {IDS_LENGTH_LABEL, "L:"},
        {IDS_X_LABEL, "X:"},
        {IDS_Y_LABEL, "Y:"},
        {IDS_ZOOM_CORNER1, "1st Corner? <%g, %g>"},
        {IDS_ZOOM_CORNER2, "2nd Corner? <%g, %g>"},
        {IDS_ZOOM_CORNER1_HELP, "Enter the 1st corner of the view:"},
        {IDS_ZOOM_CORNER2_HELP, "Enter the 2nd corner of the view:"},
        {IDS_DOC_STRINGS, "korvexCAD\nkorvexCAD Drawing\nCAD Drawing\nKorvexCAD Drawings "
                          "(*.korvexDWG)\n.korvexDWG\nkorvexCAD.Document\nkorvexCAD.Document"},
        {IDS_FILE_FILTER, "KorvexCAD Drawing (*.korvexDWG)|*.korvexDWG||"},
        {IDS_BY_POINT, "By point"},
        {IDS_SELECT_OBJECT, "Select object? <no more>"},
        {IDS_DEFAULT_EXT, "qdxdwg"},
        {IDS_SELECT_COMMAND, "Select a command"},
        {IDS_DX_LABEL, "dX:"},
        {IDS_DY_LABEL, "dY:"},

        {ID_GRID, "Sets drawing grid On/Off"},
        {ID_SNAP, "Sets grid snap mode On/Off"},
        {ID_DRAW_LINE, "Create straight line segments"},
        {ID_ZOOM_WINDOW, "Zoom to a window picked by two corners"},
        {ID_ZOOM_ALL, "View entire drawing"},
        {ID_DRAW_ARC_CENTER, "Create an arc from its center, start and end"},
        {ID_DRAW_CIRCLE_RADIUS, "Create a circle from its center and radius"},
        {ID_DRAW_ARC_3POINTS, "Create an arc through three points"},
        {ID_LINE_PROPERTIES, "Set the current line type, line width and color"},
        {ID_DRAW_CIRCLE_DIAMETER, "Create a circle from the two ends of a diameter"},
        {ID_DRAW_CIRCLE_3POINTS, "Create a circle through three points"},
        {ID_MODIFY_ERASE, "Erase objects"},
        {ID_DRAW_SOLID, "Create filled triangles and quadrilaterals"},
        {ID_DRAW_INSERT, "Insert a block or a drawing"},
        {ID_DRAW_TEXT, "Create a line of text"},
        {ID_DRAWING_SETTINGS, "Change the settings of the drawing"},
        {ID_MODIFY_MOVE, "Move objects"},
        {ID_MODIFY_COPY, "Copy objects"},
        {ID_PROMPT_DIALOG, "Enter required data via dialogue"},
        {ID_PROMPT_DEFAULT, "Enter default value"},
        {ID_PROMPT_CANCEL, "Cancel current operation"},
        {ID_OBJECT_SNAP, "Set object snap mode On/Off"},
        {ID_INTERSECTION_SNAP, "Set intersection snap mode On/Off"},
        {ID_LAYERS, "Manage the layers of the drawing"},
        {ID_TEXT_STYLES, "Manage the text styles of the drawing"},
        {ID_COMMAND_PALETTE, "Launch the command palette"},
        {ID_DRAW_FREE_LINE, "Draw free lines with the pen"},
        {ID_MODIFY_ROTATE, "Rotate objects about a base point"},
        {ID_MODIFY_SCALE, "Scale objects about a base point"},
        {ID_DRAW_ELLIPSE_AXIS, "Create an ellipse or elliptical arc from an axis"},
        {ID_DRAW_ELLIPSE_CENTER, "Create an ellipse or elliptical arc from its center"},
        {ID_MODIFY_TO_FRONT, "Bring objects to the front"},
        {ID_MODIFY_TO_BACK, "Send objects to the back"},
        {ID_DRAW_POLYLINE, "Create polylines of lines and arcs"},
        {ID_MODIFY_MATCH, "Copy the properties of one object to others"},
        {ID_FILE_RENAME_MOVE, "Rename or move the selected drawings"},
        {ID_CONTACT, "How to reach the makers of the program"},
        {ID_FILE_NEW, "Create a new drawing"},
        {ID_FILE_OPEN, "Open a drawing or a DXF file"},
        {ID_FILE_SAVE, "Save the drawing"},
        {ID_FILE_SAVE_AS, "Save the drawing under a new name or as DXF"},
        {ID_FILE_SEND_MAIL, "Send the selected drawing by e-mail"},
        {ID_FILE_PRINT, "Print the drawing, with a preview of the page"},
        {ID_APP_ABOUT, "Show the program's name and version"},
        {ID_APP_EXIT, "Quit the program"},
        {ID_OK, "Close the drawing"},
    };
    return table;
}

} // namespace

// An absent id is no error: ID_EDIT_COPY, for one, has no entry and gives an empty string.
// IDR_MAINFRAME has the same number as IDS_DOC_STRINGS, 128, so it loads the document strings.
CString LoadString(unsigned id) {
    auto it = Table().find(id);
    return it == Table().end() ? CString() : CString(it->second);
}

// Tells an absent id from one whose text is empty, which the result of LoadString alone cannot do.
bool HasString(unsigned id) {
    return Table().count(id) != 0;
}
