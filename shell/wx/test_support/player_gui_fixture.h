// PlayerGuiFixture: what every gui test of the player sets up around a case: a fresh temporary
// folder for the shows, files and settings the case makes, and the player it starts there, which
// is stopped before the folder goes; and the player's menus, reached by the keyboard as a user
// reaches them.
#pragma once

#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/gui_case_fixture.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

class PlayerGuiFixture : public GuiCaseFixture
{
  protected:
    // `session`: the display the fixture's cases share; `folderPrefix` names their folders.
    PlayerGuiFixture(XSession& session, const std::string& folderPrefix)
        : GuiCaseFixture(session, folderPrefix)
    {
    }

    void TearDown() override
    {
        if (player_ > 0)
            display_.Stop(player_);
    }

    // Chooses an item of the frame's menu bar by the keyboard: the skin has no menu bar, so the
    // first choice turns it with Ctrl+M into the ordinary window with one; F10 opens the menu bar,
    // `menu` steps right reach the menu, `item` steps down the item.
    void ChooseMenuItem(const std::string& frame, int menu, int item)
    {
        display_.Run("xdotool windowactivate --sync " + frame);
        if (!menuBarShown_) {
            display_.Run("xdotool key ctrl+m");
            // The ordinary window has no shape: its corner is part of it again.
            std::string corner;
            EXPECT_TRUE(XSession::PollUntil(
                [&] {
                    return display_.Run(std::string(ZYLSHOT) + " inshape 0 0 " + frame, &corner) == 0 &&
                           corner == "in\n";
                },
                std::chrono::seconds(10)));
            // The menu bar takes its place a moment after the window lost its shape.
            display_.Run("sleep 1");
            menuBarShown_ = true;
        }
        std::string keys = "F10";
        for (int i = 0; i < menu; ++i)
            keys += " Right";
        for (int i = 0; i < item; ++i)
            keys += " Down";
        display_.Run("xdotool key --delay 80 " + keys + " Return");
    }

    // How many windows of the player are on the screen: a popup menu is one of its own, a submenu
    // another.
    size_t VisibleWindows() const { return display_.WindowsOfClass(ZYLSHOT, "ZylPlayer").size(); }

    // The case's own settings database, as an assignment for /usr/bin/env: a player started with it
    // finds none of what the display's earlier cases stored (a window place, a skin strip). A case
    // that starts players that must not share settings names a database for each.
    std::string OwnSettings(const std::string& database = "registry.db") const
    {
        return "ZYL_SETTINGS_DB=" + temp_.File(database);
    }

    const std::string folder_ = temp_.Path().string();
    pid_t player_ = -1;

  private:
    bool menuBarShown_ = false;
};
