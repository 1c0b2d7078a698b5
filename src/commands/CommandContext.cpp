/*
 * Forwards what a command asks for to the view, looking up the document on each call rather than
 * keeping it. The scope pairs the view's begin and end calls around a command, so an early return
 * ends it properly too.
 */
#include "commands/CommandContext.h"

#include "display/CommandLine.h"
#include "display/KorvexCADView.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"

CCommandContext::CCommandContext(CKorvexCADView& view) : m_view(view) {}

CKorvexCADDoc* CCommandContext::Document() const {
    return m_view.GetDocument();
}

CPointInput& CCommandContext::Input() const {
    return m_view.Input();
}

CPreview& CCommandContext::Preview() const {
    return m_view.Preview();
}

const CEntityList& CCommandContext::Selection() const {
    // One shared empty list, so that a reference can be returned even without a document.
    static const CEntityList kNone(false);
    const CKorvexCADDoc* doc = Document();
    return doc ? doc->m_selection : kNone;
}

void CCommandContext::Tell(const CString& line) const {
    m_view.CommandLine().Tell(line);
}

void CCommandContext::ShowStatus(const CString& line) const {
    if (CViewHost* host = m_view.GetHost())
        host->ShowStatusText(line);
}

void CCommandContext::BeginCommand(int commandId) {
    m_view.BeginCommand(commandId);
}

void CCommandContext::EndCommand() {
    m_view.EndCommand();
}

CCommandScope::CCommandScope(CCommandContext& context, int commandId) : m_context(context) {
    m_context.BeginCommand(commandId);
}

// The selection is cleared before the repaint, so the entities are redrawn unselected, and the
// view hears of the end last.
CCommandScope::~CCommandScope() {
    CKorvexCADDoc* doc = m_context.Document();
    if (doc && !doc->m_selection.IsEmpty()) {
        doc->ClearSelection();
        m_context.Preview().Repaint();
    }
    m_context.EndCommand();
}
