/*
 * Bind decides between connecting again in place and rebinding to a new name or registry. The
 * source variant resets its owner reference whenever a receiver really lets go.
 */
#include "messaging/registry_ref.h"

#include "foundation/text/text_compare.h"
#include "messaging/registry_node.h"

bool LMsgRegistryRef::Bind(const XAString& name, LMsgRegistryNode* registry)
{
    const LMsgRegistryNode* wanted = registry ? registry : LMsgRegistryRoot();
    // Comparing the resolved registries lets a null registry and the root pointer count as the
    // same.
    if (connected_ && StrEqualNoCase(name.CStr(), name_.CStr()) && wanted == Registry())
        return Connect();
    Disconnect();
    name_ = name;
    registry_ = registry;
    return Connect();
}

LMsgRegistryNode* LMsgRegistryRef::Registry() const
{
    return registry_ ? registry_ : LMsgRegistryRoot();
}

bool LMsgRegistryRefSourceSR::Disconnect(LMsgReceiverInterface* receiver)
{
    if (!LMsgSourceSR::Disconnect(receiver))
        return false;
    // A failed disconnect leaves the owner's connected state as it was.
    owner_.Reset();
    return true;
}
