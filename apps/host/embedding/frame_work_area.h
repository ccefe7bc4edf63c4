// Where on the screen the container's window may grow: the work area of one monitor, as a window
// lies on one monitor, the objects of the page being sized to it.
#pragma once

#include "platform/ui/ui_environment.h"

#include <optional>
#include <vector>

// The work area of the monitor the frame is on (the one that holds most of it, the nearest when
// none does), the primary monitor's while the frame is not shown (frame empty); an empty rectangle
// when no monitor is known.
UiRect FrameWorkArea(const std::vector<UiMonitor>& monitors, const std::optional<UiRect>& frame);
