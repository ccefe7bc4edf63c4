/*
 * Gives every value class the shared behaviour of a parameter value. The getters here answer that
 * nothing can be read, or derive a narrower type from a wider one: float from double, bool from
 * int, 16-bit from 8-bit text. The decoder hands each modify message to one of the slot overrides,
 * which ends it in a SetFrom operation chosen by the data type that ItemType reports for the
 * message's item. Numbers are converted, text is parsed for numeric items, range positions are
 * mapped onto the value's limits, and steps move the value by a step size times a count.
 */
#include "messaging/value.h"

#include <algorithm>
#include <cmath>

#include "foundation/strings/char_tables.h"
#include "foundation/text/simple_parser.h"
#include "messaging/doubles_nearly_equal.h"
#include "messaging/internal/value_real_convert.h"
#include "messaging/value_real_format.h"

namespace {

// Passed to each 8-to-16-bit text conversion in this file as its replacement character.
constexpr char16_t kReplacementW = u'?';

} // namespace

bool LValue::Receive(LMsg& msg)
{
    return LValueModifyMsgDecoder::Receive(msg);
}

bool LValue::GetMapped(int32_t& out, int32_t low, int32_t high, int32_t item) const
{
    // Starting at low means a numeric item whose limits or target range are empty or inverted
    // still answers true, with low.
    out = low;
    switch (ItemType(item)) {
    case kItemTypeInteger: {
        const int32_t minimum = GetInt(kItemMinimum);
        const int32_t maximum = GetInt(kItemMaximum);
        if (low < high && minimum < maximum) {
            // Both spans may reach 2^32, so their product needs 64 unsigned bits.
            const int64_t v = std::clamp(GetInt(item), minimum, maximum);
            const uint64_t span = static_cast<uint64_t>(int64_t{high} - low + 1);
            const uint64_t range = static_cast<uint64_t>(int64_t{maximum} - minimum + 1);
            // Each value gets an equal share of the span, starting at its lower edge: low 0, high
            // 99, limits 0 to 9 and value 5 give 100 * 5 / 10 = 50, and the maximum 9 gives 90,
            // not 99.
            out = static_cast<int32_t>(
                low + static_cast<int64_t>(span * static_cast<uint64_t>(v - minimum) / range));
        }
        return true;
    }
    case kItemTypeReal: {
        const double minimum = GetDouble(kItemMinimum);
        const double maximum = GetDouble(kItemMaximum);
        if (low < high && minimum < maximum) {
            double v = GetDouble(item);
            // The negated comparison also sends NaN to the minimum, which std::clamp would pass
            // through unchanged.
            v = !(v >= minimum) ? minimum : std::min(v, maximum);
            // Unlike the integer case the span has no +1, so the maximum lands exactly on high:
            // limits 0.0 to 2.0, value 0.5 and target 0 to 100 give trunc(0.5 * 100 / 2) = 25.
            const double span = static_cast<double>(int64_t{high} - low);
            out = RealToInt32(low + std::trunc((v - minimum) * span / (maximum - minimum)));
        }
        return true;
    }
    default:
        return false;
    }
}

bool LValue::GetFormattedW(XWString& out, int32_t intDigits, int32_t fracDigits, int32_t width,
                           int32_t item) const
{
    XAString text;
    const bool ok = GetFormattedA(text, intDigits, fracDigits, width, item);
    out = Str8To16(text.CStr(), kReplacementW);
    return ok;
}

bool LValue::GetFormattedA(XAString& out, int32_t intDigits, int32_t fracDigits, int32_t width,
                           int32_t item) const
{
    double value = 0;
    // Every item is formatted from its double reading, so an integer item formats only if its
    // class answers GetDouble for it.
    if (!GetDouble(value, item)) {
        out = XAString();
        return false;
    }
    out = FormatValueReal(value, intDigits, fracDigits, width);
    return true;
}

bool LValue::GetTextW(XWString& out, int32_t item) const
{
    XAString text;
    const bool ok = GetTextA(text, item);
    out = Str8To16(text.CStr(), kReplacementW);
    return ok;
}

