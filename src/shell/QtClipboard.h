#pragma once

#include "commands/ClipboardService.h"

// The clipboard commands' bytes on the window system's clipboard, through
// QGuiApplication::clipboard().
class CQtClipboard : public CClipboardService {
public:
    void SetData(const Formats& formats) override;
    bool HasFormat(const std::string& mimeType) const override;
    bool HoldsAnything() const override;
    std::optional<Bytes> GetData(const std::string& mimeType) const override;
};
