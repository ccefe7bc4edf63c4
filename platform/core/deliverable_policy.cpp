/*
 * Defines one behaviour row for each deliverable and chooses which row applies: a test's override
 * when one is set, otherwise the row for the kind set at start. Both setters are limited to the
 * GUI thread.
 */
#include "platform/core/deliverable_policy.h"

#include "platform/core/gui_thread.h"

namespace {

constexpr DeliverablePolicy kPlayerPolicy{
    .reportsFailedOpenInBox = true,
    .offersOpenDialog = true,
    .exchangesClipboardPictures = true,
    .zoomsWithWheel = true,
    .pageContextMenu = false,
    .backgroundPanels = true,
    .placementKey = "Zyl Player\\Window",
};

constexpr DeliverablePolicy kControlPolicy{
    .reportsFailedOpenInBox = false,
    .offersOpenDialog = false,
    .exchangesClipboardPictures = false,
    .zoomsWithWheel = false,
    .pageContextMenu = true,
    .backgroundPanels = false,
    .placementKey = "Zyl Player ActiveX\\Window",
};

// Read only through this file's own CurrentDeliverableKind below.
DeliverableKind currentKind = DeliverableKind::Player;
const DeliverablePolicy* overridden = nullptr;

DeliverableKind CurrentDeliverableKind()
{
    return currentKind;
}

} // namespace

void SetDeliverableKind(DeliverableKind kind)
{
    ZYL_GUI_THREAD_ONLY("SetDeliverableKind");
    currentKind = kind;
}

const DeliverablePolicy& DeliverablePolicyOf(DeliverableKind kind)
{
    // Every kind other than Control gets the player's row.
    return kind == DeliverableKind::Control ? kControlPolicy : kPlayerPolicy;
}

const DeliverablePolicy& CurrentDeliverablePolicy()
{
    // The override is held as a pointer, so the row it points at must stay alive while it is in
    // place.
    return overridden ? *overridden : DeliverablePolicyOf(CurrentDeliverableKind());
}

const DeliverablePolicy* SetDeliverablePolicy(const DeliverablePolicy* policy)
{
    ZYL_GUI_THREAD_ONLY("SetDeliverablePolicy");
    const DeliverablePolicy* previous = overridden;
    overridden = policy;
    // Returning the replaced row lets ScopedDeliverablePolicy put it back when its scope ends.
    return previous;
}