bool LValue::GetTextA(XAString& out, int32_t item) const
{
    // Without an override no item can be read; out is still set, so a caller never keeps an
    // earlier value.
    out = XAString();
    return false;
}

bool LValue::GetDouble(double& out, int32_t item) const
{
    out = 0;
    return false;
}

bool LValue::GetFloat(float& out, int32_t item) const
{
    double value = 0;
    const bool ok = GetDouble(value, item);
    // value stays 0 on failure, so out becomes 0.0f alongside false.
    out = static_cast<float>(value);
    return ok;
}

bool LValue::GetInt(int32_t& out, int32_t item) const
{
    out = 0;
    return false;
}

bool LValue::GetBool(bool& out, int32_t item) const
{
    int32_t value = 0;
    const bool ok = GetInt(value, item);
    out = value != 0;
    return ok;
}

bool LValue::IsDefaultMarked() const
{
    // An unreadable mark counts as not marked, because the one-argument getter answers false on
    // failure.
    return GetBool(kItemDefaultMark);
}

bool LValue::IsAtDefault(int32_t item) const
{
    if (!IsDefaultMarked()) {
        return false;
    }
    // item only picks the comparison; the items compared are always the value and the default.
    switch (ItemType(item)) {
    case kItemTypeInteger:
        return GetInt(kItemValue) == GetInt(kItemDefault);
    case kItemTypeReal:
        return DoublesNearlyEqual(GetDouble(kItemValue), GetDouble(kItemDefault));
    case kItemTypeTextA:
        return GetString(kItemValue) == GetString(kItemDefault);
    case kItemTypeTextW: {
        XWString value;
        XWString defaultValue;
        // The answers of GetTextW are not checked; only the texts it writes are compared.
        GetTextW(value, kItemValue);
        GetTextW(defaultValue, kItemDefault);
        return value == defaultValue;
    }
    default:
        return false;
    }
}

bool LValue::IsEnabled() const
{
    bool enabled = true;
    return !GetBool(enabled, kItemEnabled) || enabled;
}

void LValue::SetFromInt(LValueModifyMsg& msg, int32_t value)
{
}

void LValue::SetFromDouble(LValueModifyMsg& msg, double value)
{
}

void LValue::SetFromTextA(LValueModifyMsg& msg, const XAString& text)
{
}

void LValue::SetFromTextW(LValueModifyMsg& msg, const XWString& text)
{
}

bool LValue::GetBool(int32_t item) const
{
    bool value = false;
    return GetBool(value, item) && value;
}

int32_t LValue::GetInt(int32_t item) const
{
    int32_t value = 0;
    // On failure 0 is returned even if an override wrote something into value first.
    return GetInt(value, item) ? value : 0;
}

double LValue::GetDouble(int32_t item) const
{
    double value = 0;
    return GetDouble(value, item) ? value : 0.0;
}

XAString LValue::GetString(int32_t item) const
{
    XAString text;
    GetTextA(text, item);
    return text;
}

bool LValue::IsNumericItem(int32_t item) const
{
    const int32_t type = ItemType(item);
    // Type 0, an item without data, is counted as numeric as well.
    return type == 0 || type == kItemTypeInteger || type == kItemTypeReal;
}

// Text items take the number in the form in which it came.
void LValue::SetFromNumber(LValueModifyMsg& msg, int32_t integer, double real, bool isReal)
{
    const int32_t type = ItemType(msg.item);
    switch (type) {
    case kItemTypeInteger:
        SetFromInt(msg, integer);
        break;
    case kItemTypeReal:
        SetFromDouble(msg, real);
        break;
    case kItemTypeTextA:
    case kItemTypeTextW: {
        // Integers are written with "%d", so an integer 42 sent to a TextA item stores "42"; reals
        // go through the "%^u" format of XAString.
        const XAString text = isReal ? XAString::Format("%^u", real) : XAString::Format("%d", integer);
        if (type == kItemTypeTextA) {
            SetFromTextA(msg, text);
        } else {
            SetFromTextW(msg, Str8To16(text.CStr(), kReplacementW));
        }
        break;
    }
    default:
        break;
    }
}

void LValue::SetBool(LValueModifyMsg& msg)
{
    SetInt(msg);
}

