/*
 * Holds the running deliverable's kind in one global, Player until SetDeliverableKind changes it.
 */
#include "platform/core/deliverable_kind.h"

namespace {

DeliverableKind currentKind = DeliverableKind::Player;

} // namespace

DeliverableKind CurrentDeliverableKind()
{
    return currentKind;
}

void SetDeliverableKind(DeliverableKind kind)
{
    currentKind = kind;
}
