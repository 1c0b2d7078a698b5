/*
 * Turns a UTF-16 text into one value line ending in a line feed. Plain ASCII is copied in one go;
 * a text with blanks, control characters or anything from 0x7F up takes the slower loop.
 */
#include "persistence/dxf/DxfText.h"

void ToDxfText(const CString& text, std::string& out, bool nameMode) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::u16string& units = text.str();
    // Most names and texts are plain printable ASCII: one byte each.
    size_t plain = 0;
    while (plain < units.size() && units[plain] > u' ' && units[plain] < 0x7F)
        ++plain;
    // An empty text ends here too and gives just the line feed.
    if (plain == units.size()) {
        const size_t at = out.size();
        out.resize(at + plain + 1);
        char* p = out.data() + at;
        for (char16_t c : units)
            *p++ = static_cast<char>(c);
        *p = '\n';
        return;
    }
    for (char16_t c : units) {
        // A line feed inside the text would split the value line. In name mode the resulting blank
        // then becomes an underscore.
        if (c < 32)
            c = u' ';
        if (c == u' ' && nameMode) {
            out += '_';
        } else if (c < 256) {
            out += static_cast<char>(static_cast<unsigned char>(c));
        } else {
            // U+20AC becomes "\U+20AC"; a surrogate pair gives two escapes.
            const char escape[] = {'\\',
                                   'U',
                                   '+',
                                   kHex[(c >> 12) & 15],
                                   kHex[(c >> 8) & 15],
                                   kHex[(c >> 4) & 15],
                                   kHex[c & 15]};
            out.append(escape, sizeof escape);
        }
    }
    out += '\n';
}

std::string ToDxfText(const CString& text, bool nameMode) {
    std::string out;
    ToDxfText(text, out, nameMode);
    return out;
}
