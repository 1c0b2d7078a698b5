/*
 * Shows the panel's layers in a docked table and turns clicks, popup choices and buttons into
 * messages that the dock posts to itself. The handlers mapped in the constructor take those
 * messages and let the panel do the work. The panel calls back to mark the table stale, and the
 * next idle pass fills it again; New and Rename fill it at once because they must select a row.
 * Between a change and the refill the table can differ from the panel's rows, so row numbers are
 * checked and a popup's choice is carried by layer name.
 */
#include "shell/LayerPanelDock.h"

#include "core/Numbers.h"
#include "dialogs/LinePropertiesDlg.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "msg/FrameWnd.h"
#include "msg/MessagePump.h"
#include "shell/LayerListWidget.h"
#include "shell/PropertyDialogs.h"
#include "shell/QtStrings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string_view>

namespace {

// The dock's own messages: a click on a cell, a look chosen in a popup, the
// buttons.
enum : UINT {
    kMsgClick = WM_USER + 0x120,
    kMsgLook,
    kMsgNew,
    kMsgRename,
    kMsgDelete,
};

QIcon Swatch(COLORREF rgb, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb))));
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pixmap);
}

// Any negative weight means the default; others show with two decimals, so 0.25 gives "0.25 mm"
// and -3.0 gives "Default". Zero is a weight of its own and shows as "0.00 mm".
QString LineweightText(double lineweight) {
    return lineweight < 0 ? QStringLiteral("Default")
                          : QString::number(lineweight, 'f', 2) + QStringLiteral(" mm");
}

} // namespace

CLayerPanelDock::CLayerPanelDock(CKorvexCADDoc& doc, CFrameWnd& frame, bool highResolution,
                                 QWidget* parent)
    : QDockWidget(QStringLiteral("Layers"), parent), m_doc(doc), m_panel(doc),
      m_large(highResolution) {
    setObjectName(QStringLiteral("layerPanel"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    m_table = new QTableWidget(0, kColumns, content);
    m_table->setObjectName(QStringLiteral("layerTable"));
    // The switch columns are as narrow as their icons; their headers tell
    // what they are in a tip.
    const char* const headers[kColumns] = {"", "Name", "", "", "Colour", "Linetype", "Lineweight"};
    const char* const tips[kColumns] = {"Current", "", "Frozen", "Locked", "", "", ""};
    for (int c = 0; c < kColumns; ++c) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(headers[c]));
        header->setToolTip(QString::fromUtf8(tips[c]));
        m_table->setHorizontalHeaderItem(c, header);
    }
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    m_name = new QLineEdit(content);
    m_name->setObjectName(QStringLiteral("layerPanelName"));
    m_name->setPlaceholderText(QStringLiteral("Layer name"));
    m_new = new QPushButton(QStringLiteral("New"), content);
    m_new->setObjectName(QStringLiteral("layerPanelNew"));
    m_rename = new QPushButton(QStringLiteral("Rename"), content);
    m_rename->setObjectName(QStringLiteral("layerPanelRename"));
    m_delete = new QPushButton(QStringLiteral("Delete"), content);
    m_delete->setObjectName(QStringLiteral("layerPanelDelete"));
    // The name on a line of its own, so a narrow dock still shows it.
    layout->addWidget(m_name);
    for (QPushButton* b : {m_new, m_rename, m_delete}) {
        // Keeps the buttons from taking the Enter key, which the name field uses to ask for a new
        // layer.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    setWidget(content);

    // A posted message can arrive after a command has started, so the panel gets its own way to
    // ask whether one is running. Disabling the widgets at idle does not cover messages already
    // queued.
    m_panel.busy = [&frame] { return frame.runningCommandId != 0; };
    // Only a flag is set, so several changes before the next idle pass cost one refill.
    m_panel.changed = [this] { m_stale = true; };
    // The colour cell: the line properties for the layer, as the layer
    // manager's colour cell has them.
    m_panel.lookFor = [this](CLayer& layer, CLayerPanel::Cell, CLayerLook& look) {
        LinePropertiesChoice choice = RunLinePropertiesDialog(
            this, m_doc, layer.linetype, layer.colorIndex, layer.lineweight, 0.0,
            kLpNoByChecks | kLpNoByLinetypes | kLpNoByLineweights, m_large);
        if (!choice.ok)
            return false;
        look = CLayerLook{choice.linetype, choice.colourIndex, choice.lineweight};
        return true;
    };

    connect(m_table, &QTableWidget::cellClicked, this,
            [this](int row, int column) { CellClicked(row, column); });
    // The signal also comes with row -1 when no cell is current any more, so the index is checked
    // before the name is read.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(m_panel.Rows().size()))
            m_name->setText(ToQString(m_panel.Rows()[static_cast<size_t>(row)]->name));
    });
    connect(m_new, &QPushButton::clicked, this, [this] { PostMessage(kMsgNew); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { PostMessage(kMsgNew); });
    connect(m_rename, &QPushButton::clicked, this,
            [this] { PostMessage(kMsgRename, static_cast<WPARAM>(SelectedRow())); });
    connect(m_delete, &QPushButton::clicked, this,
            [this] { PostMessage(kMsgDelete, static_cast<WPARAM>(SelectedRow())); });

    // SelectedRow gives -1 without a selection. The cast to WPARAM makes that a huge unsigned
    // number, and going back through the signed pointer-sized type restores it, so the panel is
    // handed -1 and not a large row.
    auto rowOf = [](WPARAM w) { return static_cast<int>(static_cast<std::intptr_t>(w)); };
    MapMessage(kMsgClick, [this, rowOf](WPARAM w, LPARAM l) -> LRESULT {
        Done(m_panel.Click(rowOf(w), static_cast<CLayerPanel::Cell>(l)));
        return 0;
    });
    // The popup's choice waits in the two m_chosen members because it does not fit the message's
    // parameters. The row is looked up by name only now, since rows may have moved after the popup
    // opened.
    MapMessage(kMsgLook, [this](WPARAM, LPARAM) -> LRESULT {
        Done(m_panel.SetLook(m_panel.FindRow(m_chosenLayer), m_chosenLook));
        return 0;
    });
    MapMessage(kMsgNew, [this](WPARAM, LPARAM) -> LRESULT {
        CString name = FromQString(m_name->text().trimmed());
        // An empty field, or the name of the row it was filled from, asks
        // for a fresh name.
        if (name.IsEmpty() || m_doc.m_layers.Find(name))
            name = m_panel.UnusedName();
        // Filled at once, not at idle: the new layer's row has to be in the table before it can be
        // selected. The name then stays marked in the focused field, so typing replaces it and
        // Rename applies the typed name to the selected row. When New returns false, table and
        // field stay as they are.
        if (m_panel.New(name)) {
            Refresh();
            m_table->selectRow(m_panel.FindRow(name));
            m_name->setText(ToQString(name));
            m_name->setFocus();
            m_name->selectAll();
        }
        return 0;
    });
    MapMessage(kMsgRename, [this, rowOf](WPARAM w, LPARAM) -> LRESULT {
        const CString name = FromQString(m_name->text().trimmed());
        if (m_panel.Rename(rowOf(w), name)) {
            Refresh();
            // Refresh restores the selection by the old name, which is gone from the rows, so the
            // renamed row is selected explicitly.
            m_table->selectRow(m_panel.FindRow(name));
        }
        return 0;
    });
    MapMessage(kMsgDelete, [this, rowOf](WPARAM w, LPARAM) -> LRESULT {
        Done(m_panel.Delete(rowOf(w)));
        return 0;
    });

    // The table catches up at idle, and takes no click while a command runs.
    m_idleId = ThreadMessagePump().AddIdleHandler([this, &frame](long count) {
        if (count != 0)
            return false;
        if (m_stale)
            Refresh();
        widget()->setEnabled(frame.runningCommandId == 0);
        return false;
    });
    Refresh();
}

