/*
 * Shows two modal dialogs, the text style manager and the block insert choice, each as Qt widgets
 * around a dialog logic object. Widget signals call into the logic object or set its members, and
 * its controlsChanged callback copies its state back to the widgets. Both windows live on the
 * stack for one DoModal, so the lambdas may capture locals by reference. The styles reach the
 * drawing through MergeInto after OK; the block choice is kept in CBlockInsertWindow for its
 * caller to read.
 */
#include "shell/TextStyleDialog.h"

#include "dialogs/BlockInsertDlg.h"
#include "dialogs/TextStyleDlg.h"
#include "drawing/document/KorvexCADDoc.h"
#include "qt/QtDialog.h"
#include "shell/QtStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

bool RunTextStyleDialog(QWidget* parent, CKorvexCADDoc& doc) {
    QDialog box(parent);
    box.setObjectName(ControlName("textStyles", IDD_TEXT_STYLES));
    box.setWindowTitle(QStringLiteral("Text Styles"));
    CQtDialogOf<CTextStyleDlg> dlg(&box, nullptr, doc.m_textStyles,
                                   doc.m_settings.currentTextStyle);

    auto* layout = new QGridLayout(&box);
    auto* style = new QComboBox(&box);
    // Editable so that a new style name can be typed. NoInsert keeps Enter from adding the typed
    // text as a row, since the rows must match dlg.styles by index.
    style->setEditable(true);
    style->setInsertPolicy(QComboBox::NoInsert);
    style->setObjectName(ControlName("combo", IDC_TS_STYLE));
    auto* font = new QComboBox(&box);
    font->setObjectName(ControlName("combo", IDC_TS_FONT));
    QLineEdit* numbers[3];
    const UINT numberIds[3] = {IDC_TS_HEIGHT, IDC_TS_OBLIQUE, IDC_TS_WIDTH};
    const char* numberLabels[3] = {"&Height:", "&Oblique angle:", "&Width factor:"};
    auto labelled = [&](int row, const char* text, QWidget* w) {
        auto* label = new QLabel(QString::fromLatin1(text), &box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(w);
        layout->addWidget(label, row, 0);
        layout->addWidget(w, row, 1);
    };
    labelled(0, "&Style:", style);
    labelled(1, "&Font:", font);
    for (int i = 0; i < 3; ++i) {
        numbers[i] = new QLineEdit(&box);
        numbers[i]->setObjectName(ControlName("edit", numberIds[i]));
        labelled(2 + i, numberLabels[i], numbers[i]);
    }
    auto* backwards = new QCheckBox(QStringLiteral("&Backwards"), &box);
    backwards->setObjectName(ControlName("check", IDC_TS_BACKWARDS));
    auto* upsideDown = new QCheckBox(QStringLiteral("&Upside down"), &box);
    upsideDown->setObjectName(ControlName("check", IDC_TS_UPSIDE_DOWN));
    layout->addWidget(backwards, 5, 1);
    layout->addWidget(upsideDown, 6, 1);
    auto* apply = new QPushButton(QStringLiteral("&Apply changes"), &box);
    apply->setObjectName(ControlName("button", IDC_TS_APPLY));
    auto* add = new QPushButton(QStringLiteral("&New"), &box);
    add->setObjectName(ControlName("button", IDC_TS_NEW));
    // Push buttons in a QDialog are auto-default, so without this Enter in a field could press
    // Apply or New instead of OK. Both start disabled and follow applyEnabled and newEnabled.
    for (QPushButton* b : {apply, add}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    auto* side = new QVBoxLayout;
    side->addWidget(apply);
    side->addWidget(add);
    side->addStretch();
    // Spans rows 0 to 4, beside the style, the font and the three numbers.
    layout->addLayout(side, 0, 2, 5, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    layout->addWidget(buttons, 7, 0, 1, 3);

    // Set while controlsChanged writes to the widgets. Only the font slot reads it, because
    // currentTextChanged also fires for changes made by code; the other slots use signals that
    // only the user causes.
    bool syncing = false;
    dlg.controlsChanged = [&] {
        syncing = true;
        // Refills when the count differs or when the selected row's name does, as after a rename
        // that leaves the count alone. A styleIndex of -1 skips the name test, which would
        // otherwise index out of range.
        if (style->count() != static_cast<int>(dlg.styles.size()) ||
            (dlg.styleIndex >= 0 &&
             style->itemText(dlg.styleIndex) != ToQString(dlg.styles[dlg.styleIndex].name))) {
            style->clear();
            for (const auto& item : dlg.styles)
                style->addItem(ToQString(item.name));
        }
        // Left alone when the text already matches, so the caret stays put during typing.
        if (style->currentText() != ToQString(dlg.styleName)) {
            int at = style->findText(ToQString(dlg.styleName), Qt::MatchExactly);
            // The row is made current only if it is the one dlg has selected. A typed name that
            // matches no row gives -1, and then only the edit text is set.
            if (at >= 0 && at == dlg.styleIndex)
                style->setCurrentIndex(at);
            style->setEditText(ToQString(dlg.styleName));
        }
        if (font->count() != static_cast<int>(dlg.fonts.size())) {
            font->clear();
            for (const CString& f : dlg.fonts)
                font->addItem(ToQString(f));
        }
        // A font missing from the list gives -1, which leaves the box with nothing selected.
        // syncing is still true here, so OnFontChanged isn't called with that empty text.
        font->setCurrentIndex(
            font->findText(ToQString(dlg.fontName), Qt::MatchFixedString)); // any case
        const CString* texts[3] = {&dlg.heightText, &dlg.obliqueText, &dlg.widthText};
        for (int i = 0; i < 3; ++i)
            if (numbers[i]->text() != ToQString(*texts[i]))
                numbers[i]->setText(ToQString(*texts[i]));
        backwards->setChecked(dlg.backwards);
        upsideDown->setChecked(dlg.upsideDown);
        apply->setEnabled(dlg.applyEnabled);
        add->setEnabled(dlg.newEnabled);
        syncing = false;
    };
    QObject::connect(style->lineEdit(), &QLineEdit::textEdited,
                     [&](const QString& t) { dlg.OnStyleTyped(FromQString(t)); });
    // activated comes only when the user picks a row, so the refill and setCurrentIndex above
    // don't call OnStyleSelected.
    QObject::connect(style, &QComboBox::activated, [&](int i) { dlg.OnStyleSelected(i); });
    QObject::connect(font, &QComboBox::currentTextChanged, [&](const QString& t) {
        if (!syncing)
            dlg.OnFontChanged(FromQString(t));
    });
    for (int i = 0; i < 3; ++i) {
        // Captured by value below, since this local ends with each turn of the loop while the slot
        // runs later.
        UINT id = numberIds[i];
        QObject::connect(numbers[i], &QLineEdit::textEdited,
                         [&, id](const QString& t) { dlg.OnFieldEdited(id, FromQString(t)); });
    }
    // clicked rather than toggled, so that setChecked in controlsChanged doesn't report back to
    // dlg.
    QObject::connect(backwards, &QCheckBox::clicked,
                     [&](bool on) { dlg.OnCheck(IDC_TS_BACKWARDS, on); });
    QObject::connect(upsideDown, &QCheckBox::clicked,
                     [&](bool on) { dlg.OnCheck(IDC_TS_UPSIDE_DOWN, on); });
    // Apply and New reach dlg as WM_COMMAND messages with their control ids, not as direct calls.
    QObject::connect(apply, &QPushButton::clicked,
                     [&] { dlg.SendMessage(WM_COMMAND, IDC_TS_APPLY); });
    QObject::connect(add, &QPushButton::clicked, [&] { dlg.SendMessage(WM_COMMAND, IDC_TS_NEW); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);

    if (dlg.DoModal() != IDOK)
        return false;
    // Reached only on OK; any other answer returns above without merging.
    dlg.MergeInto(doc);
    return true;
}

namespace {

// IDOK with the choice in result, or IDCANCEL.
int RunBlockInsertWindow(QWidget* parent, const CBlockTable& blocks, CString& result) {
    QDialog box(parent);
    box.setObjectName(ControlName("blockInsert", IDD_BLOCK_INSERT));
    box.setWindowTitle(QStringLiteral("Insert Block"));
    CQtDialogOf<CBlockInsertDlg> dlg(&box, nullptr, blocks);
    auto* layout = new QGridLayout(&box);
    auto* label = new QLabel(QStringLiteral("&Block:"), &box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* list = new QComboBox(&box);
    list->setObjectName(ControlName("combo", IDC_BI_BLOCK));
    list->setMinimumContentsLength(24);
    label->setBuddy(list);
    auto* browse = new QPushButton(QStringLiteral("..."), &box);
    browse->setObjectName(ControlName("button", IDC_BI_BROWSE));
    browse->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    layout->addWidget(label, 0, 0);
    layout->addWidget(list, 0, 1);
    layout->addWidget(browse, 0, 2);
    layout->addWidget(buttons, 1, 0, 1, 3);

    // Rebuilds the list from dlg.items on each call. The selection comes last because clear drops
    // it and the first addItem to an empty box makes row 0 current.
    dlg.controlsChanged = [&] {
        list->clear();
        for (const CString& item : dlg.items)
            list->addItem(ToQString(item));
        list->setCurrentIndex(dlg.selected);
    };
    // Gives the chosen file's path, or an empty string when the file dialog is cancelled or
    // nothing is selected.
    dlg.browse = [&] {
        QFileDialog files(&box, QStringLiteral("Insert Drawing"), QString(),
                          QStringLiteral("KorvexCAD Drawing (*.korvexDWG)"));
        files.setObjectName(QStringLiteral("blockFileDialog"));
        // With the native dialog the platform would show its own window; this way files is itself
        // the window that chooser runs.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setFileMode(QFileDialog::ExistingFile);
        files.setDefaultSuffix(QStringLiteral("korvexDWG"));
        CQtDialog chooser(&files, nullptr);
        if (chooser.DoModal() != IDOK || files.selectedFiles().isEmpty())
            return CString();
        return FromQString(files.selectedFiles().front());
    };
    // activated leaves out changes made by code, so refilling the list can't overwrite
    // dlg.selected.
    QObject::connect(list, &QComboBox::activated, [&](int i) { dlg.selected = i; });
    QObject::connect(browse, &QPushButton::clicked,
                     [&] { dlg.SendMessage(WM_COMMAND, IDC_BI_BROWSE); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    // result is written only on IDOK, so on any other answer the caller's string stays as it was.
    const int answer = dlg.DoModal();
    if (answer == IDOK)
        result = dlg.Result();
    return answer;
}

// Makes a fresh window for each Run and keeps the last choice. The block table is held by
// reference and must outlive this object.
class CBlockInsertWindow : public CBlockInsertChoice {
public:
    CBlockInsertWindow(QWidget* parent, const CBlockTable& blocks)
        : m_parent(parent), m_blocks(blocks) {}
    int Run() override {
        // Cleared first, so a Cancel after an earlier OK doesn't leave the old choice. An empty
        // Result is therefore no proof of Cancel; the value Run returns tells.
        m_result = CString();
        return RunBlockInsertWindow(m_parent, m_blocks, m_result);
    }
    const CString& Result() const override { return m_result; }

private:
    QWidget* m_parent;
    const CBlockTable& m_blocks;
    CString m_result;
};

} // namespace

// Only stores the parent and the table; the window itself is made in Run. The caller owns the
// object.
std::unique_ptr<CBlockInsertChoice> MakeBlockInsertWindow(QWidget* parent,
                                                          const CBlockTable& blocks) {
    return std::make_unique<CBlockInsertWindow>(parent, blocks);
}
