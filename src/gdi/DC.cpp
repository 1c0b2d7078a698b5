/*
 * Copies pixels between the bitmaps selected into two surfaces, with the clip and both colours
 * taken from the target; true even when the cut leaves nothing to copy.
 */
#include "gdi/DC.h"

#include "gdi/Bitmap.h"

bool CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY,
                 std::uint32_t rop) {
    CBitmap* target = GetCurrentBitmap();
    CBitmap* source = src ? src->GetCurrentBitmap() : nullptr;
    if (!target || !source || (rop != SRCCOPY && rop != SRCINVERT))
        return false;
    RECT clip;
    const bool clipped = GetClipRect(clip);
    BlitBitmap(*target, clipped ? &clip : nullptr, x, y, width, height, *source, srcX, srcY, rop,
               GetTextColor(), GetBkColor());
    return true;
}
