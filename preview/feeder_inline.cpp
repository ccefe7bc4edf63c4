/*
 * Runs feeder passes with no thread of its own. Start keeps the pass and finish and runs the first
 * pass at once, each Wake runs the pass again on the caller's thread, and Stop drops the pass and
 * runs the finish there.
 */
#include "preview/feeder_runner.h"

#include <utility>

namespace {

class InlineFeeder final : public LFeederRunner
{
  public:
    // The first pass runs at once, as a thread's would.
    bool Start(std::function<void()> pass, std::function<void()> finish) override
    {
        pass_ = std::move(pass);
        finish_ = std::move(finish);
        Wake();
        return true;
    }
    void Wake() override
    {
        if (pass_)
            pass_();
    }
    // There is nothing to wait for, so the limit is ignored and Stop always reports success.
    bool Stop(std::chrono::milliseconds) override
    {
        pass_ = nullptr;
        // The finish is taken out before it is called, so a repeated Stop does not run it a second
        // time.
        if (finish_)
            std::exchange(finish_, nullptr)();
        return true;
    }

  private:
    std::function<void()> pass_;
    std::function<void()> finish_;
};

} // namespace

std::unique_ptr<LFeederRunner> MakeInlineFeeder()
{
    return std::make_unique<InlineFeeder>();
}
