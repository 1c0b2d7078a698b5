/*
 * Shows the property sheet's rows as labelled fields and carries the user's edits back to it. An
 * idle handler polls the sheet and rebuilds when Refresh reports a change; edits go through
 * Commit, which applies them from a zero timer and then rebuilds. Two flags keep these directions
 * apart: m_committing holds off polling and further edits while one is pending, and m_rebuilding
 * keeps values being filled in from counting as edits.
 */
#include "shell/PropertiesDock.h"

#include "core/UserMessages.h"
#include "msg/MessagePump.h"
#include "resources/StringTable.h"
#include "shell/QtStrings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

CPropertiesDock::CPropertiesDock(CKorvexCADView& view, QWidget* parent)
    : QDockWidget(ToQString(LoadString(IDS_PROP_TITLE)), parent), m_sheet(view) {
    setObjectName(QStringLiteral("properties"));
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(2, 2, 2, 2);
    m_heading = new QLabel(body);
    m_heading->setObjectName(QStringLiteral("propertiesHeading"));
    m_heading->setWordWrap(true);
    column->addWidget(m_heading);
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rowsHolder = new QWidget(scroll);
    m_rowsHolder->setObjectName(QStringLiteral("propertiesRows"));
    m_grid = new QGridLayout(m_rowsHolder);
    m_grid->setContentsMargins(0, 0, 2, 0);
    m_grid->setColumnStretch(1, 1);
    // With no rows, the empty row 0 takes the height. Rebuild moves the stretch down: with three
    // rows, rows 0 to 2 get 0 and row 3 gets 1.
    m_grid->setRowStretch(0, 1);
    scroll->setWidget(m_rowsHolder);
    column->addWidget(scroll, 1);
    setWidget(body);
    Rebuild();
    m_idleId = ThreadMessagePump().AddIdleHandler([this](long count) {
        if (count == 0 && isVisible())
            Update();
        return false;
    });
}

// The idle handler captured this, so it must be gone before the dock is.
CPropertiesDock::~CPropertiesDock() {
    ThreadMessagePump().RemoveIdleHandler(m_idleId);
}

void CPropertiesDock::Update() {
    // Typed text waiting to be applied must stay in its field; a rebuild now could put the sheet's
    // old value over it.
    if (m_committing)
        return;
    const bool busy = !m_sheet.IsEditable();
    if (m_sheet.Refresh())
        Rebuild();
    // Set on each pass, even without a rebuild, so the fields follow the sheet's editable state.
    // Disabling the holder disables the editors in it together.
    m_rowsHolder->setEnabled(!busy);
}

// m_shownKinds and m_editors run in step, index for index. Null when no row of that kind is shown.
QWidget* CPropertiesDock::Editor(PropertyKind kind) const {
    for (std::size_t i = 0; i < m_shownKinds.size(); ++i)
        if (m_shownKinds[i] == kind)
            return m_editors[i];
    return nullptr;
}

void CPropertiesDock::Rebuild() {
    m_rebuilding = true;
    QString heading = ToQString(m_sheet.Heading());
    if (!m_sheet.IsEmpty() && !m_sheet.IsEditable())
        heading += u'\n' + ToQString(LoadString(IDS_PROP_BUSY));
    m_heading->setText(heading);
    const std::vector<CPropertyRow>& rows = m_sheet.Rows();
    std::vector<PropertyKind> kinds;
    for (const CPropertyRow& row : rows)
        kinds.push_back(row.kind);
    // The same rows keep their editors, so a field being typed into elsewhere
    // keeps the keyboard.
    if (kinds != m_shownKinds) {
        // Deleted at once, so Rebuild must not run inside a signal of one of these editors;
        // Commit's timer sees to that.
        for (QWidget* w : m_labels)
            delete w;
        for (QWidget* w : m_editors)
            delete w;
        m_labels.clear();
        m_editors.clear();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            MakeRow(i, rows[static_cast<std::size_t>(i)]);
        // What is left of the height stays below the rows.
        for (int i = 0; i <= static_cast<int>(rows.size()); ++i)
            m_grid->setRowStretch(i, i == static_cast<int>(rows.size()) ? 1 : 0);
        m_shownKinds = kinds;
    }
    // Kept editors are filled again too, since values can change while the kinds stay the same.
    for (std::size_t i = 0; i < rows.size(); ++i)
        ShowValue(m_editors[i], rows[i]);
    m_rebuilding = false;
}

