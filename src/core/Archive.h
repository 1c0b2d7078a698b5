#pragma once

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

class CFile;

// What a reader or writer shares with the records it calls: ordinals, handles.
class CArchiveContext {
public:
    virtual ~CArchiveContext() = default;
};

// A storing or loading stream of little-endian values over a byte buffer or a
// file. Reading past the end raises CArchiveException(endOfFile); a length read
// from the stream is never trusted beyond the bytes that remain. Over a file,
// the end is the size the file had when the archive was made, and the bytes
// pass through a window of the archive's own, never the whole file at once.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Loading from bytes that outlive the archive.
    CArchive(const std::uint8_t* data, size_t size);
    explicit CArchive(const std::vector<std::uint8_t>& data) : CArchive(data.data(), data.size()) {}
    // Storing by appending to out; mode must be store.
    CArchive(std::vector<std::uint8_t>& out, Mode mode);
    // Over a file opened for reading (load) or writing (store).
    CArchive(CFile& file, Mode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_file; }

    void Write(const void* data, size_t count) {
        // Over a file the bytes gather in a chunk of the archive's own.
        if (count < static_cast<size_t>(m_limit - m_put)) {
            std::memcpy(m_put, data, count);
            m_put += count;
            return;
        }
        WriteMore(data, count);
    }
    // Reads exactly count bytes or raises endOfFile.
    void Read(void* data, size_t count) {
        if (count <= static_cast<size_t>(m_end - m_next)) {
            if (count)
                std::memcpy(data, m_next, count);
            m_next += count;
            return;
        }
        ReadMore(data, count);
    }
    // Bytes left to read (loading only).
    std::uint64_t Remaining() const { return m_size - Position(); }
    // Raises endOfFile unless at least count bytes are left.
    void Require(std::uint64_t count) const;
    // Writes buffered bytes to the file.
    void Flush();
    void Close();

    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(std::int16_t v);
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::int32_t v);
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& s) {
        WriteString(s);
        return *this;
    }

    CArchive& operator>>(std::uint8_t& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::uint16_t& v);
    CArchive& operator>>(std::int32_t& v);
    CArchive& operator>>(std::uint32_t& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& s) {
        s = ReadString();
        return *this;
    }

    std::uint8_t ReadU8();
    std::int16_t ReadI16();
    std::uint16_t ReadU16();
    std::int32_t ReadI32();
    std::uint32_t ReadU32();
    double ReadF64();

    // The wide form: FF FE FF, the length in one, three or seven bytes, then
    // little-endian UTF-16 code units.
    void WriteString(const CString& s);
    // Accepts the wide form and the narrow one (Windows-1252 bytes).
    CString ReadString();

    // Document the archive serves, for records that need to resolve references.
    void* m_pDocument = nullptr;
    // The state of the reader or writer in charge, if any.
    CArchiveContext* m_pContext = nullptr;
    // Storing over a file: told the bytes handed to the file so far, after each
    // piece (the file's owner may start writing them out to the disk).
    std::function<void(std::uint64_t)> m_onFileWrite;

private:
    void WriteMore(const void* data, size_t count);
    void ReadMore(void* data, size_t count);
    // The next count bytes (at most the window's size), now in the window.
    const std::uint8_t* Take(size_t count) {
        if (count > static_cast<size_t>(m_end - m_next))
            Fill(count);
        const std::uint8_t* p = m_next;
        m_next += count;
        return p;
    }
    // Brings at least count more bytes into the window, or raises endOfFile.
    void Fill(size_t count);
    std::uint64_t Position() const {
        return m_windowAt + static_cast<std::uint64_t>(m_next - m_window);
    }

    Mode m_mode;
    CFile* m_file = nullptr;
    std::vector<std::uint8_t>* m_out = nullptr;
    std::vector<std::uint8_t> m_owned;
    // Loading: the bytes at hand, from m_window (which is the byte at the
    // offset m_windowAt) to m_end; m_next is the next to read.
    std::unique_ptr<std::uint8_t[]> m_loaded;
    const std::uint8_t* m_window = nullptr;
    const std::uint8_t* m_next = nullptr;
    const std::uint8_t* m_end = nullptr;
    std::uint64_t m_windowAt = 0;
    std::uint64_t m_size = 0;
    // The free part of the chunk a storing archive over a file fills.
    std::uint8_t* m_put = nullptr;
    std::uint8_t* m_limit = nullptr;
    std::uint64_t m_fileBytes = 0;
};

// Windows-1252 to UTF-16, as the narrow string form is read.
char16_t Cp1252ToUtf16(std::uint8_t byte);
