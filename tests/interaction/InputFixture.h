#pragma once

#include "ScriptFixture.h"

#include "commands/CommandNeeds.h"
#include "display/KorvexCADView.h"
#include "display/ViewMessages.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/LineEntity.h"
#include "msg/FrameWnd.h"
#include "resources/CommandIds.h"
#include "resources/ShellTables.h"
#include "resources/StringTable.h"
#include "unit/display/support/ViewFakes.h"

#include <functional>
#include <string>
#include <vector>

// A window that records what the view tells the shell, and posts the pen
// events the view asks for into the queue, as the program's window does.
class CScriptHost : public CFakeHost {
public:
    CScriptHost(int width, int height) : CFakeHost(width, height) {}
    void PostPenEvent(PenEvent e, POINT at) override {
        CFakeHost::PostPenEvent(e, at);
        if (wnd)
            wnd->PostMessage(e == PenEvent::down ? WM_LBUTTONDOWN : WM_MOUSEMOVE, MK_LBUTTON,
                             MakePointLParam(at.x, at.y));
    }
    void ShowPromptBar(bool on) override { promptShown = on; }
    void SetPromptText(const CString& text) override { prompts.push_back(text.ToUtf8()); }
    void ShowPointerPosition(const CPoint2D& w, const CString& text) override {
        pointer = w;
        beside = text.ToUtf8();
    }
    void ShowStatusText(const CString& text) override { status = text.ToUtf8(); }
    void ShowSystemCursor(bool on) override { systemCursor = on; }
    void ShowContextMenu(POINT, const std::vector<unsigned>& commands) override {
        menus.push_back(commands);
    }

    CMsgWnd* wnd = nullptr;
    bool promptShown = false;
    std::vector<std::string> prompts;
    CPoint2D pointer;
    // What the status line says beside the pointer's coordinates.
    std::string beside;
    std::string status;
    bool systemCursor = true;
    std::vector<std::vector<unsigned>> menus;
};

// A 100 by 100 pixel drawing area at one unit a pixel on the limits
// (0, 0)-(100, 100): world (x, y) is screen (x + 1, 101 - y). The view's
// messages arrive at viewWnd; the frame routes commands to it and is the
// main window. A test command (kTestCommand) runs body inside the pump.
class InputFixture : public ScriptFixture {
protected:
    static constexpr UINT kTestCommand = 40001;

    void SetUp() override {
        ScriptFixture::SetUp();
        doc.OnNewDocument();
        doc.AddView(&view);
        view.SetHost(&host);
        view.SetDCFactory(&factory);
        host.wnd = &viewWnd;
        MapViewMessages(
            viewWnd, view,
            [this] {
                log.push_back("ok with no request while " + std::to_string(view.activeCommandId));
            },
            [this] {
                log.push_back("exit with no request while " + std::to_string(view.activeCommandId));
            });
        viewWnd.MapCommand(kTestCommand, [this] {
            if (body)
                body();
        });
        frame.SetActiveView(&viewWnd, nullptr);
        frame.SetReplacementList(ReplacingCommands(), ID_PROMPT_CANCEL);
        // As the main frame does: what a command needs comes before its handlers.
        frame.SetPrecondition([this](UINT id) { return CommandNeedsMet(id, &doc); });
        // As the program does: every outermost command run is one step.
        frame.SetRunBracket([this] { doc.GetHistory().BeginStep(); },
                            [this] { doc.GetHistory().EndStep(); });
        ThreadMessagePump().SetMainWnd(&frame);
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = CPoint2D(100, 100);
        s.viewOrigin = CPoint2D(0, 0);
        s.viewSize = CPoint2D(100, 100);
        s.snapOn = s.objectSnapOn = s.intersectionSnapOn = false;
        s.gridOn = false;
    }
    void TearDown() override {
        ScriptFixture::TearDown();
        doc.RemoveView(&view);
    }

    CLineEntity* AddLine(double x1, double y1, double x2, double y2) {
        auto* line = new CLineEntity(doc.m_settings, x1, y1, x2, y2);
        doc.AppendEntity(line);
        return line;
    }
    static POINT Screen(double x, double y) {
        return POINT{static_cast<int>(x) + 1, 101 - static_cast<int>(y)};
    }
    void TapAt(double x, double y) {
        const POINT p = Screen(x, y);
        script.Tap(&viewWnd, p.x, p.y);
    }
    // Runs body as a command started from the frame.
    void RunCommand(std::function<void()> b) {
        body = std::move(b);
        script.Command(&frame, kTestCommand);
    }

    CKorvexCADDoc doc;
    CScriptHost host{103, 103};
    CFakeDCFactory factory;
    CKorvexCADView view;
    CMsgWnd viewWnd;
    CFrameWnd frame;
    std::function<void()> body;
    std::vector<std::string> log;
};
