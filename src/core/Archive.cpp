/*
 * Turns numbers and strings into little-endian bytes and back, over memory or a file. Storing over
 * a file gathers bytes in a chunk that Flush hands on, while storing to a vector appends at once.
 * Loading serves bytes from the window between m_next and m_end: Take calls Fill when they run
 * short, and ReadMore lets large pieces bypass the window. Require checks lengths against m_size
 * and the position, which is derived from m_windowAt and the window pointers, so code that moves
 * the window must update them together.
 */
#include "core/Archive.h"

#include "core/Exceptions.h"
#include "core/File.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr size_t kFileChunk = 64 * 1024;

// The bytes 0x80..0x9F of Windows-1252; unassigned ones map to the C1 control
// of the same value, as Windows' own converter maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The value is assembled unsigned and only then cast to T, which restores the sign: the bytes FE
// FF become 0xFFFE, and as std::int16_t that is -2.
template <class T> T FromLE(const std::uint8_t* p) {
    std::make_unsigned_t<T> v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        for (size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(p[i])
                                                      << (8 * i));
    }
    return static_cast<T>(v);
}

template <class T> void ToLE(T value, std::uint8_t* p) {
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (size_t i = 0; i < sizeof(T); ++i)
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
} // namespace

// Outside 0x80..0x9F a Windows-1252 byte equals its code point, so 0xE9 stays U+00E9, while 0x80
// becomes U+20AC through the table.
char16_t Cp1252ToUtf16(std::uint8_t b) {
    if (b >= 0x80 && b <= 0x9F)
        return kCp1252High[b - 0x80];
    return b;
}

// The caller's whole buffer is the window from the start, so no bytes are copied here and there is
// nothing to refill it from.
CArchive::CArchive(const std::uint8_t* data, size_t size)
    : m_mode(load), m_window(data), m_next(data), m_end(data + size), m_size(size) {}

// m_put and m_limit stay null, which leaves no free chunk space, so the inline Write passes even
// the smallest piece to WriteMore.
CArchive::CArchive(std::vector<std::uint8_t>& out, Mode mode) : m_mode(store), m_out(&out) {
    if (mode != store)
        throw CInvalidArgException();
}

CArchive::CArchive(CFile& file, Mode mode) : m_mode(mode), m_file(&file) {
    if (mode == load) {
        // The file's size now is the end: every length is checked against the
        // bytes that really remain, and a file that grows meanwhile (or never
        // ends) is not followed. The window is left uninitialised for reads
        // to fill.
        m_size = file.GetLength() - std::min(file.GetLength(), file.GetPosition());
        m_loaded.reset(new std::uint8_t[kFileChunk]);
        // The window starts empty, so the first read has to fill it. Offsets count from the file's
        // position at this moment, not from the start of the file.
        m_window = m_next = m_end = m_loaded.get();
    } else {
        m_owned.resize(kFileChunk);
        m_put = m_owned.data();
        m_limit = m_put + m_owned.size();
    }
}

CArchive::~CArchive() {
    // Errors cannot be reported from here; callers that care call Close first.
    try {
        if (m_mode == store && m_file)
            Flush();
    } catch (...) {
    }
}

void CArchive::WriteMore(const void* data, size_t count) {
    if (m_mode != store)
        throw CArchiveException(CArchiveException::readOnly);
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (!m_file) {
        m_out->insert(m_out->end(), p, p + count);
        return;
    }
    // Earlier bytes must reach the file before this piece to keep the order. Afterwards the whole
    // chunk is free, so any count below kFileChunk fits in the copy at the end.
    Flush();
    // A large piece goes to the file as it is, not through the chunk.
    if (count >= kFileChunk) {
        m_file->Write(p, count);
        m_fileBytes += count;
        if (m_onFileWrite)
            m_onFileWrite(m_fileBytes);
        return;
    }
    std::memcpy(m_put, p, count);
    m_put += count;
}

