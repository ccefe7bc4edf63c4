// Where a user clicks in the player's parameter dialog ("Zyl Player Properties"): its toolbar's
// buttons and the Main panel's fields, in the dialog's client area.
#pragma once

#include "platform/core/dialog_units.h"

struct Point
{
    int x;
    int y;
};

// The toolbar's buttons in their order: 16 x 15 glyphs on buttons of the toolkit's size.
inline constexpr Point kResetIgnoringShow{58, 20};
inline constexpr Point kLoad{95, 20};
inline constexpr Point kSave{131, 20};
// The Main panel's top left: under the toolbar and the panel's header, centred in the stack as
// wide as the widest panel (Background).
inline constexpr Point kMainPanel{23, 71};

// The centre of a Main panel item from its template rectangle in dialog units.
inline Point MainItem(const RasterRect& dialogUnits)
{
    const RasterRect pixels = ConvertDialogToPixels(dialogUnits);
    return {kMainPanel.x + (pixels.left + pixels.right) / 2, kMainPanel.y + (pixels.top + pixels.bottom) / 2};
}
inline const Point kLineWidth = MainItem({60, 5, 100, 17});
inline const Point kGraphicsIntensity = MainItem({60, 40, 100, 52});
inline const Point kFogIntensity = MainItem({60, 105, 100, 117});

// The dialog made tall enough for its Main and Fog panels, and the centre of the Fog panel's first
// item, "True 3D Fog", from its template rectangle in dialog units.
inline constexpr Point kFogDialogSize{380, 900};
inline constexpr Point kFogPanel{41, 465};
inline const Point kTrue3dFog = [] {
    const RasterRect pixels = ConvertDialogToPixels({5, 5, 61, 15});
    return Point{kFogPanel.x + (pixels.left + pixels.right) / 2,
                 kFogPanel.y + (pixels.top + pixels.bottom) / 2};
}();
