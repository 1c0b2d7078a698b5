/*
 * Takes a block from a drawing file or from an existing definition into a separate source
 * document, and later enters it into the target drawing. Prepare or PrepareBlock has to return
 * kReady before Source or Define is used, since both work on the document made there.
 * FillReference then gives an insert the entities of the finished definition. The two free
 * functions settle name conflicts between the documents and serve pasting from the clipboard as
 * well.
 */
#include "persistence/BlockFromFile.h"

#include "core/UserMessages.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/tables/AnonymousBlockName.h"
#include "persistence/DocumentFiles.h"

#include <map>
#include <set>
#include <vector>

CString CBlockFromFile::BlockNameOf(const CString& path) {
    // Cutting at each separator in turn copes with mixed paths: "C:\parts/bolt.v2.dwg" becomes
    // "parts/bolt.v2.dwg", then "bolt.v2.dwg", and finally "bolt.v2". A name whose only dot comes
    // first, such as ".hidden", stays whole.
    const CString file = path.Mid(path.ReverseFind(u'\\') + 1);
    CString name = file.Mid(file.ReverseFind(u'/') + 1);
    const int dot = name.ReverseFind(u'.');
    return dot > 0 ? name.Left(dot) : name;
}

CBlockFromFile::Outcome CBlockFromFile::PrepareBlock(CKorvexCADDoc& doc, const CString& name) {
    const CBlockDef* existing = doc.m_blocks.FindBlock(name);
    // Returns before any member changes, so what was prepared earlier stays in place.
    if (!existing)
        return kFailed;
    m_name = name;
    m_reload = false;
    m_source = std::make_unique<CKorvexCADDoc>();
    TakeExisting(*existing);
    return kReady;
}

