#pragma once
// Sound feeders without a thread (MakeInlineFeeder): Start and each Wake run the feeder's pass at
// once on the caller's thread, so a command takes effect before its call returns, and a test that
// plays the fake device wakes the feeder after it, as the device's need would.

#include "preview/feeder_runner.h"

#include <memory>

// Makes inline feeders and keeps the last one made, for the test to wake.
struct InlineFeeders
{
    FeederRunnerFactory Factory()
    {
        return [this] {
            std::unique_ptr<LFeederRunner> feeder = MakeInlineFeeder();
            last = feeder.get();
            return feeder;
        };
    }
    void Wake() const
    {
        if (last != nullptr)
            last->Wake();
    }

    LFeederRunner* last = nullptr;
};
