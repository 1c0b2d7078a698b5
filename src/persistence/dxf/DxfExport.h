#pragma once

#include "platform/core/Archive.h"
#include "platform/core/String.h"

#include <string>
#include <string_view>

// One DXF export in progress: the handle counter and the text going to the
// archive. It is the archive's context while it lives, so every writer the
// export calls (tables, entities) finds it through the archive.
//
// A counting export writes nothing and only advances the handles: the header
// states the next free handle before the body that uses them is written.
class CDxfExport : public CArchiveContext {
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
        m_buffer.append(text);
        if (m_buffer.size() >= kFlushAt)
            Flush();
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
    void Flush();

private:
    CArchive& m_ar;
    CArchiveContext* m_previous;
    std::string m_buffer;
    int m_nextHandle = kFirstHandle;
    bool m_counting;
};

// "%lf" of a value, appended: what printf gives in the "C" locale.
void AppendFixed6(std::string& out, double value);