void CArchive::Flush() {
    if (m_mode != store || !m_file)
        return;
    std::uint8_t* const start = m_owned.data();
    if (m_put == start)
        return;
    const size_t size = static_cast<size_t>(m_put - start);
    // Emptying the chunk before the write means that, if Write throws, the destructor's Flush
    // finds nothing left and does not send the same bytes a second time.
    m_put = start;
    m_file->Write(start, size);
    m_fileBytes += size;
    if (m_onFileWrite)
        m_onFileWrite(m_fileBytes);
}

void CArchive::Close() {
    Flush();
}

void CArchive::Require(std::uint64_t count) const {
    if (m_mode != load)
        throw CArchiveException(CArchiveException::writeOnly);
    // Comparing with the bytes that remain, instead of adding count to the position, keeps a huge
    // count from wrapping around and passing.
    if (count > m_size - Position())
        throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::Fill(size_t count) {
    Require(count);
    const size_t kept = static_cast<size_t>(m_end - m_next);
    if (!m_file || count > kFileChunk)
        throw CArchiveException(CArchiveException::endOfFile);
    std::uint8_t* const window = m_loaded.get();
    if (kept)
        std::memmove(window, m_next, kept);
    // Position is computed from m_window and m_next, so it must be taken before they move. With
    // m_windowAt 0 and 65530 of 65536 bytes consumed, the 6 kept bytes move to the front,
    // m_windowAt becomes 65530, and up to 65530 new bytes follow them.
    m_windowAt = Position();
    m_window = m_next = window;
    m_end = window + kept;
    // Never past the end the archive was made with, whatever the file does.
    const std::uint64_t left = m_size - m_windowAt - kept;
    const size_t wanted = static_cast<size_t>(std::min<std::uint64_t>(kFileChunk - kept, left));
    size_t got = 0;
    // One Read may deliver less than was asked for, so the loop goes on until the window is full
    // or the file gives nothing more.
    while (got < wanted) {
        const size_t n = m_file->Read(window + kept + got, wanted - got);
        if (n == 0)
            break;
        got += n;
    }
    m_end += got;
    // A file that shrank meanwhile ends where it ends now.
    if (static_cast<size_t>(m_end - m_next) < count)
        throw CArchiveException(CArchiveException::endOfFile);
}

// First hands over what the window still holds, then gets the rest: through a refilled window when
// it is smaller than a chunk, otherwise straight from the file. A 200000-byte read with 1000 bytes
// at hand copies those and reads 199000 directly.
void CArchive::ReadMore(void* data, size_t count) {
    Require(count);
    auto* out = static_cast<std::uint8_t*>(data);
    const size_t kept = static_cast<size_t>(m_end - m_next);
    if (kept)
        std::memcpy(out, m_next, kept);
    m_next += kept;
    out += kept;
    count -= kept;
    if (count < kFileChunk) {
        std::memcpy(out, Take(count), count);
        return;
    }
    // A large piece goes from the file straight to the caller.
    size_t got = 0;
    while (got < count) {
        const size_t n = m_file ? m_file->Read(out + got, count - got) : 0;
        if (n == 0)
            throw CArchiveException(CArchiveException::endOfFile);
        got += n;
    }
    // The window is used up here, so Position still gives the offset where the direct read began.
    // Adding count moves it past those bytes, and the empty window makes the next read call Fill.
    m_windowAt = Position() + count;
    m_window = m_next = m_end = m_loaded.get();
}

// Defines the storing operator, the loading operator and the named reader for one integer type.
// sizeof(T) sets the width in the stream, so changing a type in the uses below changes the format.
#define KVX_ARCHIVE_VALUE(T, Name)                                                                 \
    CArchive& CArchive::operator<<(T v) {                                                          \
        std::uint8_t b[sizeof(T)];                                                                 \
        ToLE<T>(v, b);                                                                             \
        Write(b, sizeof b);                                                                        \
        return *this;                                                                              \
    }                                                                                              \
    CArchive& CArchive::operator>>(T& v) {                                                         \
        v = Read##Name();                                                                          \
        return *this;                                                                              \
    }                                                                                              \
    T CArchive::Read##Name() {                                                                     \
        return FromLE<T>(Take(sizeof(T)));                                                         \
    }

