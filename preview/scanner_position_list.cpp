/*
 * Finds a position within kMatchDistance on both axes by linear scan, else appends one; -1 when
 * kCapacity is reached.
 */
#include "preview/scanner_position_list.h"

#include <cmath>

int32_t ScannerPositionList::Register(float x, float y)
{
    for (int32_t i = 0; i < count_; ++i)
        if (std::fabs(entries_[i].x - x) <= kMatchDistance && std::fabs(entries_[i].y - y) <= kMatchDistance)
            return i;
    if (count_ >= kCapacity)
        return -1;
    entries_[count_] = ScannerPosition{x, y};
    return count_++;
}
