// The resources compiled into the player and the control: menus, strings, icons and pictures,
// installed with platform/core/resources.h at start.
#pragma once

#include "platform/core/resources.h"

const ResourceTables& PlayerResourceTables();
