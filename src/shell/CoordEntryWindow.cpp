/*
 * Builds the coordinate-entry window from Qt widgets and connects it to the dialog logic in
 * CCoordEntryDlg. Typed text is written straight into the shared entry, while the check boxes and
 * the "No input" button post WM_COMMAND messages to the dialog. In the other direction
 * OnEntryChanged copies the entry's state into the widgets. The factory at the end returns the
 * window as a plain CCoordEntryDlg, so callers need to know nothing of the widgets.
 */
#include "shell/CoordEntryWindow.h"

#include "qt/QtDialog.h"
#include "shell/QtStrings.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The window, made before the dialog that shows it.
struct CoordEntryWidgets {
    // The window owns every widget created here through Qt's parent links, so the raw pointers
    // below stay valid as long as it lives.
    explicit CoordEntryWidgets(QWidget* parent) : window(new QDialog(parent)) {
        window->setObjectName(QStringLiteral("coordEntryDlg"));
        window->setWindowTitle(QStringLiteral("Enter Coordinates"));
        auto* grid = new QGridLayout(window.get());
        prompt = new QLabel(window.get());
        prompt->setWordWrap(true);
        grid->addWidget(prompt, 0, 0, 1, 4);
        relative = new QCheckBox(QStringLiteral("Relative"), window.get());
        relative->setObjectName(QStringLiteral("relative"));
        polar = new QCheckBox(QStringLiteral("Polar"), window.get());
        polar->setObjectName(QStringLiteral("polar"));
        noInput = new QPushButton(QStringLiteral("No input"), window.get());
        noInput->setObjectName(QStringLiteral("noInput"));
        // Push buttons in a QDialog are auto-default unless told otherwise; turning it off keeps
        // Enter in an edit from choosing "No input".
        noInput->setAutoDefault(false);
        grid->addWidget(relative, 1, 0, 1, 2);
        grid->addWidget(polar, 1, 2);
        grid->addWidget(noInput, 1, 3);
        xLabel = new QLabel(window.get());
        xEdit = new QLineEdit(window.get());
        xEdit->setObjectName(QStringLiteral("xEdit"));
        yLabel = new QLabel(window.get());
        yEdit = new QLineEdit(window.get());
        yEdit->setObjectName(QStringLiteral("yEdit"));
        grid->addWidget(xLabel, 2, 0);
        grid->addWidget(xEdit, 2, 1);
        grid->addWidget(yLabel, 2, 2);
        grid->addWidget(yEdit, 2, 3);
        // Where a command's own fields go.
        placeholder = new QWidget(window.get());
        placeholder->hide();
        grid->addWidget(placeholder, 3, 0, 1, 4);
        auto* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window.get());
        grid->addWidget(buttons, 4, 0, 1, 4);
        // OK and Cancel go directly to the QDialog's slots, unlike the other buttons, which are
        // connected later and post commands.
        QObject::connect(buttons, &QDialogButtonBox::accepted, window.get(), &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, window.get(), &QDialog::reject);
    }
    std::unique_ptr<QDialog> window;
    QLabel* prompt;
    QCheckBox* relative;
    QCheckBox* polar;
    QPushButton* noInput;
    QLabel* xLabel;
    QLineEdit* xEdit;
    QLabel* yLabel;
    QLineEdit* yEdit;
    QWidget* placeholder;
};

// The order of the bases matters: the widgets are constructed first, because CQtDialogOf receives
// window.get() in its constructor. Destruction runs the other way, so the window outlasts the
// dialog part that uses it.
class CCoordEntryWindow : private CoordEntryWidgets, public CQtDialogOf<CCoordEntryDlg> {
public:
    CCoordEntryWindow(QWidget* parent, const CPoint2D& base, const CPoint2D& def, unsigned help,
                      int flags)
        : CoordEntryWidgets(parent), CQtDialogOf(window.get(), nullptr, base, def, help, flags) {
        // The edits are the fields; the buttons post their commands.
        QObject::connect(xEdit, &QLineEdit::textChanged, window.get(),
                         [this](const QString& t) { Entry().xText = t.toStdU16String(); });
        // textChanged also fires for setText, so a text set from the entry is written back to it;
        // as both are the same, nothing changes.
        QObject::connect(yEdit, &QLineEdit::textChanged, window.get(),
                         [this](const QString& t) { Entry().yText = t.toStdU16String(); });
        // The high word is 0, as in a button's click notification. The lambda is local to the
        // constructor, so the connections below hold copies of it; with the window as their
        // context, they end when it is destroyed.
        auto post = [this](UINT id) { PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); };
        // clicked is emitted for the user's action but not for setChecked. With toggled,
        // OnEntryChanged would post the command again each time it set the box.
        QObject::connect(polar, &QCheckBox::clicked, window.get(), [post] { post(kPolarCheck); });
        QObject::connect(relative, &QCheckBox::clicked, window.get(),
                         [post] { post(kRelativeCheck); });
        QObject::connect(noInput, &QPushButton::clicked, window.get(),
                         [post] { post(kNoInputButton); });
    }

protected:
    bool OnInitDialog() override {
        if (!CCoordEntryDlg::OnInitDialog())
            return false;
        // A command may bring its own fields as an embedded panel, which is attached to the
        // placeholder. Without one the placeholder stays hidden and its grid row takes up no room.
        if (CEmbeddedPanel* panel = Entry().embedded) {
            placeholder->show();
            const QRect r = placeholder->geometry();
            panel->Attach(placeholder, RECT{r.left(), r.top(), r.right(), r.bottom()});
        }
        xEdit->setText(QString::fromStdU16String(Entry().xText));
        yEdit->setText(QString::fromStdU16String(Entry().yText));
        // With the proposed text selected, the first character typed replaces it.
        xEdit->setFocus();
        xEdit->selectAll();
        return true;
    }
    void OnEntryChanged() override {
        // The entry decides what is shown: a click has already flipped the box on screen, and
        // setChecked brings it back in line with the entry.
        const CCoordEntry& e = Entry();
        prompt->setText(ToQString(e.prompt));
        polar->setText(ToQString(e.polarText));
        polar->setChecked(e.polar);
        relative->setChecked(e.relative);
        relative->setVisible(e.relativeShown);
        polar->setEnabled(e.checksEnabled);
        relative->setEnabled(e.checksEnabled);
        xLabel->setText(ToQString(e.xLabel));
        yLabel->setText(ToQString(e.yLabel));
        // The second label and field appear or vanish together, so an entry that needs one number
        // shows a single field.
        yLabel->setVisible(e.yShown);
        yEdit->setVisible(e.yShown);
        // Ticking Relative may show the same point in other numbers.
        if (xEdit->text() != QString::fromStdU16String(e.xText))
            xEdit->setText(QString::fromStdU16String(e.xText));
        // The comparison spares the cursor: setText would move it to the end, which would disturb
        // someone editing in the middle of the text.
        if (yEdit->text() != QString::fromStdU16String(e.yText))
            yEdit->setText(QString::fromStdU16String(e.yText));
    }
};
} // namespace

std::unique_ptr<CCoordEntryDlg> MakeCoordEntryWindow(QWidget* parent, const CPoint2D& base,
                                                     const CPoint2D& def, unsigned help,
                                                     int flags) {
    // The caller owns the result, and with it the Qt window and all its widgets.
    return std::make_unique<CCoordEntryWindow>(parent, base, def, help, flags);
}
