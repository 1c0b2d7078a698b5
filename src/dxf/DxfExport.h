#pragma once

#include "core/Archive.h"
#include "core/String.h"
#include "dxf/DxfNames.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A template line by line, consecutive ordinary lines joined: a placeholder
// has its name and its line as it stands, ordinary text no name.
struct DxfTemplatePiece {
    std::string_view text;
    std::string_view name;
};

// One DXF export in progress: the handle counter and the text going to the
// archive. It is the archive's context while it lives, so every writer the
// export calls (tables, entities) finds it through the archive.
//
// A counting export writes nothing and only advances the handles: the header
// states the next free handle before the body that uses them is written.
class CDxfExport final : public CArchiveContext {
public:
    static constexpr int kFirstHandle = 0x700;
    static constexpr size_t kFlushAt = 256 * 1024;

    explicit CDxfExport(CArchive& ar, bool counting = false);
    CDxfExport(const CDxfExport&) = delete;
    CDxfExport& operator=(const CDxfExport&) = delete;
    // Flushes what is buffered and gives the archive its former context back.
    ~CDxfExport() override;

    // The export the archive is serving; raises CArchiveException when there is none.
    static CDxfExport& Of(CArchive& ar);

    CArchive& Archive() { return m_ar; }
    bool IsCounting() const { return m_counting; }
    int PeekHandle() const { return m_nextHandle; }
    int TakeHandle() { return m_nextHandle++; }

    void Text(std::string_view text) {
        if (m_counting)
            return;
        if (text.size() > static_cast<size_t>(m_end - m_put))
            return LongText(text);
        std::memcpy(m_put, text.data(), text.size());
        m_put += text.size();
        Written();
    }
    // The next handle, "%X\n".
    void Handle();
    // "%X\n" of a given value.
    void Hex(unsigned value);
    // "%lf\n": six decimals and a full stop whatever the locale says.
    void Double(double value);
    // "%d\n".
    void Int(long long value);
    // "%6d\n".
    void Int6(long long value);
    // A value line through ToDxfText.
    void Name(const CString& text, bool nameMode);
    // The name written for a record of that table (see CDxfNames).
    void TableName(DxfTable table, const CString& name) {
        Name(m_names ? m_names->Written(table, name) : name, DxfNameMode(table));
    }
    // The names of the drawing's records; they must outlive the export.
    void SetNames(const CDxfNames* names) { m_names = names; }
    void Flush();

    // The pieces of a template (see DxfTemplate.h), worked out once per export:
    // entity records repeat the same few templates a million times.
    const std::vector<DxfTemplatePiece>& Pieces(const char* const* lines);

private:
    struct CompiledTemplate {
        const char* const* key = nullptr;
        std::vector<const char*> lines;
        std::string literals;
        std::vector<DxfTemplatePiece> pieces;
    };

    // Room every value line may take without asking; the buffer never holds
    // kFlushAt bytes or more between calls.
    static constexpr size_t kSlack = 1024;

    void Written() {
        if (static_cast<size_t>(m_put - m_buffer.get()) >= kFlushAt)
            Flush();
    }
    void LongText(std::string_view text);

    CArchive& m_ar;
    CArchiveContext* m_previous;
    std::unique_ptr<char[]> m_buffer;
    char* m_put = nullptr;
    char* m_end = nullptr;
    std::vector<std::unique_ptr<CompiledTemplate>> m_compiled;
    CompiledTemplate* m_lastCompiled = nullptr;
    const CDxfNames* m_names = nullptr;
    int m_nextHandle = kFirstHandle;
    bool m_counting;
};

// "%lf" of a value, appended: what printf gives in the "C" locale.
void AppendFixed6(std::string& out, double value);
