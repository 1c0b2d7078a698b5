#pragma once

#include "display/view/CoordEntry.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The coordinate-entry panel (dialog 163): a point, an angle or a distance
// typed instead of tapped. What it shows and computes is CCoordEntry's; this
// is its window. It runs modally on our own message loop, so posted messages,
// timers and scripts go on while it is open.
class CCoordEntryDlg : public QDialog {
public:
    CCoordEntryDlg(const CPoint2D& basePoint, const CPoint2D& defaultPoint, unsigned helpId,
                   int flags, QWidget* parent = nullptr);

    // Shows the panel and pumps our messages until it closes: 1 with a point
    // (Value), 2 cancelled, 7 "No input".
    int DoModal();
    CPoint2D Value() const { return m_value; }
    const CCoordEntry& Entry() const { return m_entry; }

    QLineEdit* XEdit() const { return m_xEdit; }
    QLineEdit* YEdit() const { return m_yEdit; }
    QCheckBox* PolarCheck() const { return m_polar; }
    QCheckBox* RelativeCheck() const { return m_relative; }
    QPushButton* NoInputButton() const { return m_noInput; }
    QPushButton* OkButton() const { return m_ok; }

    void accept() override;
    void reject() override;

private:
    void Show();
    void Close(int result);

    CCoordEntry m_entry;
    CPoint2D m_value;
    QLabel* m_prompt;
    QCheckBox* m_relative;
    QCheckBox* m_polar;
    QPushButton* m_noInput;
    QPushButton* m_ok;
    QLabel* m_xLabel;
    QLineEdit* m_xEdit;
    QLabel* m_yLabel;
    QLineEdit* m_yEdit;
    QWidget* m_placeholder;
    int m_result = 0;
};

// What GetPoint runs for "Enter required data via dialogue".
int RunCoordEntryDlg(QWidget* parent, const CPoint2D& basePoint, const CPoint2D& defaultPoint,
                     CPoint2D& out, unsigned helpId, int flags);
