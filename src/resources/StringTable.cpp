#include "resources/StringTable.h"

#include "resources/CommandCatalogue.h"

#include <map>

namespace {

const std::map<unsigned, const char*>& Table() {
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
        {IDS_MOVE_BASE, "Base point?"},
        {IDS_MOVE_BASE_HELP, "Enter base point of displacement?"},
        {IDS_MOVE_SECOND, "Second point?"},
        {IDS_MOVE_SECOND_HELP, "Enter second point of displacement?"},
        {IDS_COPY_SECOND, "Second point? <no more>"},
        {IDS_ROTATE_ANGLE_HELP, "Enter angle of rotation:"},
        {IDS_ROTATE_ANGLE, "Angle?"},
        {IDS_ROTATE_BASE_HELP, "Enter base point of rotation:"},
        {IDS_ROTATE_BASE, "Base point?"},
        {IDS_SCALE_BASE_HELP, "Enter base point of scaling:"},
        {IDS_SCALE_BASE, "Base point?"},
        {IDS_SCALE_FACTOR, "Scale factor?"},
        {IDS_SCALE_FACTOR_HELP, "Enter scale factor?"},
        {IDS_MATCH_SOURCE, "Select source object? <Settings>"},
        {IDS_MATCH_TARGET_DONE, "Select target object? <done>"},
        {IDS_MATCH_TARGET_SETTINGS, "Select target object? <Settings>"},
        {IDS_TEXT_HEIGHT, "Height?"},
        {IDS_TEXT_ANGLE, "Angle? <%g>"},
        {IDS_ENTER_A_TEXT, "Please enter a text."},
        {IDS_TEXT_START, "Start? <no more>"},
        {IDS_TEXT_START_HELP, "Enter start point of text:"},
        {IDS_TEXT_HEIGHT_HELP, "Enter height of text:"},
        {IDS_TEXT_ANGLE_HELP, "Enter rotation angle of text:"},
        {IDS_TEXT_HEIGHT_DEFAULT, "Height? <%g>"},
        {IDS_INSERT_POINT, "Insertion point? <done>"},
        {IDS_INSERT_POINT_HELP, "Enter reference point of insertion?"},
        {IDS_INSERT_SCALE, "Scale factor? <1>"},
        {IDS_INSERT_SCALE_HELP, "Enter scale factor of insertion?"},
        {IDS_INSERT_ROTATION, "Rotation angle? <0>"},
        {IDS_INSERT_ROTATION_HELP, "Enter rotation angle of insertion?"},
        {IDS_BLOCK_RELOAD, "The block %s is already defined!\n\nDo you want to reload it?"},

        // The draw commands.
        {IDS_LINE_START, "Start?"},
        {IDS_LINE_END_CLOSE, "End? <%g,%g to close>"},
        {IDS_LINE_START_HELP, "Enter the line start point:"},
        {IDS_LINE_END_HELP, "Enter the line end point:"},
        {IDS_ARC_CENTER, "Center?"},
        {IDS_ARC_START, "Start?"},
        {IDS_ARC_START_HELP, "Enter the arc start point:"},
        {IDS_ARC_END_HELP, "Enter the arc end point:"},
        {IDS_ARC_END, "End?"},
        {IDS_ARC_CENTER_HELP, "Enter the arc center point:"},
        {IDS_CIRCLE_CENTER, "Center?"},
        {IDS_CIRCLE_RADIUS, "Radius?"},
        {IDS_SOLID_1ST, "1st point?"},
        {IDS_SOLID_2ND, "2nd point?"},
        {IDS_SOLID_3RD, "3rd point?"},
        {IDS_SOLID_4TH, "4th point? <triangle>"},
        {IDS_SOLID_1ST_HELP, "Enter the 1st vertex of the filled solid:"},
        {IDS_SOLID_2ND_HELP, "Enter the 2nd vertex of the filled solid:"},
        {IDS_SOLID_3RD_HELP, "Enter the 3rd vertex of the filled solid:"},
        {IDS_SOLID_4TH_HELP, "Enter the 4th vertex of the filled solid:"},
        {IDS_LINE_END, "End?"},
        {IDS_CIRCLE_CENTER_HELP, "Enter the circle center point:"},
        {IDS_CIRCLE_RADIUS_HELP, "Enter the circle radius point:"},
        {IDS_FIRST_POINT, "First point?"},
        {IDS_SECOND_POINT, "Second point?"},
        {IDS_ZERO_DISTANCE, "Distance between points must be greater than zero."},
        {IDS_ARC_SECOND_HELP, "Enter second point of arc:"},
        {IDS_ARC_SECOND, "Second?"},
        {IDS_INVALID_ARC_END, "Invalid end point of arc."},
        {IDS_CIRCLE_3P_FIRST_HELP, "Enter first point on circle"},
        {IDS_CIRCLE_3P_SECOND_HELP, "Enter second point on circle"},
        {IDS_CIRCLE_DIAM_FIRST_HELP, "Enter first end point of circle's diameter"},
        {IDS_CIRCLE_DIAM_SECOND_HELP, "Enter second end point of circle's diameter"},
        {IDS_CIRCLE_3P_THIRD_HELP, "Enter third point on circle"},
        {IDS_THIRD_POINT, "Third point?"},
        {IDS_INVALID_CIRCLE_3RD, "Invalid 3rd point of circle."},
        {IDS_FREE_LINES, "Draw free lines <new group>"},
        {IDS_ELLIPSE_CENTER, "Center?"},
        {IDS_ELLIPSE_AXIS_END, "Axis, end point?"},
        {IDS_ELLIPSE_OTHER_AXIS, "Other axis distance? <%g>"},
        {IDS_ELLIPSE_AXIS_END_HELP, "Enter end point of ellipse's axis:"},
        {IDS_ELLIPSE_OTHER_AXIS_HELP, "Enter distance of other ellipse's axis:"},
        {IDS_ELLIPSE_CENTER_HELP, "Enter center point of ellipse:"},
        {IDS_ELLIPSE_START_ANGLE, "Start angle? <0>"},
        {IDS_ELLIPSE_START_ANGLE_HELP, "Enter start angle of ellipse:"},
        {IDS_ELLIPSE_END_ANGLE, "End angle? <0>"},
        {IDS_ELLIPSE_END_ANGLE_HELP, "Enter end angle of ellipse:"},
        {IDS_ELLIPSE_AXIS1_HELP, "Enter first end point of ellipses's axis:"},
        {IDS_ELLIPSE_AXIS2_HELP, "Enter second end point of ellipses's axis:"},
        {IDS_ELLIPSE_AXIS1, "Axis, 1st point?"},
        {IDS_ELLIPSE_AXIS2, "Axis, 2nd point?"},
        {IDS_POLYLINE_END_HELP, "Enter the line end point:"},
        {IDS_POLYLINE_END, "End? <done>"},
        {IDS_ZERO_LENGTH_LINE, "Do you really want to create zero length line?"},
        {IDS_CLOSE_REFUSED, "The polyline cannot be closed from here: its closing segment is "
                            "refused, and the polyline stays open."},
        {IDS_PASTE_POINT, "Insertion point?"},
        {IDS_PASTE_POINT_HELP, "Enter the point where the pasted objects go:"},
        {IDS_PASTE_NOT_OURS, "The clipboard holds no korvexCAD drawing to paste."},
        {IDS_PASTE_DAMAGED, "The drawing on the clipboard is damaged and cannot be pasted."},
        {IDS_COMMAND_PROMPT, "Command:"},
        {IDS_TYPED_POINT, "Expected a point: x,y or @dx,dy, @distance<angle or distance<angle "
                          "(degrees), or a distance towards the pointer"},
        {IDS_TYPED_POINT_NO_BASE, "Expected a point: x,y or distance<angle (degrees)"},
        {IDS_TYPED_NO_LAST_POINT,
         "There is no last point to start from here: type x,y or distance<angle"},
        {IDS_TYPED_DISTANCE, "Expected a distance, or a point: x,y, @dx,dy, @distance<angle or "
                             "distance<angle"},
        {IDS_TYPED_ANGLE, "Expected an angle in degrees, or a point: x,y, @dx,dy, "
                          "@distance<angle or distance<angle"},
        {IDS_TYPED_PICK, "Pick with the pointer here, or press Enter"},
        {IDS_UNKNOWN_COMMAND, "Unknown command \"%s\" (Tab completes a command's name)"},
        {IDS_COMMAND_NOT_NOW, "%s cannot run now"},
        {IDS_NO_COMPLETION, "No command starts with \"%s\""},
        {IDS_REPEAT_COMMAND, "Repeat %s"},
    };
    return table;
}

} // namespace

CString LoadString(unsigned id) {
    if (auto it = Table().find(id); it != Table().end())
        return CString(it->second);
    // A command's string is its description.
    const CCommandInfo* command = FindCommand(id);
    return command ? CString(command->description) : CString();
}

bool HasString(unsigned id) {
    return Table().count(id) != 0 || FindCommand(id) != nullptr;
}