// The label and the sort of editor are settled here and last until the kinds change; ShowValue
// renews only the value and the choices.
void CPropertiesDock::MakeRow(int at, const CPropertyRow& row) {
    const PropertyKind kind = row.kind;
    auto* label = new QLabel(ToQString(row.label), m_rowsHolder);
    m_grid->addWidget(label, at, 0);
    m_labels.push_back(label);
    const QString name = QStringLiteral("property%1").arg(static_cast<int>(kind));
    QWidget* editor = nullptr;
    if (!row.choices.empty()) {
        auto* combo = new QComboBox(m_rowsHolder);
        combo->setEditable(!row.onlyChoices);
        // Narrow enough for the dock; the list opens as wide as it needs.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(4);
        connect(combo, &QComboBox::textActivated, this,
                [this, kind](const QString& text) { Commit(kind, text); });
        // Only an editable combo has a line edit. A pick and the end of typing can both report the
        // same entry; Commit drops the second.
        if (QLineEdit* edit = combo->lineEdit())
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, kind, edit] { Commit(kind, edit->text()); });
        editor = combo;
    } else {
        auto* edit = new QLineEdit(m_rowsHolder);
        connect(edit, &QLineEdit::editingFinished, this,
                [this, kind, edit] { Commit(kind, edit->text()); });
        editor = edit;
    }
    editor->setObjectName(name);
    editor->setMinimumWidth(0);
    label->setBuddy(editor);
    m_grid->addWidget(editor, at, 1);
    m_editors.push_back(editor);
}

void CPropertiesDock::ShowValue(QWidget* editor, const CPropertyRow& row) {
    const QSignalBlocker quiet(editor);
    const QString value = ToQString(row.value);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The line edit is an object of its own, so blocking the combo does not silence it. For a
        // fixed list it is null, which QSignalBlocker accepts.
        const QSignalBlocker quietLine(combo->lineEdit());
        combo->clear();
        for (const CString& choice : row.choices)
            combo->addItem(ToQString(choice));
        // A fixed list can show only its own items: with choices A and B and value C, C is added
        // and selected at index 2. An editable combo gets the value as text instead.
        if (row.onlyChoices && combo->findText(value) < 0)
            combo->addItem(value);
        combo->setCurrentIndex(combo->findText(value));
        if (combo->isEditable())
            combo->setEditText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(value);
    }
}

void CPropertiesDock::Commit(PropertyKind kind, const QString& text) {
    if (m_committing || m_rebuilding)
        return;
    const CPropertyRow* row = m_sheet.Row(kind);
    // Leaving a field untouched also ends its editing, so text equal to the value is dropped. A
    // row marked as differing lets even equal text through.
    if (!row || (!row->differs && ToQString(row->value) == text))
        return;
    // Set before the timer runs, so an edit arriving meanwhile is dropped, not queued. It stays
    // set while a refusal's box is open.
    m_committing = true;
    // Outside the editor's own signal: a refusal's box runs a loop of its
    // own, and the editors are made afresh.
    QTimer::singleShot(0, this, [this, kind, text] {
        const CPropertyRefusal refusal = m_sheet.Apply(kind, FromQString(text));
        if (refusal)
            AfxMessageBox(refusal.message, MB_OK | refusal.icon);
        m_committing = false;
        // Refresh's result is not asked for: after a refusal the sheet may be unchanged, yet the
        // refused text must give way to its value.
        m_sheet.Refresh();
        Rebuild();
    });
}
