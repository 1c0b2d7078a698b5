#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "core/Types.h"

#include <algorithm>
#include <vector>

class CArchive;
class CDocument;

// A view of a document. The document tells its views when their rendered
// picture no longer matches the drawing.
class CView : public CObject {
public:
    CDocument* GetDocument() const { return m_pDocument; }
    virtual void DropBackBuffer() {}

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

// The document half of the document/view framework: the modified flag, the
// path and title, and the views that show it.
class CDocument : public CObject {
public:
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive&) {}

    BOOL IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified; }

    const CString& GetPathName() const { return m_pathName; }
    void SetPathName(const CString& path);
    const CString& GetTitle() const { return m_title; }
    void SetTitle(const CString& title) { m_title = title; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }

private:
    BOOL m_modified = FALSE;
    CString m_pathName;
    CString m_title;
    std::vector<CView*> m_views;
};
