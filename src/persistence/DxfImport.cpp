/*
 * Turns DXF bytes into a drawing. Run empties the document, reads the sections in file order while
 * collecting the model entities in a list of its own, then places block references, settles limits
 * and view, and hands the list to the document at the end. References wait until the whole file is
 * read, so that they meet the complete block table. A break in the file ends the import through
 * Broken, while tolerated flaws and omitted entities are noted in the report. The free functions
 * below check the bytes and start the importer.
 */
#include "persistence/DxfImport.h"

#include "core/MappedFile.h"
#include "persistence/DxfImporter.h"
#include "persistence/DxfPlane.h"
#include "persistence/DxfReader.h"
#include "persistence/DxfTextDecoding.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kvx::dxfimport {

// For errors tied to a line of the file; where the input simply ends, Broken is called directly.
// Callers go on without a return after it, so it relies on Broken raising an exception.
void CImporter::BrokenAt(const std::string& what, size_t line) const {
    Broken(m_reader.Where(line) + ": " + what);
}

void CImporter::TooManyPlaced(long long placed) const {
    Broken("blocks nest or repeat too deeply: " + std::to_string(placed) +
           " entities would be placed");
}

void CImporter::TooDeep() const {
    Broken("blocks nest deeper than " + std::to_string(kMaxNesting) + " levels");
}

// The limit on placed entities grows with the entities the file itself holds, so a small file
// cannot unfold into a huge drawing. While reading, the unread bytes count as the most records
// they could hold: 4000 bytes left add 1000.
long long CImporter::PlacedBudget(bool whileReading) const {
    // Every entity record takes at least "0", its name and their line ends.
    const long long own = m_ownEntities + (whileReading ? static_cast<long long>(m_left / 4) : 0);
    // Dividing here keeps the product below from overflowing; from this count on the ceiling
    // applies.
    if (own >= (kMaxPlacedEntities - kPlacedFloor) / kPlacedPerOwnEntity)
        return kMaxPlacedEntities;
    return std::min(kMaxPlacedEntities, kPlacedFloor + kPlacedPerOwnEntity * own);
}

// Collects one record: the type from its 0 group, then its pairs up to the next 0 group, which is
// put back for the following call. end and endLine stay just behind the last group taken, not
// behind the one put back. At the end of the input a record already begun still counts, and false
// means there was none.
bool ReadRecord(CDxfReader& reader, CRecord& r, size_t& end, size_t& endLine) {
    r.pairs.clear();
    r.type = {};
    // An embedded object (101, in MTEXT since 2018) repeats the entity's own
    // codes with other meanings: the record ends where it begins.
    bool embedded = false;
    end = reader.Position();
    endLine = reader.Line();
    while (reader.Next()) {
        if (reader.Code() == 0) {
            // A null data pointer, not an empty view, means that no type has been met yet.
            if (r.type.data()) {
                reader.PutBack();
                return true;
            }
            r.type = TrimmedName(reader.Value());
            r.line = reader.Line();
        } else {
            // Once set, the flag lasts until the record ends. From the codes 10, 40, 101, 10 only
            // the first two pairs are kept. Codes from 1000 up, and groups before the first 0
            // group, are dropped as well.
            embedded = embedded || reader.Code() == 101;
            if (r.type.data() && reader.Code() < 1000 && !embedded)
                r.pairs.push_back({reader.Code(), reader.Value()});
        }
        end = reader.Position();
        endLine = reader.Line();
    }
    return r.type.data() != nullptr;
}

bool CImporter::ReadRecord(CRecord& r) {
    size_t end = 0, endLine = 0;
    return kvx::dxfimport::ReadRecord(m_reader, r, end, endLine);
}

