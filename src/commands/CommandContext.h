#pragma once

class CEntityList;
class CString;
class CKorvexCADDoc;
class CKorvexCADView;
class CPointInput;
class CPreview;

// What a command is given, and all it may touch: the drawing, the point
// input, the preview and the selection. Commands start here.
//
// - The drawing changes only through the document's operations, which tell
//   the views' pictures, the spatial index and the undo history; the history
//   makes the step and marks the drawing modified, so a command neither
//   records nor marks anything itself.
// - Points come only from the point input, which waits in a nested message
//   loop; any command that does not replace a running one may run inside
//   that wait (zoom, the grid and snap switches, the property dialogs). Such
//   an inner command never deletes or changes an entity an outer command
//   holds (picked, being drawn, highlighted); the window and the settings it
//   may change, since the outer command reads them afresh at its next point.
// - The screen is drawn on only through the preview: XOR previews and
//   highlights that the command erases again, new entities drawn once, and a
//   repaint. The window onto the drawing, the scroll bars, the back buffer
//   and the tool bar belong to the view, and the bracket (CCommandScope) is
//   the only way a command tells the view it runs. What it has to say goes
//   to the command line's log (Tell).
class CCommandContext {
public:
    explicit CCommandContext(CKorvexCADView& view);
    CCommandContext(const CCommandContext&) = delete;
    CCommandContext& operator=(const CCommandContext&) = delete;

    // Null without a drawing.
    CKorvexCADDoc* Document() const;
    CPointInput& Input() const;
    CPreview& Preview() const;
    // The picked entities, in the order they were picked; empty without a
    // drawing.
    const CEntityList& Selection() const;
    // A line in the command line's log: what a command tells the user
    // without stopping him (a refused pick, a result).
    void Tell(const CString& line) const;
    // A result shown on the status line too.
    void ShowStatus(const CString& line) const;

private:
    friend class CCommandScope;
    void BeginCommand(int commandId);
    void EndCommand();

    CKorvexCADView& m_view;
};

// The bracket of every command: its button shows pressed while it runs, and
// however it ends, whatever is still selected is deselected and the view
// repainted.
class CCommandScope {
public:
    CCommandScope(CCommandContext& context, int commandId);
    ~CCommandScope();
    CCommandScope(const CCommandScope&) = delete;
    CCommandScope& operator=(const CCommandScope&) = delete;

private:
    CCommandContext& m_context;
};
