/*
 * Asks fontconfig for the font file that answers a family, weight and slant request, and tells
 * whether the matched font really carries the asked family. MatchFontFamily builds a request
 * pattern, lets the configuration and its defaults fill it in, then takes the best match's file,
 * face index and family names. MatchFontSpec tries the asked name first and the default face
 * second.
 */
#include "platform/core/internal/font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string_view>

namespace {

struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters are folded, so non-ASCII bytes must match exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

const char* AsText(const FcChar8* text)
{
    return reinterpret_cast<const char*>(text);
}

// The family that answers the request: the one equal to the asked name, else the first.
void PickFamily(FcPattern* font, const std::string& asked, FontMatch& match)
{
    FcChar8* family = nullptr;
    // Walks the font's family names until fontconfig has no more. The first name is kept in case
    // none equals the asked one.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (SameNameIgnoringCase(AsText(family), asked)) {
            match.family = AsText(family);
            match.exact = true;
            return;
        }
        if (i == 0)
            match.family = AsText(family);
    }
}

} // namespace

std::optional<FontMatch> MatchFontFamily(const std::string& family, int32_t weight, bool italic)
{
    PatternPtr request(FcPatternCreate());
    if (!request)
        return std::nullopt;
    const auto* name = reinterpret_cast<const FcChar8*>(family.c_str());
    // A weight of 0 or below asks for normal, 400, which is then converted to fontconfig's own
    // weight scale.
    const int openTypeWeight = weight > 0 ? weight : kFontWeightNormal;
    FcPatternAddString(request.get(), FC_FAMILY, name);
    FcPatternAddInteger(request.get(), FC_WEIGHT, FcWeightFromOpenType(openTypeWeight));
    FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    // The configuration's rules are applied before FcDefaultSubstitute fills in the remaining
    // defaults, the order FcFontMatch expects of a request.
    if (!FcConfigSubstitute(nullptr, request.get(), FcMatchPattern))
        return std::nullopt;
    FcDefaultSubstitute(request.get());

    FcResult result = FcResultNoMatch;
    PatternPtr font(FcFontMatch(nullptr, request.get(), &result));
    FcChar8* file = nullptr;
    // A match without a file path counts as no font at all.
    if (!font || FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FontMatch match;
    match.file = AsText(file);
    int index = 0;
    // A font that gives no index keeps face 0.
    if (FcPatternGetInteger(font.get(), FC_INDEX, 0, &index) == FcResultMatch)
        match.index = index;
    PickFamily(font.get(), family, match);
    return match;
}

std::optional<FontMatch> MatchFontSpec(const FontSpec& spec)
{
    std::optional<FontMatch> asked;
    // An empty name skips straight to the default face.
    if (!spec.faceName.empty()) {
        asked = MatchFontFamily(spec.faceName, spec.weight, spec.italic);
        if (asked && asked->exact)
            return asked;
    }
    std::optional<FontMatch> fallback = MatchFontFamily(kDefaultFontFace, spec.weight, spec.italic);
    if (fallback && fallback->exact)
        return fallback;
    // With neither match exact, the asked name's substitute wins, and the default's result is
    // taken only when the asked search found nothing or was skipped.
    return asked ? asked : fallback;
}
