/*
 * Builds the player's main menu as a tree of UiMenu items and hands out one shared instance of it.
 * BuildMainMenu nests submenus, commands and separators, tying each label to an id from
 * command_id; most labels carry their shortcut text after a tab. MainMenuResource builds the tree
 * on its first call and returns the same object after that.
 */
#include "apps/player/resources/main_menu.h"

#include "shell/command_ids.h"

namespace {

using namespace command_id;
using Item = UiMenuItem;

// The result has five top-level submenus: File, Edit, View, Play and Help. View holds a further
// submenu, Info Select. Items appear in the order they are listed here, and separators split them
// into groups.
UiMenu BuildMainMenu()
{
    UiMenu menu;
    // The text after the tab is the shortcut shown beside the label: "320x240\tF2" shows 320x240
    // with F2. A few items, such as Always On Top and About, have no tab and so no shortcut.
    menu.items = {
        Item::SubMenu("&File",
                      {Item::Command(kOpen, "&Open\tCtrl+O"), Item::Command(kClose, "&Close\tCtrl+W"),
                       Item::Command(kCloseAll, "Close &All\tCtrl+Del"),
                       Item::Command(kSelectDsps, "Select DSPs\tCtrl+S"),
                       Item::Command(kRecordZyl, "&Record Zyl\tAlt+R"),
                       Item::Command(kConvertZyl, "Con&vert Zyl\tAlt+C"),
                       Item::Command(kWriteAvi, "Write &AVI\tAlt+A"), Item::Separator(),
                       Item::Command(kExit, "Exit\tAlt+F4")}),
        Item::SubMenu("&Edit", {Item::Command(kCut, "&Cut\tCtrl+X"), Item::Command(kCopy, "&Copy\tCtrl+C"),
                                Item::Command(kPaste, "&Paste\tCtrl+V"), Item::Separator(),
                                Item::Command(kProperties, "&Properties\tP"), Item::Separator(),
                                Item::Command(kResetFile, "Reset To File's Defaults\tCtrl+R"),
                                Item::Command(kResetGeneric, "Reset To Generic Defaults\tCtrl+Alt+R")}),
        Item::SubMenu(
            "&View",
            {Item::Command(kSize320x240, "320x240\tF2"), Item::Command(kSize640x480, "640x480\tF3"),
             Item::Command(kSize800x600, "800x600\tF4"), Item::Command(kSize1024x768, "1024x768\tF5"),
             Item::Separator(), Item::Command(kFullScreen, "Full Screen\tAlt+Return"),
             Item::Command(kCaptionFrame, "Caption/Frame\tCtrl+M"),
             Item::Command(kAlwaysOnTop, "Always On Top"), Item::Separator(),
             Item::Command(kInfos, "Infos\tI"),
             Item::SubMenu("Info Select", {Item::Command(kDisplayTimecode, "Display Timecode\tShift+I"),
                                           Item::Command(kDisplayLaserFps, "Display Laser Fps\tAlt+I"),
                                           Item::Command(kDisplayPcFps, "Display PC Fps\tCtrl+I")}),
             Item::Separator(), Item::Command(kPlaybackControl, "Playback Control\tE")}),
        Item::SubMenu("&Play",
                      {Item::Command(kPlayPause, "Play/Pause\tSpace"), Item::Command(kMute, "Mute\tM"),
                       Item::Separator(), Item::Command(kNextFile, "Next File\tDown"),
                       Item::Command(kPreviousFile, "Previous File\tUp"), Item::Separator(),
                       Item::Command(kBeginning, "Beginning\tHome"), Item::Command(kEnd, "End\tEnd"),
                       Item::Command(kForward, "Forward\t->"), Item::Command(kBackward, "Backward\t<-"),
                       Item::Command(kFastForward, "Fast Forward\tCtrl ->"),
                       Item::Command(kFastBackward, "Fast Backward\tCtrl <-"),
                       Item::Command(kNextFrame, "Next Frame\tCtrl+Alt ->"),
                       Item::Command(kPreviousFrame, "Previous Frame\tCtrl+Alt <-")}),
        Item::SubMenu("&Help", {Item::Command(kManual, "&Manual\tF1"), Item::Command(kAbout, "&About")}),
    };
    // The menu is returned by value and copied or moved only once, into the static in
    // MainMenuResource.
    return menu;
}

} // namespace

// The returned reference stays valid for the rest of the program, because it refers to a
// function-local static.
const UiMenu& MainMenuResource()
{
    // C++ initialises this static exactly once, even when several threads call at once. Any change
    // to BuildMainMenu therefore takes effect only when the program next starts.
    static const UiMenu menu = BuildMainMenu();
    return menu;
}
