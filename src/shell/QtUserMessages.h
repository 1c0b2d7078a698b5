#pragma once

#include "platform/core/UserMessages.h"

class QWidget;

// Message boxes on the screen, over the main window.
class CQtUserMessages : public IUserMessages {
public:
    explicit CQtUserMessages(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    int MessageBox(const CString& text, const CString& caption, unsigned type) override;

private:
    QWidget* m_parent;
};
