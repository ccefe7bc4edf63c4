/*
 * Implements ZVariant, a value tagged Empty, I4, R4, Bool or Text, and its conversions. ChangeType
 * first handles the same type and the Empty and Text targets, then converts by source type. Empty
 * and Bool are rewritten as I4 and converted again. R4 to I4 goes through ToI4's rounding and
 * range check, and Text is parsed by ConvertText as a boolean word or a C-locale decimal.
 * ZVariantDisplayText gives each type's text, writing reals in the fewest digits that read back
 * exactly.
 */
#include "platform/com/z_variant.h"

#include "platform/com/ascii_case.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// A true Bool becomes -1 when converted to a number, so True reads as -1 as I4 and as R4.
constexpr int32_t kVariantTrue = -1;
constexpr char kTrueText[] = "True";
constexpr char kFalseText[] = "False";
// Enough digits that a 32-bit real reads back as itself.
constexpr int kRealDigits = 9;

// Only these four count; vertical tab, form feed and other control characters do not, whatever the
// locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A decimal number in the C locale (sign, digits, point, exponent); no hexadecimal, no "inf" or
// "nan", nothing after it but blanks.
std::optional<double> ParseNumber(std::string_view text)
{
    text = Trimmed(text);
    if (text.empty()) {
        return std::nullopt;
    }
    std::string_view digits = text;
    if (digits.front() == '+' || digits.front() == '-') {
        digits.remove_prefix(1);
    }
    // Requiring a digit or a point after an optional sign keeps from_chars from accepting inf, nan
    // or a second sign.
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
        return std::nullopt;
    }
    double value = 0;
    // from_chars refuses a leading '+', which a text may carry.
    const std::string_view unsigned_ = text.front() == '+' ? text.substr(1) : text;
    // from_chars ignores the locale, so a comma never acts as the decimal point.
    const auto [end, error] = std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), value);
    // Anything after the number, as in 1.5x, is refused; trailing blanks were already trimmed.
    if (end != unsigned_.data() + unsigned_.size()) {
        return std::nullopt;
    }
    // A magnitude beyond double, such as 1e999, comes back as infinity, which every caller reports
    // as overflow rather than a mismatch.
    if (error == std::errc::result_out_of_range) {
        return std::numeric_limits<double>::infinity();
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

HRESULT ToI4(double value, ZVariant& out)
{
    if (!std::isfinite(value)) {
        return DISP_E_OVERFLOW;
    }
    // 2.5 becomes 2 and 3.5 becomes 4; the range check runs on the rounded value, so 2147483647.4
    // still fits.
    const double rounded = std::nearbyint(value); // the default rounding mode: half to even
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max()) {
        return DISP_E_OVERFLOW;
    }
    out = ZVariant::FromI4(static_cast<int32_t>(rounded));
    return S_OK;
}

HRESULT ToR4(double value, ZVariant& out)
{
    // Magnitudes past the largest finite float, such as 1e39, are refused before the cast.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return DISP_E_OVERFLOW;
    }
    out = ZVariant::FromR4(static_cast<float>(value));
    return S_OK;
}

std::string RealText(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.*g", kRealDigits, static_cast<double>(value));
    // Fewer digits when they already read back as the same real: 0.29 rather than 0.289999992;
    // but never an exponent that the full digits do without: 100 rather than 1e+02.
    const bool exponent = std::strchr(text, 'e') != nullptr;
    // Tries 1 to 8 significant digits in turn and returns the first that strtof reads back
    // exactly; when none does, the nine-digit form stands.
    for (int digits = 1; digits < kRealDigits; ++digits) {
        char shorter[32];
        std::snprintf(shorter, sizeof(shorter), "%.*g", digits, static_cast<double>(value));
        // When the full form already has an exponent, as 1e+10 does for 1e10, a short exponent
        // form such as %.1g's 1e+10 is accepted.
        if (std::strtof(shorter, nullptr) == value && (exponent || std::strchr(shorter, 'e') == nullptr)) {
            return shorter;
        }
    }
    return text;
}

