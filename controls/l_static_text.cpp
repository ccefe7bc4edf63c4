/*
 * Creates a label control whose rectangle LabelRect first widens so the whole text fits on one
 * line in the dialog font.
 */
#include "controls/l_static_text.h"

#include "foundation/strings/char_tables.h"
#include "platform/core/dialog_units.h"
#include "platform/core/text_raster.h"

#include <algorithm>

RasterRect LabelRect(const std::string& text, const RasterRect& rect)
{
    RasterRect widened = rect;
    if (const FontFace* font = DialogFont()) {
        const XWString text16 = Str8To16(text.c_str(), u'?');
        // The right edge only grows. For example, left 10, right 50 and a text 60 wide give right
        // 70, while a narrower text keeps 50. Without a dialog font the rectangle is unchanged,
        // and characters that cannot be converted are measured as '?'.
        widened.right = std::max(widened.right, widened.left + MeasureText(*font, text16.View()).width);
    }
    return widened;
}

bool LStaticText::Create(const std::string& text, const RasterRect& rect, ControlWindow* parent)
{
    ControlWindowSpec spec;
    spec.kind = ControlWindowKind::kLabel;
    spec.rect = LabelRect(text, rect);
    spec.text = text;
    return CreateWindow(parent, spec);
}
