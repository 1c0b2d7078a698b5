#pragma once

class CDrawingSettings;
class CEntityList;
class CWnd;

// Whether a pen move waits in the message queue. The message layer answers it;
// without an answer nothing is ever waiting.
using PenMovePendingQuery = bool (*)(void* data);
void SetPenMovePendingQuery(PenMovePendingQuery query, void* data);
bool IsPenMovePending();

// The abort callback of set previews; data points to an int counter n.
// n >= 0: stops when a pen move waits, otherwise counts the entity and goes on.
// n < -1: counts up towards -1 and goes on; n == -1: stops. A pass started at
// the complement of a count therefore draws exactly that many entities.
int SetPreviewAbort(void* data);

// Draws the set in XOR mode in list order onto the view until a pen move waits;
// returns how many entities the pass went through.
int DrawSetPreview(CWnd* view, CEntityList& set, CDrawingSettings* settings);
// Draws the first count entities again, which erases a preview of that count.
void EraseSetPreview(CWnd* view, CEntityList& set, CDrawingSettings* settings, int count);
