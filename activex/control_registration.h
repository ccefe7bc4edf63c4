// What the library's self-registration writes to and removes from the settings store's classes
// root: the type library, the control class with its media type and extension, its categories
// (safe for scripting and for initialisation) and the property page class.
#pragma once

#include "platform/com/hresult.h"

#include <string>

// modulePath: the library's own file, the in-process server of both classes. S_OK, or
// SELFREG_E_TYPELIB when the type library could not be registered (also when the store would not
// begin the registration's write group: another group is open on it, or it cannot be written),
// SELFREG_E_CLASS when a class could not (or the whole could not be committed); a failure leaves
// the store as it was.
HRESULT RegisterControlModule(const std::string& modulePath);
// The same codes, and a failure again leaves the store as it was; a type library that is not
// registered gives SELFREG_E_TYPELIB. The categories, the extension's content type, the full-page
// key and the media type's key stay.
HRESULT UnregisterControlModule();
