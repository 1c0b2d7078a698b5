/*
 * Gathers the text of an export in a buffer and hands it to the archive in large pieces, the last
 * one when the export is destroyed. The constructor puts the export in the archive's context slot,
 * where Of finds it again, so nested exports must end in reverse order. When counting, the value
 * writers return early and only the handle counter moves.
 */
#include "persistence/dxf/DxfExport.h"

#include "persistence/dxf/DxfText.h"
#include "platform/core/Exceptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void AppendFixed6(std::string& out, double value) {
    // As printf prints the values without digits.
    if (std::isnan(value)) {
        out += std::signbit(value) ? "-nan" : "nan";
        return;
    }
    // Fixed notation of 1e308 needs about 310 digits before the point.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    out.append(buf, res.ptr);
}

CDxfExport::CDxfExport(CArchive& ar, bool counting)
    : m_ar(ar), m_previous(ar.m_pContext), m_counting(counting) {
    ar.m_pContext = this;
    if (!counting)
        m_buffer.reserve(kFlushAt + 4096);
}

CDxfExport::~CDxfExport() {
    // Restored before the flush, so the archive has its former context back even if writing fails.
    // An exception must not leave a destructor.
    m_ar.m_pContext = m_previous;
    try {
        Flush();
    } catch (...) {
        // The caller's Close reports a failing archive.
    }
}

CDxfExport& CDxfExport::Of(CArchive& ar) {
    auto* e = dynamic_cast<CDxfExport*>(ar.m_pContext);
    if (!e)
        throw CArchiveException(CArchiveException::genericException);
    return *e;
}

void CDxfExport::Handle() {
    // The handle is taken even when counting, where Hex writes nothing; both passes thus number
    // alike.
    Hex(static_cast<unsigned>(TakeHandle()));
}

void CDxfExport::Hex(unsigned value) {
    if (m_counting)
        return;
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
    // to_chars gives lowercase digits: 1963 arrives as "7ab" and leaves as "7AB".
    for (char* p = buf; p != res.ptr; ++p)
        if (*p >= 'a')
            *p = static_cast<char>(*p - 'a' + 'A');
    *res.ptr++ = '\n';
    m_buffer.append(buf, res.ptr);
    if (m_buffer.size() >= kFlushAt)
        Flush();
}

void CDxfExport::Double(double value) {
    if (m_counting)
        return;
    AppendFixed6(m_buffer, value);
    m_buffer += '\n';
    if (m_buffer.size() >= kFlushAt)
        Flush();
}

void CDxfExport::Int(long long value) {
    if (m_counting)
        return;
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    *res.ptr++ = '\n';
    m_buffer.append(buf, res.ptr);
}

void CDxfExport::Int6(long long value) {
    if (m_counting)
        return;
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    const auto digits = static_cast<size_t>(res.ptr - buf);
    // The sign counts as a character: -5 gets four spaces, while 1234567 is written whole.
    if (digits < 6)
        m_buffer.append(6 - digits, ' ');
    m_buffer.append(buf, digits);
    m_buffer += '\n';
}

void CDxfExport::Name(const CString& text, bool nameMode) {
    if (m_counting)
        return;
    ToDxfText(text, m_buffer, nameMode);
    if (m_buffer.size() >= kFlushAt)
        Flush();
}

void CDxfExport::Flush() {
    if (m_buffer.empty())
        return;
    m_ar.Write(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}
