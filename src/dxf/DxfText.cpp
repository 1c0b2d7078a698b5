/*
 * Encodes UTF-16 units as one value line; both string overloads end in the pointer version, which
 * checks no bounds and relies on the room its caller provides.
 */
#include "dxf/DxfText.h"

char* ToDxfText(const char16_t* units, size_t count, char* p, bool nameMode) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char16_t* end = units + count; units != end; ++units) {
        char16_t c = *units;
        // Most names and texts are plain printable ASCII: one byte each.
        if (c > u' ' && c < 0x7F) {
            *p++ = static_cast<char>(c);
            continue;
        }
        if (c < 32)
            c = u' ';
        // Units from 256 up are escaped one by one, so a surrogate pair gives two escapes: U+1F600
        // becomes \U+D83D\U+DE00, 14 bytes.
        if (c == u' ' && nameMode) {
            *p++ = '_';
        } else if (c < 256) {
            *p++ = static_cast<char>(static_cast<unsigned char>(c));
        } else {
            *p++ = '\\';
            *p++ = 'U';
            *p++ = '+';
            *p++ = kHex[(c >> 12) & 15];
            *p++ = kHex[(c >> 8) & 15];
            *p++ = kHex[(c >> 4) & 15];
            *p++ = kHex[c & 15];
        }
    }
    *p++ = '\n';
    return p;
}

void ToDxfText(const CString& text, std::string& out, bool nameMode) {
    const std::u16string& units = text.str();
    const size_t at = out.size();
    // Makes room for the worst case, cut back below to what was written: with 5 bytes already in
    // out, "ab" reserves 20 and leaves 8.
    out.resize(at + kDxfTextMaxBytesPerUnit * units.size() + 1);
    char* end = ToDxfText(units.data(), units.size(), out.data() + at, nameMode);
    out.resize(static_cast<size_t>(end - out.data()));
}

std::string ToDxfText(const CString& text, bool nameMode) {
    std::string out;
    ToDxfText(text, out, nameMode);
    return out;
}
