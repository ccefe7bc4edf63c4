/*
 * Reaches a COM object's type descriptions through IProvideClassInfo: the class's type info, then
 * the type it implements at an index. Any failure or missing interface yields null.
 */
#include "apps/host/embedding/object_types.h"

const TypeDescription* ClassInterfaceOf(IUnknown* object, int32_t index)
{
    ComPtr<IProvideClassInfo> provider = QueryAs<IProvideClassInfo>(object);
    ComPtr<ITypeInfo> classInfo;
    if (!provider || Failed(provider->GetClassInfo(reinterpret_cast<ITypeInfo**>(classInfo.Receive()))) ||
        !classInfo) {
        return nullptr;
    }
    ComPtr<ITypeInfo> interfaceInfo;
    if (Failed(
            classInfo->GetImplementedType(index, reinterpret_cast<ITypeInfo**>(interfaceInfo.Receive()))) ||
        !interfaceInfo) {
        return nullptr;
    }
    // The descriptions are compiled into the object's library, which stays loaded.
    return &interfaceInfo->Description();
}

IID EventInterfaceOf(IUnknown* object)
{
    // The class's implemented type at index 1 supplies the GUID; without one, IDispatch's IID is
    // used.
    const TypeDescription* events = ClassInterfaceOf(object, 1);
    return events != nullptr ? events->guid : IDispatch::kIid;
}