CBlockFromFile::Outcome CBlockFromFile::Prepare(CKorvexCADDoc& doc, const CString& path,
                                                const CString& reloadQuestion) {
    m_name = BlockNameOf(path);
    m_reload = false;
    m_source = std::make_unique<CKorvexCADDoc>();

    if (const CBlockDef* existing = doc.m_blocks.FindBlock(m_name)) {
        const int answer = AfxMessageBox(CString::Formatted(reloadQuestion, m_name),
                                         MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return kCancelled;
        if (answer == IDNO) {
            TakeExisting(*existing);
            return kReady;
        }
        // Any answer other than Cancel or No ends up here. The flag later makes Define rebuild the
        // references already in the drawing.
        m_reload = true;
    }

    CString message, reason;
    if (!ReadDrawingFile(*m_source, path, &message, &reason)) {
        AfxMessageBox(WithReason(message, path, reason), MB_OK | MB_ICONEXCLAMATION);
        // A partly read document must not remain available through Source.
        m_source.reset();
        return kFailed;
    }
    CKorvexCADDoc& source = *m_source;
    TakeDefinitionsOf(doc, source);
    RenameClashingAnonymousBlocks(doc, source);
    const CPoint2D origin = source.m_settings.viewOrigin;
    source.EditAllEntities([&](CEntityList& entities) {
        CKorvexCADDoc::RebindEntityProperties(entities, doc.m_layers, doc.m_linetypes,
                                              doc.m_textStyles);
        // Moves the view origin to zero: with an origin of (10, 5), a point at (12, 9) lands on
        // (2, 4). The viewOrigin setting itself keeps its value, because Define passes it on as
        // the block's base point.
        entities.TranslateAll(CPoint2D(-origin.x, -origin.y));
    });
    return kReady;
}

void CBlockFromFile::TakeExisting(const CBlockDef& def) {
    CKorvexCADDoc& source = *m_source;
    // Base point and frame go into the same settings that Define reads back, so a block taken this
    // way and one read from a file are defined alike. No shift is applied to the entities here.
    source.ChangeSettings([&](CDrawingSettings& s) {
        s.viewOrigin = def.basePoint;
        s.viewSize = def.frameSize;
    });
    source.EditAllEntities([&](CEntityList& entities) {
        entities.CopyAllFrom(def.entities);
        source.AdoptIntoTables(entities);
    });
}

void TakeDefinitionsOf(const CKorvexCADDoc& doc, CKorvexCADDoc& source) {
    // The names are gathered in full before anything is redefined, since redefining changes the
    // entity lists being walked.
    std::set<CString> referenced;
    CKorvexCADDoc::CollectReferencedBlocks(source.GetEntities(), referenced);
    for (auto it = source.m_blocks.begin(); it != source.m_blocks.end(); ++it)
        CKorvexCADDoc::CollectReferencedBlocks(it.value()->entities, referenced);
    for (const CString& key : referenced) {
        const CBlockDef* theirs = doc.m_blocks.Find(key);
        // Numbered anonymous names are given out by each drawing for itself, so an equal name does
        // not mean an equal block. RenameClashingAnonymousBlocks deals with these.
        if (!theirs || IsNumberedAnonymousBlock(theirs->name))
            continue;
        source.RedefineBlockReferences(*theirs);
        source.ChangeTable(DocTable::blocks, [&] {
            for (auto it = source.m_blocks.begin(); it != source.m_blocks.end(); ++it)
                CKorvexCADDoc::RedefineReferences(it.value()->entities, *theirs);
        });
    }
}

void RenameClashingAnonymousBlocks(const CKorvexCADDoc& doc, CKorvexCADDoc& source) {
    std::vector<CString> clashing;
    // Walks doc's blocks, which stay as they are, and not source's, whose keys change below.
    for (auto it = doc.m_blocks.begin(); it != doc.m_blocks.end(); ++it)
        if (IsNumberedAnonymousBlock(it.value()->name) &&
            source.m_blocks.FindBlock(it.value()->name))
            clashing.push_back(it.value()->name);
    std::map<CString, int> counters;
    for (const CString& name : clashing) {
        const CString prefix = NumberedAnonymousPrefix(name);
        // One counter serves all clashing names of a prefix, so the search goes on from the last
        // number instead of starting at 1 again.
        int& counter = counters.try_emplace(prefix, 1).first->second;
        const CString key = name.Upper();
        CBlockDef* def = source.m_blocks.Find(key);
        if (!def)
            continue;
        CString fresh;
        CString old;
        source.ChangeTable(DocTable::blocks, [&] {
            source.m_blocks.RemoveKey(key);
            // MakeUniqueBlockName is asked of doc alone, so the loop also checks source. If doc
            // holds numbers 1 to 3 and source 1 to 5, the first new number is 6.
            do
                fresh = doc.MakeUniqueBlockName(prefix, counter);
            while (source.m_blocks.FindBlock(fresh));
            // Taken from source's definition, whose spelling may differ in case from doc's name,
            // before it is overwritten; the references are renamed from it afterwards.
            old = def->name;
            def->name = fresh;
            source.m_blocks.SetAt(fresh.Upper(), def);
        });
        source.RenameBlockReferences(old, fresh);
    }
}

CBlockDef* CBlockFromFile::Define(CKorvexCADDoc& doc) {
    CKorvexCADDoc& source = *m_source;
    CBlockDef* def = nullptr;
    doc.ChangeTable(DocTable::blocks, [&] {
        doc.m_blocks.CopyMissingBlocks(source.m_blocks);
        def = doc.m_blocks.CreateBlock(m_name, source.GetEntities(), source.m_settings.viewOrigin,
                                       source.m_settings.viewSize);
        // Goes over all blocks, because the ones just copied and the new definition alike still
        // need their properties entered in doc's tables.
        for (auto it = doc.m_blocks.begin(); it != doc.m_blocks.end(); ++it)
            doc.AdoptIntoTables(it.value()->entities);
    });
    // References carry their own copy of the entities, so those placed earlier would keep the old
    // look if only the definition changed.
    if (m_reload)
        doc.RedefineBlockReferences(*def);
    return def;
}

void CBlockFromFile::FillReference(CKorvexCADDoc& doc, const CBlockDef& def, CInsertEntity& ref) {
    // RedefineReferences works on a list, so the reference is wrapped in one that does not own it;
    // an owning list would delete the caller's object at the end.
    CEntityList one(false);
    one.AddTail(&ref);
    const CString name = ref.blockName;
    // The reference bears the definition's name only while it is being filled; the caller's
    // blockName is put back afterwards.
    ref.blockName = def.name;
    CKorvexCADDoc::RedefineReferences(one, def);
    ref.blockName = name;
    doc.AdoptIntoTables(ref.entities);
}