void LValue::SetInt(LValueModifyMsg& msg)
{
    // The integer also serves as the real, so a real item takes 5 as 5.0, and isReal false keeps
    // text items free of a fraction.
    SetFromNumber(msg, msg.intValue, msg.intValue, false);
}

void LValue::SetDouble(LValueModifyMsg& msg)
{
    // Integer items take the real through RealToInt32; text items get the real's own format.
    SetFromNumber(msg, RealToInt32(msg.realValue), msg.realValue, true);
}

void LValue::SetString(LValueModifyMsg& msg)
{
    const int32_t type = ItemType(msg.item);
    switch (type) {
    case kItemTypeInteger:
    case kItemTypeReal:
        SetFromParsedText(msg, type);
        break;
    case kItemTypeTextA:
        SetFromTextA(msg, msg.GetStringA());
        break;
    case kItemTypeTextW:
        SetFromTextW(msg, msg.GetStringW());
        break;
    default:
        break;
    }
}

void LValue::SetFromParsedText(LValueModifyMsg& msg, int32_t type)
{
    const XAString text = msg.GetStringA();
    LSimpleParser parser(text.CStr());
    parser.SetCommaFlag(true);
    parser.SkipBlanks();
    // Remembered so that a missing number is reported at its start, after the blanks.
    const int32_t numberStart = parser.Column();
    int32_t integer = 0;
    double real = 0;
    const bool numberRead = type == kItemTypeInteger ? parser.ReadInt(integer) : parser.ReadDouble(real);
    parser.SkipBlanks();
    if (!parser.ExpectEnd() || !numberRead) {
        if ((msg.flags & LValueMsg::kFlagQuiet) == 0) {
            // With "12 x" for an integer item, 12 is read but the end is not reached: the error
            // points at x, where the parser stopped; with no number it points at numberStart.
            msg.SetResult(parser.GetError(), numberRead ? parser.Column() : numberStart);
            return;
        }
        // A quiet message reports no error: a number followed by other text is still stored, and
        // text with no number changes nothing.
        if (!numberRead) {
            return;
        }
    }
    if (type == kItemTypeInteger) {
        SetFromInt(msg, integer);
    } else {
        SetFromDouble(msg, real);
    }
}

void LValue::SetFromRange(LValueModifyMsg& msg)
{
    const int32_t low = msg.rangeLow;
    const int32_t high = msg.rangeHigh;
    // Positions outside the range count as its ends.
    const int64_t position = std::clamp(msg.intValue, low, std::max(low, high));
    switch (ItemType(msg.item)) {
    case kItemTypeInteger: {
        const int32_t minimum = GetInt(kItemMinimum);
        const int32_t maximum = GetInt(kItemMaximum);
        // Empty or inverted limits or range set the minimum whatever the position.
        if (minimum >= maximum || low >= high) {
            SetFromInt(msg, minimum);
            return;
        }
        const uint64_t range = static_cast<uint64_t>(int64_t{maximum} - minimum + 1);
        const uint64_t span = static_cast<uint64_t>(int64_t{high} - low + 1);
        // The inverse of GetMapped's shares: range 0 to 99, limits 0 to 9, position 50 gives 10 *
        // 50 / 100 = 5, and position 99 gives 9, the maximum.
        const uint64_t offset = range * static_cast<uint64_t>(position - low) / span;
        SetFromInt(msg, static_cast<int32_t>(minimum + static_cast<int64_t>(offset)));
        break;
    }
    case kItemTypeReal: {
        const double minimum = GetDouble(kItemMinimum);
        const double maximum = GetDouble(kItemMaximum);
        if (maximum <= minimum || high <= low) {
            SetFromDouble(msg, minimum);
            return;
        }
        // Here low maps to the minimum and high exactly to the maximum: range 0 to 100, limits 0.0
        // to 2.0, position 25 gives 0.5.
        SetFromDouble(msg, minimum + static_cast<double>(position - low) * (maximum - minimum) /
                                         static_cast<double>(int64_t{high} - low));
        break;
    }
    default:
        break;
    }
}