void CImporter::Run() {
    m_doc.OnNewDocument();
    // The maps start with the records the new document already has, so the file's "0" and
    // "STANDARD" resolve to those. Keys are upper case because names are looked up through Upper.
    m_layers["0"] = m_doc.m_settings.currentLayer;
    for (auto it = m_doc.m_linetypes.begin(); it != m_doc.m_linetypes.end(); ++it)
        m_linetypes[Upper(it.value()->name.ToUtf8())] = it.value();
    m_styles["STANDARD"] = m_doc.m_settings.currentTextStyle;
    m_blank.currentLayer = m_doc.m_settings.currentLayer;
    m_blank.currentTextStyle = m_doc.m_settings.currentTextStyle;

    bool sawEof = false, sawSection = false;
    long long strayVariables = 0;
    while (m_reader.Next()) {
        if (m_reader.Code() == 999)
            continue;
        if (m_reader.Code() == 9) {
            // Older libraries end the HEADER early and write more variables
            // after its ENDSEC: each is skipped up to the next 0 or 9 group.
            ++strayVariables;
            while (m_reader.Next())
                if (m_reader.Code() == 0 || m_reader.Code() == 9) {
                    // The group that stopped the skip belongs to the outer loop: a 9 is counted as
                    // another stray variable, a 0 opens a section or ends the file. Two strays in
                    // a row thus give "2 header variables after the header's end were ignored".
                    m_reader.PutBack();
                    break;
                }
            continue;
        }
        if (m_reader.Code() != 0)
            BrokenAt("a group " + std::to_string(m_reader.Code()) +
                     " where a section should begin");
        const std::string_view type = TrimmedName(m_reader.Value());
        // Reading stops here, so whatever follows the EOF line is ignored.
        if (type == "EOF") {
            sawEof = true;
            break;
        }
        if (type != "SECTION")
            BrokenAt(std::string(1, '"').append(type).append("\" where a section should begin"));
        if (!m_reader.Next() || m_reader.Code() != 2)
            BrokenAt("a section without its name");
        sawSection = true;
        const std::string_view name = TrimmedName(m_reader.Value());
        if (name == "HEADER")
            ReadHeader();
        else if (name == "TABLES")
            ReadTables();
        else if (name == "BLOCKS")
            ReadBlocks();
        else if (name == "ENTITIES")
            ReadEntities(m_entities, "ENDSEC", false);
        else
            SkipSection(name);
    }
    // A file cut short is not a drawing: nothing of it is taken.
    if (!sawSection)
        Broken("no section");
    if (strayVariables > 0)
        m_report.mended.push_back(std::to_string(strayVariables) +
                                  (strayVariables == 1 ? " header variable" : " header variables") +
                                  " after the header's end " +
                                  (strayVariables == 1 ? "was" : "were") + " ignored");
    // Here the last section was closed: only the EOF line is missing, not
    // a part of the drawing (a file cut inside a section is refused there).
    if (!sawEof)
        m_report.mended.push_back("its missing EOF was supplied");

    DefineHatchBlocks();
    // What the references will place is counted before anything is copied;
    // without references that is the list itself.
    if (const long long placed = m_topReferences ? Needed(m_entities, 0) : m_entities.GetCount();
        placed > PlacedBudget(false))
        TooManyPlaced(placed);
    // This must come after the count above, since placing copies whole definitions, and before the
    // extents are taken, since placed geometry belongs to them.
    if (m_topReferences)
        PlaceAll(m_entities, 0);

    CDrawingSettings& s = m_doc.m_settings;
    // $CLAYER was kept as a name because the HEADER usually precedes the layer table. A name that
    // matches no layer leaves the new document's current layer in force.
    if (!m_currentLayer.empty())
        if (auto it = m_layers.find(Upper(m_currentLayer)); it != m_layers.end())
            s.currentLayer = it->second;
    bool frozen = false;
    for (auto it = m_doc.m_layers.begin(); it != m_doc.m_layers.end() && !frozen; ++it)
        frozen = it.value()->IsFrozen();
    // The box gathered earlier is used only when m_topBoxesOwn holds and no layer is frozen;
    // otherwise the extents are computed from the finished list.
    const CBox2D extents = m_topBoxesOwn && !frozen ? m_topBox : m_entities.GetExtents();
    const bool haveExtents = !extents.IsEmpty() && extents.IsFinite();
    bool widened = false;
    // The file's limits count only when both corners were given, are finite and span a real area;
    // otherwise the drawing's extents take their place below.
    if (m_hasLimMin && m_hasLimMax && Finite(m_limMin) && Finite(m_limMax) &&
        m_limMax.x > m_limMin.x && m_limMax.y > m_limMin.y) {
        s.limitsMin = m_limMin;
        s.limitsMax = m_limMax;
        // Limits are often left at a default while the drawing lies
        // elsewhere; printing and export would show a corner of it. They
        // then take in the drawing too, rounded out to a tidy step.
        if (haveExtents && (extents.minX < m_limMin.x || extents.minY < m_limMin.y ||
                            extents.maxX > m_limMax.x || extents.maxY > m_limMax.y)) {
            const CBox2D both(
                CPoint2D(std::min(extents.minX, m_limMin.x), std::min(extents.minY, m_limMin.y)),
                CPoint2D(std::max(extents.maxX, m_limMax.x), std::max(extents.maxY, m_limMax.y)));
            // The step is a tenth of the power of ten at or below the longer side. Limits of 12 by
            // 9 from the origin and a drawing reaching 420.5 by 297 give a step of 10, and the
            // upper corner becomes 430, 300.
            const double step =
                std::pow(10.0, std::floor(std::log10(std::max(both.Width(), both.Height())))) / 10;
            // The lower corner rounds down and the upper one up, so rounding cannot cut into the
            // drawing.
            s.limitsMin =
                CPoint2D(std::floor(both.minX / step) * step, std::floor(both.minY / step) * step);
            s.limitsMax =
                CPoint2D(std::ceil(both.maxX / step) * step, std::ceil(both.maxY / step) * step);
            widened = true;
        }
    } else if (haveExtents && extents.Width() > 0 && extents.Height() > 0) {
        // A drawing with no width or no height does not get here and leaves the new document's
        // limits as they were.
        s.limitsMin = CPoint2D(extents.minX, extents.minY);
        s.limitsMax = CPoint2D(extents.maxX, extents.maxY);
    }
    // The view shows the whole drawing with a narrow margin, or all of the
    // limits that were widened to take it in.
    CBox2D shown = haveExtents && !widened ? extents : CBox2D(s.limitsMin, s.limitsMax);
    // The view must not have a zero side, as the export divides by its height. A horizontal line
    // of length 100 borrows its width as height and gets a view of 105 by 105; a single point gets
    // 1.05 by 1.05.
    double w = shown.Width(), h = shown.Height();
    if (!(w > 0) && !(h > 0))
        w = h = 1;
    w = w > 0 ? w : h;
    h = h > 0 ? h : w;
    s.viewOrigin = CPoint2D(shown.minX - w * 0.025, shown.minY - h * 0.025);
    s.viewSize = CPoint2D(w * 1.05, h * 1.05);
    // The entities join the drawing in one step.
    m_doc.ReplaceEntities(m_entities);
}

