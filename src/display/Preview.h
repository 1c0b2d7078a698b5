#pragma once

class CEntity;
class CEntityList;
class CKorvexCADView;

// What a command draws straight onto the view's window, past the back
// buffer: previews and highlights in XOR mode, which a second drawing
// erases, and new entities drawn once in copy mode until the next paint
// covers them. Without a drawing nothing is drawn.
class CPreview {
public:
    explicit CPreview(CKorvexCADView& view) : m_view(view) {}
    CPreview(const CPreview&) = delete;
    CPreview& operator=(const CPreview&) = delete;

    void DrawXor(CEntity& e);
    void DrawCopy(CEntity& e);
    // The entity in the other selection state: drawing it again restores it.
    void FlipHighlight(CEntity& e);
    void DrawXorAll(CEntityList& set);
    // Draws the set in XOR mode until a pen move waits; returns how many
    // entities the pass drew. EraseSet draws that many again.
    int DrawSet(CEntityList& set);
    void EraseSet(CEntityList& set, int count);
    // Asks for a paint, which replaces everything drawn here by the picture.
    void Repaint();

private:
    CKorvexCADView& m_view;
};
