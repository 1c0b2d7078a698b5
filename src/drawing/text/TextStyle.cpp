/*
 * Keeps a text style and loads its stroke font when a glyph is first needed. LoadFont finds and
 * reads the file, ReadFont fills the glyph map, and GetGlyph looks codes up in it. Two flags steer
 * this: fontLoaded stops a second load and m_fontMissing a repeated search, until the font name
 * changes.
 */
#include "drawing/text/TextStyle.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "core/File.h"
#include "drawing/text/FontFolder.h"

#include <algorithm>
#include <bit>

namespace {

// The single-precision 2 pi the font files' arcs are completed with.
constexpr float kFontTwoPi = 6.2831855f;

float ReadFloat(CArchive& ar) {
    return std::bit_cast<float>(ar.ReadU32());
}

} // namespace

CTextStyle::CTextStyle(const CString& name_, const CString& fontName_, double height_,
                       double widthFactor_, double obliqueAngle_, bool upsideDown_, bool backwards_)
    : name(name_), height(height_), widthFactor(widthFactor_), obliqueAngle(obliqueAngle_),
      upsideDown(upsideDown_ ? 1 : 0), backwards(backwards_ ? 1 : 0), fontName(fontName_) {}

// The glyphs stay with the original, held there by unique pointers; the copy loads the font itself
// when needed.
CTextStyle::CTextStyle(const CTextStyle& other)
    : CObject(other), name(other.name), height(other.height), widthFactor(other.widthFactor),
      obliqueAngle(other.obliqueAngle), upsideDown(other.upsideDown), backwards(other.backwards),
      fontName(other.fontName) {}

CTextStyle& CTextStyle::operator=(const CTextStyle& other) {
    if (this == &other)
        return *this;
    // Compared before fontName is overwritten. A change of case alone keeps the glyphs, but allows
    // another search if the last one failed.
    if (fontName.CompareNoCase(other.fontName) != 0)
        UnloadFont();
    if (!(fontName == other.fontName))
        m_fontMissing = false;
    name = other.name;
    fontName = other.fontName;
    height = other.height;
    lineSpacing = other.lineSpacing;
    widthFactor = other.widthFactor;
    obliqueAngle = other.obliqueAngle;
    upsideDown = other.upsideDown;
    backwards = other.backwards;
    return *this;
}

void CTextStyle::SetFontName(const CString& newName) {
    if (newName.CompareNoCase(fontName) != 0)
        UnloadFont();
    if (!(newName == fontName))
        m_fontMissing = false;
    fontName = newName;
}

// Destroys the glyphs, so pointers obtained from GetGlyph are dead afterwards.
void CTextStyle::UnloadFont() {
    glyphs.clear();
    fontLoaded = 0;
    m_fontMissing = false;
}

void CTextStyle::LoadFont() {
    if (fontLoaded || m_fontMissing || fontName.IsEmpty())
        return;
    // Every search lists the font folder: a failure is remembered, or each
    // glyph of every text would list it again.
    m_fontMissing = true;
    const std::string path = FindFontFile(fontName);
    if (path.empty())
        return;
    std::vector<std::uint8_t> bytes;
    try {
        CFile file(path, CFile::modeRead);
        bytes.resize(static_cast<size_t>(file.GetLength()));
        // Cuts the buffer to the bytes really read.
        bytes.resize(file.Read(bytes.data(), bytes.size()));
    } catch (const CFileException&) {
        return;
    }
    ReadFont(bytes);
    // Only a file too short for its 6-byte header, count and spacing, counts as missing.
    m_fontMissing = !fontLoaded;
}

void CTextStyle::ReadFont(const std::vector<std::uint8_t>& bytes) {
    CArchive ar(bytes);
    // A damaged file leaves what was read before the damage.
    try {
        const std::uint16_t count = ar.ReadU16();
        const float spacing = ReadFloat(ar);
        fontLoaded = 1;
        lineSpacing = static_cast<double>(spacing);
        for (unsigned i = 0; i < count; ++i) {
            auto glyph = std::make_unique<CGlyph>();
            glyph->code = ar.ReadU16();
            glyph->advance = ReadFloat(ar);
            // Read only to step over four bytes, so that the line count is read from the right
            // place.
            ar.ReadU32();
            CGlyph* g = glyph.get();
            // Stored before its strokes are read, so damage further on keeps the partial glyph. g
            // stays valid because only the pointer moves. A repeated code replaces the earlier
            // glyph.
            glyphs[g->code] = std::move(glyph);

            const std::uint16_t lineCount = ar.ReadU16();
            // A line takes 16 bytes, so a count of 65535 with 160 bytes left reserves only 10.
            g->lines.reserve(std::min<std::uint64_t>(lineCount, ar.Remaining() / 16));
            for (unsigned k = 0; k < lineCount; ++k) {
                CGlyphLine l;
                l.x1 = ReadFloat(ar);
                l.y1 = ReadFloat(ar);
                l.x2 = ReadFloat(ar);
                l.y2 = ReadFloat(ar);
                g->lines.push_back(l);
            }
            const std::uint16_t arcCount = ar.ReadU16();
            g->arcs.reserve(std::min<std::uint64_t>(arcCount, ar.Remaining() / 20));
            for (unsigned k = 0; k < arcCount; ++k) {
                CGlyphArc a;
                a.cx = ReadFloat(ar);
                a.cy = ReadFloat(ar);
                a.r = ReadFloat(ar);
                a.startAngle = ReadFloat(ar);
                a.endAngle = ReadFloat(ar);
                // An arc from 5 to 1 passes angle 0 and becomes 5 to about 7.28.
                if (a.endAngle < a.startAngle)
                    a.endAngle += kFontTwoPi;
                g->arcs.push_back(a);
            }
        }
    } catch (const CArchiveException&) {
    }
}

// Falls back on '?', and gives null when that is absent too. The style keeps ownership of the
// glyph.
const CGlyph* CTextStyle::GetGlyph(std::uint16_t code) {
    LoadFont();
    auto it = glyphs.find(code);
    if (it == glyphs.end())
        it = glyphs.find(u'?');
    return it == glyphs.end() ? nullptr : it->second.get();
}

// The table owns its styles. Texts hold plain pointers to them and must not use them after this.
void CTextStyleTable::DeleteAll() {
    for (auto it = begin(); it != end(); ++it)
        delete it.value();
    RemoveAll();
}
