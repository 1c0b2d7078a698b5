#pragma once

#include "DrawFixture.h"

#include "commands/InquiryCommands.h"
#include "commands/ShapeCommands.h"
#include "commands/UndoCommands.h"

#include <string>

// Fillet, Chamfer, Break, Explode, the arrays and the inquiries as the
// program registers them, with typed lines and the command line's log.
class EditFixture : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        RegisterShapeCommands(registry, view);
        RegisterInquiryCommands(registry, view);
        RegisterUndoCommands(registry, view);
    }
    // A line typed on the command line, then Enter.
    void Typed(const std::u16string& text) {
        for (char16_t c : text)
            script.Char(&viewWnd, c);
        script.Key(&viewWnd, VK_RETURN);
    }
    void Undo() { script.Command(&frame, ID_EDIT_UNDO); }
    bool Told(const std::string& line) const {
        for (const CString& l : view.CommandLine().Log())
            if (l.ToUtf8() == line)
                return true;
        return false;
    }
    std::string LastPrompt() const { return host.prompts.empty() ? "" : host.prompts.back(); }
};