CLayerPanelDock::~CLayerPanelDock() {
    ThreadMessagePump().RemoveIdleHandler(m_idleId);
}

int CLayerPanelDock::SelectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

// Rebuilds the cells from the panel's rows and keeps the selection by layer name, not by row
// number, because rows may have come, gone or moved. The stale flag is cleared first, so a call
// from a message handler spares the idle pass the same work.
void CLayerPanelDock::Refresh() {
    m_stale = false;
    const std::vector<CLayer*>& rows = m_panel.Rows();
    const QString selected = SelectedRow() >= 0 && m_table->item(SelectedRow(), kNameColumn)
                                 ? m_table->item(SelectedRow(), kNameColumn)->text()
                                 : QString();
    const int icon = m_large ? 24 : 16;
    m_table->setIconSize(QSize(icon, icon));
    m_table->setRowCount(static_cast<int>(rows.size()));
    auto put = [this](int row, int column, const QString& text, const QIcon& icon,
                      const QString& tip) {
        // setItem hands the item to the table, which deletes the one it replaces, so refilling
        // does not pile up items.
        auto* item = new QTableWidgetItem(icon, text);
        item->setToolTip(tip);
        m_table->setItem(row, column, item);
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const CLayer& layer = *rows[static_cast<size_t>(r)];
        const bool current = m_panel.IsCurrent(&layer);
        put(r, kCurrentColumn, QString(), QIcon(LayerStateIcon(current ? 186 : 189, icon)),
            current ? QStringLiteral("The current layer")
                    : QStringLiteral("Click to make the layer current"));
        put(r, kNameColumn, ToQString(layer.name), QIcon(), QString());
        put(r, kFrozenColumn, QString(), QIcon(LayerStateIcon(layer.IsFrozen() ? 182 : 188, icon)),
            layer.IsFrozen() ? QStringLiteral("Frozen: click to thaw")
                             : QStringLiteral("Thawed: click to freeze"));
        put(r, kLockedColumn, QString(), QIcon(LayerStateIcon(layer.IsLocked() ? 184 : 187, icon)),
            layer.IsLocked() ? QStringLiteral("Locked: click to unlock")
                             : QStringLiteral("Unlocked: click to lock"));
        put(r, kColourColumn, QString::number(layer.colorIndex), Swatch(layer.rgb, icon),
            QStringLiteral("Click to choose the layer's colour, linetype and lineweight"));
        put(r, kLinetypeColumn, layer.linetype ? ToQString(layer.linetype->name) : QString(),
            QIcon(), QStringLiteral("Click to choose the layer's linetype"));
        put(r, kLineweightColumn, LineweightText(layer.lineweight), QIcon(),
            QStringLiteral("Click to choose the layer's lineweight"));
    }
    // Qt keeps a selection by position. If "Walls" was selected in row 3 and a layer above it was
    // deleted, row 3 now holds something else; the old selection is dropped and the row named
    // "Walls", now 2, is selected. A name no longer present leaves nothing selected.
    m_table->clearSelection();
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (m_table->item(r, kNameColumn)->text() == selected)
            m_table->selectRow(r);
}

