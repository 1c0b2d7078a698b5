/*
 * Puts the text entry dialog's logic, CTextEntryDlg, behind a Qt window. Data runs both ways: user
 * edits go from the widgets into the dialog's strings or its On... handlers, and controlsChanged
 * runs Show, which copies the dialog's state back to the widgets. m_syncing keeps Show's own
 * change of the text edit from coming back as typing. The widgets are made before the dialog part,
 * which needs the window in its constructor.
 */
#include "shell/TextEntryWindow.h"

#include "qt/QtDialog.h"
#include "shell/QtStrings.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace {

// The edit shows CR LF line breaks as the control's; Qt's plain text edit
// keeps LF, so the window converts at its edge.
QString ShownText(const CString& s) {
    // Drops every CR, so "a\r\nb" is shown as "a\nb".
    return ToQString(s).remove(QLatin1Char('\r'));
}

// The reverse of ShownText: "a\nb" becomes "a\r\nb". It works on a copy because QString::replace
// changes the string in place. The input must hold bare LF, as toPlainText gives it; a CR LF would
// come out with two CRs.
CString TypedText(const QString& s) {
    QString t = s;
    return FromQString(t.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

// The window, made before the dialog that shows it.
struct TextEntryWidgets {
    explicit TextEntryWidgets(QWidget* parent) : window(new QDialog(parent)) {
        window->setObjectName(QStringLiteral("textEntry%1").arg(IDD_TEXT_ENTRY));
        window->setWindowTitle(QStringLiteral("Enter Text"));
        auto* grid = new QGridLayout(window.get());
        textEdit = new QPlainTextEdit(window.get());
        textEdit->setObjectName(QStringLiteral("edit%1").arg(IDC_TE_TEXT));
        // Tab moves to the next field instead of entering a tab character in the text.
        textEdit->setTabChangesFocus(true);
        auto* textLabel = new QLabel(QStringLiteral("&Text:"), window.get());
        textLabel->setBuddy(textEdit);
        grid->addWidget(textLabel, 0, 0, 1, 4);
        grid->addWidget(textEdit, 1, 0, 1, 4);
        styleCombo = new QComboBox(window.get());
        styleCombo->setObjectName(QStringLiteral("combo%1").arg(IDC_TE_STYLE));
        // Places a label and its widget side by side, so column is the label's and the widget
        // takes the next one. The buddy makes the label's & key focus the widget.
        auto add = [&](const char* label, QWidget* w, int row, int column) {
            auto* l = new QLabel(QString::fromLatin1(label), window.get());
            l->setBuddy(w);
            grid->addWidget(l, row, column);
            grid->addWidget(w, row, column + 1);
        };
        add("&Style:", styleCombo, 2, 0);
        const UINT ids[4] = {IDC_TE_HEIGHT, IDC_TE_ROTATION, IDC_TE_WIDTH, IDC_TE_OBLIQUE};
        const char* labels[4] = {"&Height:", "&Rotation:", "&Width factor:", "&Oblique angle:"};
        for (int i = 0; i < 4; ++i) {
            fields[i] = new QLineEdit(window.get());
            fields[i]->setObjectName(QStringLiteral("edit%1").arg(ids[i]));
            // Fills two rows of two pairs: i = 1 gives row 3, column 2, and i = 2 gives row 4,
            // column 0.
            add(labels[i], fields[i], 3 + i / 2, (i % 2) * 2);
        }
        buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window.get());
        grid->addWidget(buttons, 5, 0, 1, 4);
        QObject::connect(buttons, &QDialogButtonBox::accepted, window.get(), &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, window.get(), &QDialog::reject);
    }
    std::unique_ptr<QDialog> window;
    QPlainTextEdit* textEdit;
    QComboBox* styleCombo;
    QLineEdit* fields[4]; // height, rotation, width, oblique
    QDialogButtonBox* buttons;
};

// The order of the bases matters. TextEntryWidgets comes first so that window exists when
// CQtDialogOf is given it, and since bases are destroyed in reverse, the dialog part goes before
// its window.
class CTextEntryWindow : private TextEntryWidgets, public CQtDialogOf<CTextEntryDlg> {
public:
    CTextEntryWindow(QWidget* parent, CTextStyleTable& styles, CTextStyle* style)
        : TextEntryWidgets(parent), CQtDialogOf<CTextEntryDlg>(window.get(), nullptr, styles,
                                                               style) {
        controlsChanged = [this] { Show(); };
        focusText = [this] {
            textEdit->setFocus();
            textEdit->selectAll();
        };
        // textChanged also fires for setPlainText, hence the m_syncing test. Without it, Show
        // would write the text back into the dialog while copying it out.
        QObject::connect(textEdit, &QPlainTextEdit::textChanged, [this] {
            if (!m_syncing)
                text = TypedText(textEdit->toPlainText());
        });
        // textEdited comes only from the user's typing, not from setText, so these four fields
        // need no m_syncing test. Height and rotation go through handlers, while width and oblique
        // are just stored.
        QObject::connect(fields[0], &QLineEdit::textEdited,
                         [this](const QString& t) { OnHeightEdited(FromQString(t)); });
        QObject::connect(fields[1], &QLineEdit::textEdited,
                         [this](const QString& t) { OnRotationEdited(FromQString(t)); });
        QObject::connect(fields[2], &QLineEdit::textEdited,
                         [this](const QString& t) { widthText = FromQString(t); });
        QObject::connect(fields[3], &QLineEdit::textEdited,
                         [this](const QString& t) { obliqueText = FromQString(t); });
        QObject::connect(styleCombo, &QComboBox::activated, [this](int i) { OnStyleChosen(i); });
    }

private:
    void Show() {
        m_syncing = true;
        // Written only when it differs, because setPlainText moves the caret to the start and
        // clears the undo history. After a keystroke both sides already match, so typing goes on
        // undisturbed.
        if (ShownText(text) != textEdit->toPlainText())
            textEdit->setPlainText(ShownText(text));
        QComboBox* combo = styleCombo;
        if (combo->count() != static_cast<int>(styles.size())) {
            combo->clear();
            for (const auto& item : styles)
                combo->addItem(ToQString(item.name));
        }
        // Set after any refill, since clear and addItem change the current row. It doesn't emit
        // activated, so OnStyleChosen isn't run from here.
        combo->setCurrentIndex(styleIndex);
        // In the order of fields. As with the text, an equal field is left alone to keep its
        // caret.
        const CString* values[4] = {&heightText, &rotationText, &widthText, &obliqueText};
        for (int i = 0; i < 4; ++i)
            if (fields[i]->text() != ToQString(*values[i]))
                fields[i]->setText(ToQString(*values[i]));
        m_syncing = false;
    }

    bool m_syncing = false;
};

} // namespace

std::unique_ptr<CTextEntryDlg> MakeTextEntryWindow(QWidget* parent, CTextStyleTable& styles,
                                                   CTextStyle* style) {
    return std::make_unique<CTextEntryWindow>(parent, styles, style);
}
