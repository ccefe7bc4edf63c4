#pragma once
// A sound feeder without a thread: Start and each Wake run the feeder's pass at once on the
// caller's thread, so a command takes effect before its call returns, and a test that plays the fake
// device wakes the feeder after it, as the device's need would.

#include "preview/feeder_runner.h"

#include <functional>
#include <memory>
#include <utility>

class InlineFeeder final : public LFeederRunner
{
  public:
    // The first pass runs at once, as a thread's would.
    void Start(std::function<void()> pass) override
    {
        pass_ = std::move(pass);
        Wake();
    }
    void Wake() override
    {
        if (pass_)
            pass_();
    }
    void Stop() override { pass_ = nullptr; }

  private:
    std::function<void()> pass_;
};

// Makes inline feeders and keeps the last one made, for the test to wake.
struct InlineFeeders
{
    FeederRunnerFactory Factory()
    {
        return [this] {
            auto feeder = std::make_unique<InlineFeeder>();
            last = feeder.get();
            return feeder;
        };
    }
    void Wake() const
    {
        if (last != nullptr)
            last->Wake();
    }

    InlineFeeder* last = nullptr;
};
