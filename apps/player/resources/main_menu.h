// Menu resource 128: the player's main menu.
#pragma once

#include "platform/core/ui_menu.h"

const UiMenu& MainMenuResource();
