#pragma once
// The scanner positions one drawing registered, in order, each with the brightest colour tracked
// through it. A channel whose drawing is kept from one tick to the next lights the same scanners
// again: replaying its log leaves the tick's list as drawing it anew would have.

#include "preview/scanner_position_list.h"

#include <cstdint>
#include <vector>

class ScannerLog
{
  public:
    // A new entry for every registration: matching and the list's capacity are the list's own
    // business at the replay.
    int32_t Register(float x, float y)
    {
        entries_.push_back(ScannerPosition{x, y});
        return static_cast<int32_t>(entries_.size()) - 1;
    }
    // Inline: the fog fan tracks every vertex.
    void Track(int32_t index, float r, float g, float b) { entries_[size_t(index)].Light(r, g, b); }
    // Registers every entry with the list in order and tracks its maxima there. The list's
    // maxima start at 0 as the log's do, so a maximum taken in two steps is the maximum of all.
    void ReplayInto(ScannerPositionList& list) const;
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }

  private:
    std::vector<ScannerPosition> entries_;
};
