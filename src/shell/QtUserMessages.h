#pragma once

#include "msg/ModalUserMessages.h"

#include <functional>

class QWidget;

// Message boxes on the screen, over the main window, answered on our loop.
class CQtUserMessages : public CModalUserMessages {
public:
    explicit CQtUserMessages(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    // Every text shown, as it shows (the command line keeps them).
    std::function<void(const CString& text)> told;

protected:
    std::unique_ptr<CMessageBoxDialog> MakeBox(const CString& text, const CString& caption,
                                               unsigned type) override;

private:
    QWidget* m_parent;
};
