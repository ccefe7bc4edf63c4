// What a container says when a library's registration or unregistration fails: its status, and
// why, where the settings store tells: the settings database, or the control's not being
// registered. zylhost's --regserver and the box over a page say the same words.
#pragma once

#include "platform/com/hresult.h"

#include <functional>
#include <string>

// "registering <path> failed: 0x80040200", and, when the library could not write its entries
// (SELFREG_E_TYPELIB, SELFREG_E_CLASS), ": the settings database <path> could not be written", with
// the store's reason when it could not be opened (SQLite's, or that the file is another program's
// or a newer version's of this one), or ": the settings database <path> is held by another
// program" when a store was given up for that.
std::string RegistrationFailure(const std::string& path, HRESULT result);

// Runs unregister, the library's own unregistration of the library at path: empty when it
// succeeds, else "unregistering <path> failed: <status>" and why: that the control is not
// registered, where the library is the control's (known by its file name) and that is why, else
// the settings database as for a registration.
std::string UnregisterLibrary(const std::string& path, const std::function<HRESULT()>& unregister);
