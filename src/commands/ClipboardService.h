#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The system clipboard as the commands see it: bytes under MIME types. The
// program fills it in with the window system's clipboard; tests keep it in
// memory.
class CClipboardService {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Formats = std::vector<std::pair<std::string, Bytes>>;

    virtual ~CClipboardService() = default;
    // Replaces whatever the clipboard held by these formats.
    virtual void SetData(const Formats& formats) = 0;
    virtual bool HasFormat(const std::string& mimeType) const = 0;
    // Anything at all, ours or another program's.
    virtual bool HoldsAnything() const = 0;
    // The bytes under the type, or nothing when the clipboard lacks it.
    virtual std::optional<Bytes> GetData(const std::string& mimeType) const = 0;
};
