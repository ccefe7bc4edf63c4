// Whether a call of the settings store may still wait for another program's lock on its database:
// one switch for the whole process. A plug-in built from these same libraries holds copies of them
// of its own, and its store must still follow the program that loaded it: every copy uses the
// program's switch when the program exports it (every program of ours does), else its own.
//
// The switch starts on. It goes off when the program is ending (SetSettingsLockWaits(false), and at
// once on a signal whose handler EndSettingsLockWaitsOnSignal precedes) and when a store of the
// process was given up because another program held the database through a whole wait: a process
// waits once, and says so once. Every function may be called from any thread.
#pragma once

// true lets calls wait again, as at the start; false makes a call that meets a lock fail at once
// and give its store up, so that an ending program never waits on the database. Also from a
// signal handler.
void SetSettingsLockWaits(bool allowed);
bool SettingsLockWaitsAllowed();

// Turns the waits off from inside the handler already in place for signal, just before it runs:
// a handler that only wakes the main loop would reach the switch after the GUI thread's wait, not
// during it. Call once that handler is installed; a signal without a handler is left alone (it
// ends the program anyway).
void EndSettingsLockWaitsOnSignal(int signal);

// Notes that a store was given up because another program held its database through a whole
// wait: true the first time in the process, so that the one who notes it first says so.
bool NoteSettingsDatabaseHeldElsewhere();
// Whether a store of the process, the plug-in's included, was given up so.
bool SettingsDatabaseHeldElsewhere();