void LValue::StepBy(LValueModifyMsg& msg)
{
    const double step = GetDouble((msg.flags & LValueMsg::kFlagFineStep) != 0 ? kItemFineStep : kItemStep);
    switch (ItemType(msg.item)) {
    case kItemTypeInteger:
        StepInteger(msg, step);
        break;
    case kItemTypeReal:
        StepReal(msg, step);
        break;
    default:
        break;
    }
}

void LValue::StepInteger(LValueModifyMsg& msg, double step)
{
    // pairSecond carries the count of step units; it is written back with the units not used up.
    const int32_t count = msg.pairSecond;
    // Held in 64 bits so that current + delta and limit - current cannot overflow.
    const int64_t current = GetInt(msg.item);
    const int64_t delta = RealToInt32(step * count);
    if (delta == 0) {
        // Too few units for a whole step: the sender keeps accumulating.
        SetFromInt(msg, static_cast<int32_t>(current));
        return;
    }
    const int64_t limit = delta > 0 ? GetInt(kItemMaximum) : GetInt(kItemMinimum);
    // Moves only while strictly short of the limit; reaching or passing it sets the limit itself
    // and drops the count. With step 1, count 3 and maximum 10, current 4 goes to 7 and current 9
    // to 10.
    if (delta > 0 ? delta < limit - current : -delta < current - limit) {
        SetFromInt(msg, static_cast<int32_t>(current + delta));
        // The units delta used are computed back from it and taken off the count; LimitToInt32
        // keeps the rest within 32 bits.
        msg.pairSecond = LimitToInt32(count - int64_t{RealToInt32(static_cast<double>(delta) / step)});
    } else {
        SetFromInt(msg, static_cast<int32_t>(limit));
        msg.pairSecond = 0;
    }
}

void LValue::StepReal(LValueModifyMsg& msg, double step)
{
    const int32_t count = msg.pairSecond;
    const double current = GetDouble(msg.item);
    const double delta = step * count;
    if (delta == 0) {
        SetFromDouble(msg, current);
        return;
    }
    const double next = current + delta;
    const double maximum = GetDouble(kItemMaximum);
    const double minimum = GetDouble(kItemMinimum);
    // Overshooting a limit stops there and clears the count; landing exactly on it is kept as a
    // normal step.
    if (delta > 0 && next > maximum) {
        SetFromDouble(msg, maximum);
        msg.pairSecond = 0;
    } else if (delta < 0 && next < minimum) {
        SetFromDouble(msg, minimum);
        msg.pairSecond = 0;
    } else {
        SetFromDouble(msg, next);
        msg.pairSecond = LimitToInt32(count - int64_t{RealToInt32(delta / step)});
    }
}

void LValue::StepUp(LValueModifyMsg& msg)
{
    // Steps by one and wraps around: past the maximum the value restarts at the minimum.
    switch (ItemType(msg.item)) {
    case kItemTypeInteger: {
        const int32_t current = GetInt(msg.item);
        SetFromInt(msg, current < GetInt(kItemMaximum) ? current + 1 : GetInt(kItemMinimum));
        break;
    }
    case kItemTypeReal: {
        // The real case tests the value after adding 1.0, with a strict <, so with limits 0.0 and
        // 3.0 the value 2.0 wraps to 0.0, while integer 2 goes to 3 and only 3 wraps.
        const double next = GetDouble(msg.item) + 1.0;
        SetFromDouble(msg, next < GetDouble(kItemMaximum) ? next : GetDouble(kItemMinimum));
        break;
    }
    default:
        break;
    }
}

void LValue::Reset(LValueModifyMsg& msg)
{
    switch (ItemType(msg.item)) {
    case kItemTypeInteger:
        SetFromInt(msg, GetInt(kItemDefault));
        break;
    case kItemTypeReal:
        SetFromDouble(msg, GetDouble(kItemDefault));
        break;
    case kItemTypeTextA:
        SetFromTextA(msg, GetString(kItemDefault));
        break;
    case kItemTypeTextW: {
        XWString text;
        GetTextW(text, kItemDefault);
        SetFromTextW(msg, text);
        break;
    }
    default:
        break;
    }
}
