#include "persistence/BlockFromFile.h"

#include "model/InsertEntity.h"
#include "persistence/DocumentFiles.h"
#include "platform/core/UserMessages.h"

#include <vector>

namespace {

const CString kFreeLinePrefix(u"*FLD");

bool IsFreeLineGroup(const CString& name) {
    return name.Left(4).CompareNoCase(kFreeLinePrefix) == 0;
}

} // namespace

CString CBlockFromFile::BlockNameOf(const CString& path) {
    CString name = path.Mid(path.ReverseFind(u'/') + 1);
    const int dot = name.ReverseFind(u'.');
    return dot > 0 ? name.Left(dot) : name;
}

CBlockFromFile::Outcome CBlockFromFile::Prepare(CKorvexCADDoc& doc, const CString& path) {
    m_name = BlockNameOf(path);
    m_reload = false;
    m_source = std::make_unique<CKorvexCADDoc>();

    if (const CBlockDef* existing = doc.m_blocks.FindBlock(m_name)) {
        const int answer = AfxMessageBox(
            CString::Formatted("The block %s is already defined!\n\nDo you want to reload it?",
                               m_name),
            MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return kCancelled;
        if (answer == IDNO) {
            TakeExisting(*existing);
            return kReady;
        }
        m_reload = true;
    }

    CString message, reason;
    if (!ReadDrawingFile(*m_source, path, &message, &reason)) {
        AfxMessageBox(WithReason(message, path, reason), MB_OK | MB_ICONEXCLAMATION);
        m_source.reset();
        return kFailed;
    }
    CKorvexCADDoc& source = *m_source;
    for (auto it = doc.m_blocks.begin(); it != doc.m_blocks.end(); ++it)
        if (!IsFreeLineGroup(it.value()->name))
            CKorvexCADDoc::RedefineReferences(source.m_entities, *it.value());
    RenameClashingGroups(doc);
    CKorvexCADDoc::RebindEntityProperties(source.m_entities, doc.m_layers, doc.m_linetypes,
                                          doc.m_textStyles);
    const CPoint2D origin = source.m_settings.viewOrigin;
    source.m_entities.TranslateAll(CPoint2D(-origin.x, -origin.y));
    return kReady;
}

void CBlockFromFile::TakeExisting(const CBlockDef& def) {
    CKorvexCADDoc& source = *m_source;
    source.m_entities.CopyAllFrom(def.entities);
    source.m_settings.viewOrigin = def.basePoint;
    source.m_settings.viewSize = def.frameSize;
    CKorvexCADDoc::AdoptEntityProperties(source.m_entities, source.m_layers, source.m_linetypes,
                                         source.m_textStyles);
}

void CBlockFromFile::RenameClashingGroups(CKorvexCADDoc& doc) {
    CKorvexCADDoc& source = *m_source;
    std::vector<CString> clashing;
    for (auto it = doc.m_blocks.begin(); it != doc.m_blocks.end(); ++it)
        if (IsFreeLineGroup(it.value()->name) && source.m_blocks.FindBlock(it.value()->name))
            clashing.push_back(it.value()->name);
    int counter = 1;
    for (const CString& name : clashing) {
        const CString key = name.Upper();
        CBlockDef* def = source.m_blocks.Find(key);
        if (!def)
            continue;
        source.m_blocks.RemoveKey(key);
        CString fresh;
        do
            fresh = doc.MakeUniqueBlockName(kFreeLinePrefix, counter);
        while (source.m_blocks.FindBlock(fresh));
        const CString old = def->name;
        def->name = fresh;
        source.m_blocks.SetAt(fresh.Upper(), def);
        source.RenameBlockReferences(old, fresh);
    }
}

CBlockDef* CBlockFromFile::Define(CKorvexCADDoc& doc) {
    CKorvexCADDoc& source = *m_source;
    doc.m_blocks.CopyMissingBlocks(source.m_blocks);
    CBlockDef* def = doc.m_blocks.CreateBlock(
        m_name, source.m_entities, source.m_settings.viewOrigin, source.m_settings.viewSize);
    for (auto it = doc.m_blocks.begin(); it != doc.m_blocks.end(); ++it)
        CKorvexCADDoc::AdoptEntityProperties(it.value()->entities, doc.m_layers, doc.m_linetypes,
                                             doc.m_textStyles);
    if (m_reload)
        CKorvexCADDoc::RedefineReferences(doc.m_entities, *def);
    return def;
}

void CBlockFromFile::FillReference(CKorvexCADDoc& doc, const CBlockDef& def, CInsertEntity& ref) {
    CEntityList one(false);
    one.AddTail(&ref);
    const CString name = ref.blockName;
    ref.blockName = def.name;
    CKorvexCADDoc::RedefineReferences(one, def);
    ref.blockName = name;
    CKorvexCADDoc::AdoptEntityProperties(ref.entities, doc.m_layers, doc.m_linetypes,
                                         doc.m_textStyles);
}
