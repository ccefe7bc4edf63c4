/*
 * Picks one monitor's work area: for a shown frame, the one MonitorNearest chooses; else the
 * primary's.
 */
#include "apps/host/embedding/frame_work_area.h"

#include <algorithm>

UiRect FrameWorkArea(const std::vector<UiMonitor>& monitors, const std::optional<UiRect>& frame)
{
    if (monitors.empty()) {
        return UiRect{};
    }
    if (frame) {
        return monitors[MonitorNearest(monitors, *frame)].workArea;
    }
    const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                      [](const UiMonitor& monitor) { return monitor.primary; });
    // When no monitor is flagged primary, the first one listed is used.
    return (primary != monitors.end() ? *primary : monitors.front()).workArea;
}
