/*
 * Replays the logged registrations into the list in order, applying maxima only for used entries.
 */
#include "preview/scanner_log.h"

void ScannerLog::ReplayInto(ScannerPositionList& list) const
{
    for (const ScannerPosition& entry : entries_) {
        const int32_t index = list.Register(entry.x, entry.y);
        if (entry.used)
            list.Track(index, entry.maxRed, entry.maxGreen, entry.maxBlue);
    }
}
