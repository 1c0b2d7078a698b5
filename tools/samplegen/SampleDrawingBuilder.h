#pragma once

#include "core/String.h"
#include "geometry/Point2D.h"

#include <vector>

class CEntity;
class CKorvexCADDoc;
class CLayer;
class CLinetype;
class CTextEntity;
class CTextStyle;

// The sample drawing: the ground floor plan of a small house at 1:50 on an A3
// sheet with a legend, a north arrow and a title block. Everything is made as
// a user's commands would make it: layers, linetypes from the library, two
// text styles, a door block placed several times.
class CSampleDrawingBuilder {
public:
    // doc must be a new document (OnNewDocument done).
    explicit CSampleDrawingBuilder(CKorvexCADDoc& doc);

    // False, with the reason, when the linetype library beside the program
    // lacks a pattern, or a font lacks a character the drawing writes.
    bool Build(CString& error);

private:
    bool LoadLinetypes(CString& error);
    void MakeLayersAndStyles();
    void MakeDoorBlock();
    void DrawGrid();
    void DrawFurniture();
    void DrawWallsAndOpenings();
    void PlaceDoors();
    void LabelRooms();
    void DrawLegend();
    void DrawNorthArrow();
    void DrawSheet();
    void FinishSettings();
    bool CheckGlyphs(CString& error) const;

    // Plan metres to sheet millimetres.
    static CPoint2D Plan(double x, double y);
    void On(CLayer* layer);
    CEntity* Add(CEntity* e);
    void Line(const CPoint2D& a, const CPoint2D& b);
    void Rect(const CPoint2D& a, const CPoint2D& b);
    void Outline(const std::vector<CPoint2D>& corners);
    void Circle(const CPoint2D& centre, double radius, double ratio = 1.0, double rotation = 0.0);
    CTextEntity* Text(const CPoint2D& at, double height, const CString& text, CTextStyle* style);
    // Centred on centre.x; on the baseline centre.y, or with middle centred
    // on it both ways.
    CTextEntity* CentredText(const CPoint2D& centre, double height, const CString& text,
                             CTextStyle* style, bool middle = false);
    void Door(const CPoint2D& hinge, double width, double rotation);

    CKorvexCADDoc& m_doc;
    CLinetype* m_center = nullptr;
    CLinetype* m_hidden = nullptr;
    CLayer* m_zero = nullptr;
    CLayer* m_walls = nullptr;
    CLayer* m_doors = nullptr;
    CLayer* m_windows = nullptr;
    CLayer* m_fittings = nullptr;
    CLayer* m_centreLines = nullptr;
    CLayer* m_hiddenLines = nullptr;
    CLayer* m_text = nullptr;
    CLayer* m_sheet = nullptr;
    CTextStyle* m_standard = nullptr;
    CTextStyle* m_roman = nullptr;
};
