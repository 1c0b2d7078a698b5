/*
 * Keeps the links between a document and its views matched on both sides, and resets or renames
 * the document.
 */
#include "core/Document.h"

CDocument::~CDocument() {
    for (CView* v : m_views)
        v->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_pathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetPathName(const CString& path) {
    m_pathName = path;
    // The title is the file name without its folder.
    m_title = path.Mid(path.ReverseFind(u'/') + 1);
}

void CDocument::AddView(CView* view) {
    // Leaving the former document first keeps the view out of two lists; adding it again to the
    // same document moves it to the end.
    if (view->m_pDocument)
        view->m_pDocument->RemoveView(view);
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    if (view->m_pDocument == this)
        view->m_pDocument = nullptr;
}
