#pragma once

#include "InputFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/DrawCommands.h"
#include "commands/PolylineOptionsDlg.h"
#include "dialogs/BlockInsertDlg.h"
#include "display/CoordEntryDlg.h"
#include "msg/MessageBoxDialog.h"
#include "msg/ModalUserMessages.h"

#include <string>

// The draw commands registered as the program registers them, message boxes
// answered by the script, and current properties no new drawing has, so that
// a test sees them taken.
class DrawFixture : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        RegisterDrawCommands(registry, view);
        frame.SetCommands(&registry);
        SetUserMessages(&boxes);
        doc.m_settings.currentColor = 3;
        doc.m_settings.currentLineweight = 0.5;
        CPolylineOptionsDlg& options = CPolylineOptionsDlg::Instance();
        options.startWidth = options.endWidth = 0.0;
        options.mode = CPolylineOptionsDlg::kLine;
        options.closeRequest = false;
    }
    void TearDown() override {
        SetUserMessages(nullptr);
        InputFixture::TearDown();
    }

    void Start(UINT id) { script.Command(&frame, id); }
    // The open block insert dialog chooses the drawing's block and OK.
    void ChooseBlock(const char* name) {
        script.Call([name] {
            auto* dlg = dynamic_cast<CBlockInsertDlg*>(CDialog::ActiveDialog());
            ASSERT_NE(dlg, nullptr) << "no block insert dialog";
            dlg->selected = -1;
            for (size_t i = 0; i < dlg->items.size(); ++i)
                if (dlg->items[i] == CString(name))
                    dlg->selected = static_cast<int>(i);
            ASSERT_GE(dlg->selected, 0) << name << " is not listed";
        });
        script.AnswerDialog(IDOK);
    }
    void Default() { script.Command(&frame, ID_PROMPT_DEFAULT); }
    void Cancel() { script.Command(&frame, ID_PROMPT_CANCEL); }
    // A message box with this text comes up and gets the answer.
    void ExpectBox(const std::string& text, int answer) {
        script.Call([text] {
            auto* box = dynamic_cast<CMessageBoxDialog*>(CDialog::ActiveDialog());
            ASSERT_NE(box, nullptr) << "no box for " << text;
            EXPECT_EQ(box->Text().ToUtf8(), text);
        });
        script.AnswerDialog(answer);
    }
    // Opens the coordinate-entry panel, lets change act on the options panel
    // inside it, and closes it with "No input".
    void InOptionsPanel(std::function<void(CPolylineOptionsDlg&)> change) {
        script.Command(&frame, ID_PROMPT_DIALOG);
        script.Call([change] {
            auto* panel = dynamic_cast<CCoordEntryDlg*>(CDialog::ActiveDialog());
            ASSERT_NE(panel, nullptr);
            ASSERT_EQ(panel->Entry().embedded, &CPolylineOptionsDlg::Instance());
            change(CPolylineOptionsDlg::Instance());
            if (CDialog::ActiveDialog() == panel)
                panel->SendMessage(WM_COMMAND, MAKEWPARAM(CCoordEntryDlg::kNoInputButton, 0), 0);
        });
    }
    // The drawing's entities in drawing order.
    std::vector<CEntity*> Entities() const {
        std::vector<CEntity*> all;
        for (CEntity* e : doc.GetEntities())
            all.push_back(e);
        return all;
    }
    void ExpectCurrentProperties(const CEntity& e) const {
        EXPECT_EQ(e.colorIndex, 3);
        EXPECT_EQ(e.lineweight, 0.5);
        EXPECT_EQ(e.layer, doc.m_settings.currentLayer);
        EXPECT_EQ(e.linetype, doc.m_settings.currentLinetype);
    }

    CCommandRegistry registry;
    CModalUserMessages boxes;
};