HRESULT ConvertText(const std::string& text, ZVariantType to, ZVariant& out)
{
    // Only a Bool target accepts the words True and False, in any case and with blanks around; for
    // I4 or R4 they are a mismatch.
    if (to == ZVariantType::Bool) {
        if (EqualsIgnoringAsciiCase(Trimmed(text), kTrueText)) {
            out = ZVariant::FromBool(true);
            return S_OK;
        }
        if (EqualsIgnoringAsciiCase(Trimmed(text), kFalseText)) {
            out = ZVariant::FromBool(false);
            return S_OK;
        }
    }
    const std::optional<double> number = ParseNumber(text);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    switch (to) {
    case ZVariantType::I4:
        return ToI4(*number, out);
    case ZVariantType::R4:
        return ToR4(*number, out);
    case ZVariantType::Bool:
        // Any nonzero number is true, so 0 and -0 are false and 2.5 is true; an infinity from an
        // oversized text is overflow.
        if (!std::isfinite(*number)) {
            return DISP_E_OVERFLOW;
        }
        out = ZVariant::FromBool(*number != 0);
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

} // namespace

ZVariant ZVariant::FromI4(int32_t value)
{
    ZVariant variant;
    variant.type_ = ZVariantType::I4;
    variant.i4_ = value;
    return variant;
}

ZVariant ZVariant::FromR4(float value)
{
    ZVariant variant;
    variant.type_ = ZVariantType::R4;
    variant.r4_ = value;
    return variant;
}

ZVariant ZVariant::FromBool(bool value)
{
    ZVariant variant;
    variant.type_ = ZVariantType::Bool;
    variant.bool_ = value;
    return variant;
}

ZVariant ZVariant::FromText(std::string value)
{
    ZVariant variant;
    variant.type_ = ZVariantType::Text;
    variant.text_ = std::move(value);
    return variant;
}

HRESULT ZVariant::ChangeType(ZVariantType to, ZVariant& out) const
{
    // The same type is copied unchanged, so a Text is never reparsed into Text.
    if (to == type_) {
        out = *this;
        return S_OK;
    }
    switch (to) {
    case ZVariantType::Empty:
        out = ZVariant();
        return S_OK;
    case ZVariantType::Text:
        out = FromText(ZVariantDisplayText(*this));
        return S_OK;
    default:
        break;
    }
    switch (type_) {
    case ZVariantType::Empty:
        // Empty converts as the integer 0: false as Bool, 0 as R4.
        return ZVariant::FromI4(0).ChangeType(to, out);
    case ZVariantType::I4:
        // Here the target can only be R4 or Bool; float holds integers exactly only up to
        // 16777216, so 16777217 becomes 16777216.
        if (to == ZVariantType::R4) {
            out = FromR4(static_cast<float>(i4_));
        } else {
            out = FromBool(i4_ != 0);
        }
        return S_OK;
    case ZVariantType::R4:
        if (to == ZVariantType::I4) {
            return ToI4(r4_, out);
        }
        // A NaN is refused rather than read as true; infinities are nonzero and become true.
        if (std::isnan(r4_)) {
            return DISP_E_OVERFLOW;
        }
        out = FromBool(r4_ != 0);
        return S_OK;
    case ZVariantType::Bool:
        return ZVariant::FromI4(bool_ ? kVariantTrue : 0).ChangeType(to, out);
    case ZVariantType::Text:
        return ConvertText(text_, to, out);
    }
    return DISP_E_TYPEMISMATCH;
}

std::string ZVariantDisplayText(const ZVariant& value)
{
    switch (value.Type()) {
    case ZVariantType::Empty:
        return {};
    case ZVariantType::I4:
        return std::to_string(value.I4());
    case ZVariantType::R4:
        return RealText(value.R4());
    case ZVariantType::Bool:
        // These are the words ConvertText accepts, so a Bool written as text reads back as the
        // same Bool.
        return value.Bool() ? kTrueText : kFalseText;
    case ZVariantType::Text:
        return value.Text();
    }
    return {};
}