// Only a 0 group can end the section, so the word ENDSEC as a value under another code is passed
// over.
void CImporter::SkipSection(std::string_view name) {
    while (m_reader.Next())
        if (m_reader.Code() == 0 && TrimmedName(m_reader.Value()) == "ENDSEC")
            return;
    Broken(std::string("the file ends inside the ").append(name).append(" section"));
}

// A 9 group names a variable and the groups after it carry its value, so the name is remembered
// until the next 9. A point arrives as two separate groups, 10 for x and 20 for y.
void CImporter::ReadHeader() {
    std::string variable;
    while (m_reader.Next()) {
        const int code = m_reader.Code();
        if (code == 0) {
            if (TrimmedName(m_reader.Value()) == "ENDSEC")
                return;
            // Appended: gcc 12 at -O3 takes "lit" + string for an overlapping
            // copy (-Wrestrict).
            BrokenAt(std::string(1, '"')
                         .append(TrimmedName(m_reader.Value()))
                         .append("\" inside the HEADER section"));
        }
        if (code == 9) {
            variable = TrimmedName(m_reader.Value());
            continue;
        }
        if (variable == "$LIMMIN" && (code == 10 || code == 20)) {
            (code == 10 ? m_limMin.x : m_limMin.y) = m_reader.Real();
            m_hasLimMin = true;
        } else if (variable == "$LIMMAX" && (code == 10 || code == 20)) {
            (code == 10 ? m_limMax.x : m_limMax.y) = m_reader.Real();
            m_hasLimMax = true;
        } else if (variable == "$CLAYER" && code == 8) {
            m_currentLayer = TrimmedName(m_reader.Value());
        } else if (variable == "$LTSCALE" && code == 40) {
            const double v = m_reader.Real();
            // A scale that is zero, negative or not finite is ignored, and the document keeps the
            // one it has.
            if (std::isfinite(v) && v > 0)
                m_doc.m_settings.linetypeScale = v;
        } else if (code == 40 || code == 70) {
            // Every other 40 or 70 value is passed on, and names unknown there are ignored. Whole
            // numbers travel as doubles too and are cast back where needed.
            ReadDimensionVariable(variable, m_reader.Real());
        }
    }
    Broken("the file ends inside the HEADER section");
}

} // namespace kvx::dxfimport

