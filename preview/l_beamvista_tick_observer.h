// What a test hangs on the preview's timer tick, as it puts a fake clock in place: the observer
// runs at the end of every tick of every preview, after the picture and the status went out, on
// the GUI thread. It may take its time (a test slows the picture down this way) and reads the
// preview, but changes nothing of it. The program itself sets none.
#pragma once

#include "platform/core/scoped_service.h"

class LBeamvista;

class LBeamvistaTickObserver
{
  public:
    virtual ~LBeamvistaTickObserver() = default;
    virtual void TickDone(const LBeamvista& preview) = 0;
};

// The observer in place, null for none.
LBeamvistaTickObserver* CurrentBeamvistaTickObserver();
// Puts `observer` in place (null: none) and returns the one it replaces. GUI thread; the caller
// keeps `observer` alive while it is in place.
LBeamvistaTickObserver* SetBeamvistaTickObserver(LBeamvistaTickObserver* observer);
using ScopedBeamvistaTickObserver = ScopedService<LBeamvistaTickObserver, SetBeamvistaTickObserver>;