KVX_ARCHIVE_VALUE(std::uint8_t, U8)
KVX_ARCHIVE_VALUE(std::int16_t, I16)
KVX_ARCHIVE_VALUE(std::uint16_t, U16)
KVX_ARCHIVE_VALUE(std::int32_t, I32)
KVX_ARCHIVE_VALUE(std::uint32_t, U32)
#undef KVX_ARCHIVE_VALUE

CArchive& CArchive::operator<<(double v) {
    std::uint8_t b[8];
    // The bit pattern travels as a 64-bit integer, so a double gets the same byte order as the
    // integers and comes back bit for bit.
    ToLE<std::uint64_t>(std::bit_cast<std::uint64_t>(v), b);
    Write(b, sizeof b);
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    v = ReadF64();
    return *this;
}

double CArchive::ReadF64() {
    return std::bit_cast<double>(FromLE<std::uint64_t>(Take(8)));
}

void CArchive::WriteString(const CString& s) {
    const std::u16string& text = s.str();
    const std::uint64_t length = text.size();
    std::uint8_t head[10] = {0xFF, 0xFE, 0xFF};
    size_t used = 3;
    auto put = [&head, &used](std::uint64_t v, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i)
            head[used++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // Length 5 is stored as 05 and length 300 as FF 2C 01. Length 0xFFFE already needs the
    // four-byte form, because ReadString takes a u16 of 0xFFFE for the wide marker.
    if (length < 0xFF) {
        put(length, 1);
    } else if (length < 0xFFFE) {
        put(0xFF, 1);
        put(length, 2);
    } else {
        put(0xFF, 1);
        put(0xFFFF, 2);
        put(length, 4);
    }
    Write(head, used);
    // The code units in pieces, without a copy of the whole text.
    std::uint8_t body[512];
    for (size_t at = 0; at < text.size();) {
        const size_t n = std::min(text.size() - at, sizeof body / 2);
        for (size_t i = 0; i < n; ++i)
            ToLE<std::uint16_t>(text[at + i], &body[i * 2]);
        Write(body, n * 2);
        at += n;
    }
}

CString CArchive::ReadString() {
    // Length: one byte below 0xFF; else a u16 below 0xFFFF; else a u32. A u16 of
    // 0xFFFE is the wide marker, and the length follows it in the same forms.
    auto readLength = [this](bool& wide) -> std::uint64_t {
        std::uint8_t b = ReadU8();
        if (b < 0xFF)
            return b;
        std::uint16_t w = ReadU16();
        // The marker FF FE FF arrives as the byte FF and the u16 0xFFFE. In FF FE FF 05 the next
        // byte, 05, is then the length of a wide string, while a plain 05 at the start means five
        // narrow bytes.
        if (w == 0xFFFE) {
            wide = true;
            b = ReadU8();
            if (b < 0xFF)
                return b;
            w = ReadU16();
        }
        if (w < 0xFFFF)
            return w;
        return ReadU32();
    };
    bool wide = false;
    std::uint64_t length = readLength(wide);
    const size_t unit = wide ? 2 : 1;
    // Checked before the resize, so a damaged length raises endOfFile instead of allocating memory
    // for text that is not there.
    Require(length * unit);
    std::u16string text;
    text.resize(static_cast<size_t>(length));
    // The code units as they come through the window.
    for (size_t at = 0; at < text.size();) {
        // A wide code unit can straddle the window's end with one byte at hand. Fill keeps that
        // byte and adds the next, so n below is at least 1 and the loop advances.
        if (m_end - m_next < static_cast<std::ptrdiff_t>(unit))
            Fill(unit);
        const size_t n = std::min(text.size() - at, static_cast<size_t>(m_end - m_next) / unit);
        const std::uint8_t* p = Take(n * unit);
        for (size_t i = 0; i < n; ++i)
            text[at + i] = wide ? FromLE<std::uint16_t>(p + 2 * i) : Cp1252ToUtf16(p[i]);
        at += n;
    }
    return CString(std::move(text));
}
