// The loops that what is on the screen holds the GUI thread in, and ending them as a user would:
// a modal dialog (the toolkit's message and file boxes included) as its close box ends it, an open
// menu, popup or of a menu bar, as Escape closes it, and a modeless dialog, such as a box whose
// computation pumps the events, as its close box ends it (the fog box's Abort). A drag that holds
// the pointer ends as when the pointer is taken from it. The loops end after the event that ended
// them: their callers then go on as after a cancel.
//
// GUI thread only. Dialogs and menus of every copy of our libraries in the process (a plug-in has
// its own) are found, since the toolkit keeps them.
#pragma once

// Starts watching the modal dialogs the toolkit shows; once per process, before any is shown.
void WatchShownLoops();
// Ends the innermost loop on the screen, and with it nothing that runs around it: the toolkit
// leaves only the loop that runs innermost, so each loop ends once the loops inside it have
// returned. Called again, after the events, until InsideNestedLoop() is false. From the first
// call on, a modal dialog that is asked for ends at once as if cancelled.
void EndShownLoops();
// Whether the GUI thread is inside a loop of an event's own (a dialog's, a menu's, a box's pump)
// or not yet in the program's main loop: what runs now must not take down what runs that loop.
bool InsideNestedLoop();
