// Which deliverable runs the shared libraries, the standalone player or the plug-in control, and
// what the shared code does differently in each. The entry point sets the kind once at start; the
// places that behave differently read the running deliverable's row of one table, never the kind,
// so that every difference between the two is written down here. Called on the GUI thread.
#pragma once

#include "platform/core/scoped_service.h"

enum class DeliverableKind { Player, Control };

struct DeliverablePolicy
{
    // A show that fails to open is reported in a message box; the control tells only its host.
    bool reportsFailedOpenInBox;
    // The Open dialog offers files of the user's own choice; the control plays what its page gives.
    bool offersOpenDialog;
    // Cut, Copy and Paste exchange pictures with the clipboard; in the control they are taken and
    // do nothing, so the page's pictures stay with the page.
    bool exchangesClipboardPictures;
    // The mouse wheel zooms the preview; the control leaves it to the page around it.
    bool zoomsWithWheel;
    // The context menu is the page's: no file, clipboard or window items, but Reload and Stop
    // Loading.
    bool pageContextMenu;
    // The parameter dialog has the background picture panels.
    bool backgroundPanels;
    // The settings key under which the skinned frame keeps its placement.
    const char* placementKey;
};

// Player until an entry point says otherwise.
void SetDeliverableKind(DeliverableKind kind);

const DeliverablePolicy& DeliverablePolicyOf(DeliverableKind kind);
// The running deliverable's row, or the one a test put in place.
const DeliverablePolicy& CurrentDeliverablePolicy();
// Puts a row in place of the deliverable's own (null: the deliverable's own again) and returns the
// one it replaced.
const DeliverablePolicy* SetDeliverablePolicy(const DeliverablePolicy* policy);
// Tests: `ScopedDeliverablePolicy control(&DeliverablePolicyOf(DeliverableKind::Control));`
using ScopedDeliverablePolicy = ScopedService<const DeliverablePolicy, &SetDeliverablePolicy>;
