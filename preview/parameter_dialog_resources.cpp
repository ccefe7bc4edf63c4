/*
 * Builds the parameter dialog's resources: glyphs for four toolbar commands, a toolbar with all
 * four commands for use with the preview and one with only reset-all for use without it, and one
 * string per command. ParameterDialogResourceTables combines these with the panel templates into
 * one table set. Everything is constexpr data apart from that set, which is built on the first
 * call.
 */
#include "preview/parameter_dialog_resources.h"

#include "preview/parameter_panel_templates.h"

#include <array>

namespace {

// 16 x 15 glyphs in the letters of platform/core/glyph_palette.h: a circular arrow; the same around a
// crossed-out page; an open folder; a disk.
// clang-format off
constexpr const char* kResetGlyph[] = {
    "                ",
    "      bbbb      ",
    "    bbBBBBbb b  ",
    "   bB      Bbb  ",
    "  bB       bbb  ",
    "  bB      bbbb  ",
    " bB             ",
    " bB             ",
    " bB             ",
    "  bB         bB ",
    "  bB        bB  ",
    "   bB      Bb   ",
    "    bbBBBBbb    ",
    "      bbbb      ",
    "                ",
};

constexpr const char* kResetIgnoringShowGlyph[] = {
    "kkkkkkkkk       ",
    "kwwwwwwwkk  bb  ",
    "kwRwwwwRwwk bb  ",
    "kwwRwwRwwwwkbb  ",
    "kwwwRRwwwwwk b  ",
    "kwwwRRwwwwwk    ",
    "kwwRwwRwwwwk b  ",
    "kwRwwwwRwwwk bB ",
    "kRwwwwwwRwwk bB ",
    "kwwwwwwwwRwk bB ",
    "kwwwwwwwwwRkbB  ",
    "kwwwwwwwwwwkB   ",
    "kkkkkkkkkkkk    ",
    "    bbBBBBbb    ",
    "      bbbb      ",
};

constexpr const char* kLoadGlyph[] = {
    "                ",
    "                ",
    " kkkk           ",
    "kYYYYk          ",
    "kYwYYkkkkkkkk   ",
    "kwYwYwYwYwYYk   ",
    "kYwYkkkkkkkkkkk ",
    "kwYkyyyyyyyyyyk ",
    "kYkyyyyyyyyyyk  ",
    "kwkyyyyyyyyyyk  ",
    "kkyyyyyyyyyyk   ",
    "kkyyyyyyyyyyk   ",
    "kkkkkkkkkkkk    ",
    "                ",
    "                ",
};

constexpr const char* kSaveGlyph[] = {
    " kkkkkkkkkkkkkk ",
    " kckwwwwwwwwkck ",
    " kckwwwwwwwwkkk ",
    " kckwwwwwwwwkck ",
    " kckwwwwwwwwkck ",
    " kckwwwwwwwwkck ",
    " kcckkkkkkkkcck ",
    " kcccccccccccck ",
    " kcckkkkkkkkcck ",
    " kcckkkkkksskck ",
    " kcckkkkkksskck ",
    " kcckkkkkksskck ",
    " kcckkkkkkkkkck ",
    "  kkkkkkkkkkkkk ",
    "                ",
};
// clang-format on

constexpr std::array kToolsWithPreview{
    ToolbarButton{kCommandResetAll, kResetGlyph},
    ToolbarButton{kCommandResetIgnoringShow, kResetIgnoringShowGlyph},
    ToolbarButton{kCommandLoadParameters, kLoadGlyph},
    ToolbarButton{kCommandSaveParameters, kSaveGlyph},
};
// Without the preview, the toolbar offers only resetting all parameters.
constexpr std::array kToolsWithoutPreview{ToolbarButton{kCommandResetAll, kResetGlyph}};

constexpr std::array kToolbars{
    ToolbarResource{kToolbarWithPreview, kToolsWithPreview},
    ToolbarResource{kToolbarWithoutPreview, kToolsWithoutPreview},
};

// One string per command id, covering all four toolbar commands.
constexpr std::array kStrings{
    StringResource{kCommandResetAll, "Reset all Parameters to Defaults"},
    StringResource{kCommandResetIgnoringShow, "Reset all Parameters to Defaults  (Ignore Zyl Parameters)"},
    StringResource{kCommandLoadParameters, "Load Parameters from File"},
    StringResource{kCommandSaveParameters, "Save current Parameters to File"},
};

} // namespace

const ResourceTables& ParameterDialogResourceTables()
{
    // A function-local static, initialised once on first use (thread-safe since C++11). The
    // returned reference stays valid for the rest of the program, and the slots given as {} are
    // left empty.
    static const ResourceTables tables{{}, ParameterPanelTemplates(), kStrings, {}, kToolbars};
    return tables;
}
