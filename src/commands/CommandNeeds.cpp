/*
 * Decides whether a command can run by comparing its catalogue row with the drawing that shows.
 */
#include "commands/CommandNeeds.h"

#include "drawing/document/KorvexCADDoc.h"
#include "resources/CommandCatalogue.h"

bool CommandNeedsMet(unsigned id, const CKorvexCADDoc* drawing) {
    const CCommandInfo* command = FindCommand(id);
    if (!command)
        return true;
    switch (command->needs) {
    case CommandNeeds::nothing:
        return true;
    case CommandNeeds::drawing:
        return drawing != nullptr;
    // Null is tested first here and below, so without a drawing the answer is false.
    case CommandNeeds::entities:
        return drawing && !drawing->GetEntities().IsEmpty();
    case CommandNeeds::selection:
        return drawing && !drawing->m_selection.IsEmpty();
    }
    return false;
}
