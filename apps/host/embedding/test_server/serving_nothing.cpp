// An in-process server library that serves no class: its registration writes nothing and
// succeeds, and its unregistration, with nothing of its own to remove, fails. The container's
// tests load it where the control's library would be.
#include "platform/com/module_exports.h"

extern "C" {
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
HRESULT DllGetClassObject(const GUID* clsid, const GUID* iid, void** object);
HRESULT DllCanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return S_OK;
}

HRESULT DllUnregisterServer()
{
    return E_FAIL;
}

HRESULT DllGetClassObject(const GUID*, const GUID*, void** object)
{
    if (object != nullptr) {
        *object = nullptr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow()
{
    return S_OK;
}