// The switch cells and the colour cell go to the panel by message; linetype and lineweight open a
// popup first and post only once something is chosen. The name column falls to the default, so
// clicking it just selects the row.
void CLayerPanelDock::CellClicked(int row, int column) {
    switch (column) {
    case kCurrentColumn:
        PostMessage(kMsgClick, static_cast<WPARAM>(row), CLayerPanel::kCurrent);
        break;
    case kFrozenColumn:
        PostMessage(kMsgClick, static_cast<WPARAM>(row), CLayerPanel::kFrozen);
        break;
    case kLockedColumn:
        PostMessage(kMsgClick, static_cast<WPARAM>(row), CLayerPanel::kLocked);
        break;
    case kColourColumn:
        PostMessage(kMsgClick, static_cast<WPARAM>(row), CLayerPanel::kColour);
        break;
    case kLinetypeColumn:
        ChooseLook(row, CLayerPanel::kLinetype);
        break;
    case kLineweightColumn:
        ChooseLook(row, CLayerPanel::kLineweight);
        break;
    default:
        break;
    }
}

// The drawing's linetypes or the lineweights in a popup; the choice comes
// back through our queue.
void CLayerPanelDock::ChooseLook(int row, CLayerPanel::Cell cell) {
    const std::vector<CLayer*>& rows = m_panel.Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    const CLayer& layer = *rows[static_cast<size_t>(row)];
    auto* menu = new QMenu(this);
    menu->setObjectName(cell == CLayerPanel::kLinetype ? QStringLiteral("layerLinetypeMenu")
                                                       : QStringLiteral("layerLineweightMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each entry starts from the layer's present look and replaces one part of it, so picking a
    // linetype carries the layer's colour and lineweight along.
    const CLayerLook now{layer.linetype, layer.colorIndex, layer.lineweight};
    auto add = [&](const QString& text, const CLayerLook& look, bool checked) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(checked);
        // By name: the rows may change while the popup is open.
        const CString name = layer.name;
        connect(action, &QAction::triggered, this, [this, name, look] {
            m_chosenLook = look;
            m_chosenLayer = name;
            PostMessage(kMsgLook);
        });
    };
    if (cell == CLayerPanel::kLinetype) {
        for (auto it = m_doc.m_linetypes.begin(); it != m_doc.m_linetypes.end(); ++it) {
            CLinetype* linetype = it.value();
            // ByLayer and ByBlock take the linetype from the layer or the block, so they cannot
            // serve as a layer's own.
            if (linetype == LinetypeByLayer() || linetype == LinetypeByBlock())
                continue;
            CLayerLook look = now;
            look.linetype = linetype;
            add(ToQString(linetype->name), look, linetype == layer.linetype);
        }
    } else {
        // The default is stored as -3.0 but is checked for any negative weight. The other entries
        // compare exactly, so a layer whose weight is not in the list opens the popup with no
        // entry checked.
        CLayerLook look = now;
        look.lineweight = -3.0;
        add(LineweightText(-3.0), look, layer.lineweight < 0);
        for (const char* item : kLineweightItems) {
            look.lineweight = kvx::ParseDouble(std::string_view(item)).value_or(0.0);
            add(LineweightText(look.lineweight), look, look.lineweight == layer.lineweight);
        }
    }
    const int column = cell == CLayerPanel::kLinetype ? kLinetypeColumn : kLineweightColumn;
    const QRect cellRect = m_table->visualItemRect(m_table->item(row, column));
    menu->popup(m_table->viewport()->mapToGlobal(cellRect.bottomLeft()));
}
