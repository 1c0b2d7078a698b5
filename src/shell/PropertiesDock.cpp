#include "shell/PropertiesDock.h"

#include "core/UserMessages.h"
#include "msg/MessagePump.h"
#include "resources/StringTable.h"
#include "shell/QtStrings.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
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
    m_table = new QTableWidget(0, 2, body);
    m_table->setObjectName(QStringLiteral("propertiesTable"));
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(m_table, 1);
    setWidget(body);
    Rebuild();
    m_idleId = ThreadMessagePump().AddIdleHandler([this](long count) {
        if (count == 0 && isVisible())
            Update();
        return false;
    });
}

CPropertiesDock::~CPropertiesDock() {
    ThreadMessagePump().RemoveIdleHandler(m_idleId);
}

void CPropertiesDock::Update() {
    if (m_committing)
        return;
    const bool busy = !m_sheet.IsEditable();
    if (m_sheet.Refresh())
        Rebuild();
    m_table->setEnabled(!busy);
}

QWidget* CPropertiesDock::Editor(PropertyKind kind) const {
    for (std::size_t i = 0; i < m_shownKinds.size(); ++i)
        if (m_shownKinds[i] == kind)
            return m_table->cellWidget(static_cast<int>(i), 1);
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
        m_table->setRowCount(static_cast<int>(rows.size()));
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            MakeEditor(i, rows[static_cast<std::size_t>(i)]);
        m_shownKinds = kinds;
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        ShowValue(m_table->cellWidget(i, 1), rows[static_cast<std::size_t>(i)]);
    m_rebuilding = false;
}

void CPropertiesDock::MakeEditor(int at, const CPropertyRow& row) {
    const PropertyKind kind = row.kind;
    auto* label = new QTableWidgetItem(ToQString(row.label));
    label->setFlags(Qt::ItemIsEnabled);
    m_table->setItem(at, 0, label);
    const QString name = QStringLiteral("property%1").arg(static_cast<int>(kind));
    if (!row.choices.empty()) {
        auto* combo = new QComboBox(m_table);
        combo->setObjectName(name);
        combo->setEditable(!row.onlyChoices);
        connect(combo, &QComboBox::textActivated, this,
                [this, kind](const QString& text) { Commit(kind, text); });
        if (QLineEdit* edit = combo->lineEdit())
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, kind, edit] { Commit(kind, edit->text()); });
        m_table->setCellWidget(at, 1, combo);
    } else {
        auto* edit = new QLineEdit(m_table);
        edit->setObjectName(name);
        connect(edit, &QLineEdit::editingFinished, this,
                [this, kind, edit] { Commit(kind, edit->text()); });
        m_table->setCellWidget(at, 1, edit);
    }
}

void CPropertiesDock::ShowValue(QWidget* editor, const CPropertyRow& row) {
    const QSignalBlocker quiet(editor);
    const QString value = ToQString(row.value);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker quietLine(combo->lineEdit());
        combo->clear();
        for (const CString& choice : row.choices)
            combo->addItem(ToQString(choice));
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
    if (!row || (!row->differs && ToQString(row->value) == text))
        return;
    m_committing = true;
    // Outside the editor's own signal: a refusal's box runs a loop of its
    // own, and the editors are made afresh.
    QTimer::singleShot(0, this, [this, kind, text] {
        const CPropertyRefusal refusal = m_sheet.Apply(kind, FromQString(text));
        if (refusal)
            AfxMessageBox(refusal.message, MB_OK | refusal.icon);
        m_committing = false;
        m_sheet.Refresh();
        Rebuild();
    });
}
