#include "preview/l_beamvista_tick_observer.h"

#include <utility>

namespace {
LBeamvistaTickObserver* observer = nullptr;
} // namespace

LBeamvistaTickObserver* CurrentBeamvistaTickObserver()
{
    return observer;
}

LBeamvistaTickObserver* SetBeamvistaTickObserver(LBeamvistaTickObserver* replacement)
{
    return std::exchange(observer, replacement);
}
