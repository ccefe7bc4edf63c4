// What a container says when a library's registration fails: its status, and the settings database
// when that is the likely cause. zylhost's --regserver and the box over a page say the same words.
#pragma once

#include "platform/com/hresult.h"

#include <string>

// "registering <path> failed: 0x80040200", and, when the library could not write its entries, ": "
// and the settings database's part in it (RegistrationStoreProblem).
std::string RegistrationFailure(const std::string& path, HRESULT result);

// For the codes a library fails with when it could not write its entries (SELFREG_E_TYPELIB,
// SELFREG_E_CLASS): ": the settings database <path> could not be written", with SQLite's reason
// when it could not be opened, or ": the settings database <path> is held by another program" when
// a store was given up for that; empty for any other code.
std::string RegistrationStoreProblem(HRESULT result);