using namespace kvx::dxfimport;

// A linear search rather than a map keeps the kinds in the order first met, which is the order
// Summary prints.
void CDxfImportReport::LeaveOut(std::string_view kind) {
    for (auto& [name, count] : leftOut)
        if (name == kind) {
            ++count;
            return;
        }
    leftOut.emplace_back(std::string(kind), 1);
}

long long CDxfImportReport::LeftOut(std::string_view kind) const {
    for (const auto& [name, count] : leftOut)
        if (name == kind)
            return count;
    return 0;
}

CString CDxfImportReport::Summary() const {
    std::string text;
    // Three kinds read "12 HATCH, 3 3DSOLID and 1 REGION": a comma before each middle entry, "and"
    // before the last.
    for (size_t i = 0; i < leftOut.size(); ++i) {
        if (i > 0)
            text += i + 1 == leftOut.size() ? " and " : ", ";
        text += std::to_string(leftOut[i].second) + " " + leftOut[i].first;
    }
    if (!text.empty()) {
        // The wording follows the number of entities, not of kinds: one HATCH and one 3DSOLID make
        // "entities".
        long long total = 0;
        for (const auto& entry : leftOut)
            total += entry.second;
        text += total == 1 ? " entity could not be imported." : " entities could not be imported.";
    }
    if (!cutBlocks.empty()) {
        if (!text.empty())
            text += " ";
        text += cutBlocks.size() == 1 ? "The block " : "The blocks ";
        for (size_t i = 0; i < cutBlocks.size(); ++i) {
            if (i > 0)
                text += i + 1 == cutBlocks.size() ? " and " : ", ";
            text += '"';
            text += cutBlocks[i].ToUtf8();
            text += '"';
        }
        text += cutBlocks.size() == 1 ? " inserts itself; that reference was left out."
                                      : " insert themselves; those references were left out.";
    }
    if (!mended.empty()) {
        if (!text.empty())
            text += " ";
        text += "The file was mended: ";
        for (size_t i = 0; i < mended.size(); ++i) {
            if (i > 0)
                text += i + 1 == mended.size() ? " and " : ", ";
            text += mended[i];
        }
        text += ".";
    }
    return CString(text);
}

void ImportDxf(std::string_view bytes, CKorvexCADDoc& doc, CDxfImportReport& report,
               const std::function<void(size_t)>& passed) {
    ImportDxf(bytes, doc, report, CDxfSplit(), passed);
}

void ImportDxf(std::string_view bytes, CKorvexCADDoc& doc, CDxfImportReport& report,
               const CDxfSplit& split, const std::function<void(size_t)>& passed) {
    // Checked before Run, which would empty the document, so foreign bytes are refused first.
    if (!LooksLikeDxf(bytes))
        throw CArchiveException(CArchiveException::badClass);
    CImporter(bytes, doc, report, split, passed).Run();
}

// A file that cannot be opened counts as not DXF; only CFileException is turned into false, and
// other exceptions pass through.
bool IsDxfFile(const std::string& osPath) {
    try {
        CMappedFile file(osPath);
        return LooksLikeDxf(file.Bytes());
    } catch (const CFileException&) {
        return false;
    }
}

// The mapping has to outlive the import, which reads straight from its bytes. Each progress offset
// goes to file.Release.
void ImportDxfFile(const std::string& osPath, CKorvexCADDoc& doc, CDxfImportReport& report) {
    CMappedFile file(osPath);
    ImportDxf(file.Bytes(), doc, report, [&file](size_t offset) { file.Release(offset); });
}
