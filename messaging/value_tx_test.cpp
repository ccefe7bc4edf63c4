/*
 * Drives value changes through registered integer handlers and checks, through a shared log of
 * recorder notifications, when a transaction tells its handlers and observers, what it commits and
 * what it rolls back. Each Param pairs a handler with a recorder, so a log string such as "a:0
 * a:2" lists who was told which notification kind, in order. In these tests kind 0 comes while the
 * change is collected, kind 2 after a commit and kind 1 after a rollback. Groups are opened with
 * LValueModifyMsgTx and end at the close of their scope, while a change sent outside a group runs
 * as a transaction of its own. Every test must leave the global transaction idle, which TearDown
 * checks.
 */
#include "messaging/value_tx.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "messaging/registry_node.h"
#include "messaging/test_support/notify_recorder_test_util.h"
#include "messaging/value_handler_dummy.h"
#include "messaging/value_handler_t.h"
#include "messaging/value_int.h"
#include "messaging/value_modify_msg_tx.h"
#include "messaging/value_msg_to.h"
#include "messaging/value_tx_guard.h"

namespace {

using IntHandler = LValueHandlerT<LValueInt>;
// The item of the modify message that carries the value itself; Committed and Current read the
// same item.
constexpr int32_t kValue = LValueModifyMsg::kItemValue;
// Flag for a record write: inside a group, changes sent with it are reported only when the group
// ends, and an out-of-range value is clamped instead of failing, as
// RecordWriteNotifiesOnceAndCommitsTogether shows.
constexpr uint32_t kRecord = LValueMsg::kFlagsRecordWrite;

// A parameter registered under a key, with a recorder on its handler.
struct Param
{
    // Registers the handler under the key and connects the recorder to the handler's source, so
    // each notification the handler sends lands in the shared log under the given name; each test
    // uses keys of its own.
    Param(const char* key, NotifyLog& log, const char* name)
        : handler(LValueInt(0, 0, 10, 1, 0, false, true)), recorder(name, log)
    {
        handler.ConnectRegistry(key, nullptr);
        handler.AsSource()->Connect(&recorder, 0);
    }

    // Sends a modify message straight to the handler's receiver and returns that change's result,
    // which carries an "Indirect" error when a change nested inside it failed.
    CError Set(int32_t value, uint32_t flags = 0)
    {
        return LValueModifyMsgTo(handler.AsReceiver()).SendInt(flags, value, kValue);
    }
    // The value the handler holds as committed; while a transaction runs it keeps the old value.
    int32_t Committed() const { return handler.GetValue().GetInt(kValue); }
    // The value the handler currently uses, which during a transaction is its working copy: 7
    // while 0 is still committed in SingleChangeCommitsAfterKindZero.
    int32_t Current() const { return handler.GetCurrentValue()->GetInt(kValue); }

    IntHandler handler;
    NotifyRecorder recorder;
};

// A handler whose working copy can never be made.
class NoCopyHandler : public IntHandler
{
  public:
    using IntHandler::IntHandler;
    // Refusing the copy makes every change to this handler fail with "Out of memory!", whether it
    // is sent alone or inside a group.
    bool MakeWorkingCopy() override { return false; }
};

// A recorder that also acts when told that a transaction is done.
class DoneRecorder : public NotifyRecorder
{
  public:
    using NotifyRecorder::NotifyRecorder;
    // The callback is taken out with std::exchange before it is called, so it runs once only, and
    // a done notification that reaches this recorder while it runs finds no callback.
    void OnDone(LValueNotifyMsg& msg) override
    {
        NotifyRecorder::OnDone(msg);
        if (onDone) {
            std::exchange(onDone, nullptr)();
        }
    }
    std::function<void()> onDone;
};

class ValueTxTest : public testing::Test
{
  protected:
    // A test that leaves the global transaction collecting, failed or half done fails here rather
    // than passing that state on to the next test.
    void TearDown() override { EXPECT_EQ(LValueTx::GetGlobal().GetState(), LValueTx::kIdle); }

    NotifyLog log;
};

} // namespace

TEST_F(ValueTxTest, SingleChangeCommitsAfterKindZero)
{
    Param a("Test.tx.single.a", log, "a");
    // The observer runs during kind 0, before anything is committed.
    a.recorder.onChanged = [&](LValueNotifyMsg&) {
        // Old and new value side by side while the change is announced.
        EXPECT_EQ(a.Committed(), 0);
        EXPECT_EQ(a.Current(), 7);
        EXPECT_EQ(LValueTx::GetGlobal().GetState(), LValueTx::kCollecting);
    };
    EXPECT_FALSE(a.Set(7).Failed());
    EXPECT_EQ(log.Take(), "a:0 a:2");
    EXPECT_EQ(a.Committed(), 7);
    EXPECT_EQ(a.recorder.lastHandler, &a.handler);
}

TEST_F(ValueTxTest, RecordWriteNotifiesOnceAndCommitsTogether)
{
    Param a("Test.tx.record.a", log, "a");
    Param b("Test.tx.record.b", log, "b");
    NotifyRecorder branch("branch", log);
    // The branch recorder sits on the parent node of both keys; it receives the record's
    // notifications once per kind, from the dummy handler rather than from a or b.
    ASSERT_TRUE(LMsgRegistryNode::ConnectReceiver(nullptr, "Test.tx.record", &branch, 0));
    {
        LValueModifyMsgTx group(kRecord);
        EXPECT_FALSE(a.Set(3, kRecord).Failed());
        EXPECT_FALSE(b.Set(30, kRecord).Failed()); // clamped quietly
        EXPECT_FALSE(a.Set(4, kRecord).Failed());
        EXPECT_EQ(a.Committed(), 0);
        // Nothing is told while the group is open; the notifications start when the group's scope
        // ends.
        EXPECT_EQ(log.Take(), "");
    }
    // Members are told in the order they joined, a before b although a changed twice, with the
    // branch last in each round.
    EXPECT_EQ(log.Take(), "a:0 b:0 branch:0 a:2 b:2 branch:2");
    EXPECT_EQ(a.Committed(), 4);
    // 30 was clamped to the range's maximum of 10.
    EXPECT_EQ(b.Committed(), 10);
    EXPECT_EQ(branch.lastHandler, &LValueHandlerDummy::Get());
    // Takes the branch recorder out of the registry before it goes out of scope.
    LMsgRegistryRoot()->Disconnect(&branch);
}

TEST_F(ValueTxTest, ErrorInAGroupRollsEverythingBack)
{
    Param a("Test.tx.fail.a", log, "a");
    Param b("Test.tx.fail.b", log, "b");
    Param c("Test.tx.fail.c", log, "c");
    {
        // With the reclamp flag, an out-of-range value is an error instead of being clamped.
        LValueModifyMsgTx group(LValueMsg::kFlagReclamp);
        EXPECT_FALSE(a.Set(3, LValueMsg::kFlagReclamp).Failed());
        EXPECT_EQ(b.Set(30, LValueMsg::kFlagReclamp).ErrorText(),
                  "Value ($$c130$$c0) is not in range $$c1[0, 10]$$c0!");
        // The group reports the failure of one of its changes with an "Indirect " prefix and no
        // position, and it is done at once.
        EXPECT_EQ(group.Result().ErrorText(), "Indirect Value ($$c130$$c0) is not in range $$c1[0, 10]$$c0!");
        EXPECT_EQ(group.ErrorPos(), -1);
        EXPECT_TRUE(group.IsDone());
        EXPECT_EQ(LValueTx::GetGlobal().GetState(), LValueTx::kFailed);
        // Later changes are refused, and say so.
        EXPECT_EQ(c.Set(5).ErrorText(), "Change refused: the transaction has failed!");
        // The refused change made no working copy.
        EXPECT_EQ(c.Current(), 0);
    }
    // c never joined, so it is not told; a and b learn of the rollback (kind 1) without ever
    // having been told kind 0.
    EXPECT_EQ(log.Take(), "a:1 b:1");
    EXPECT_EQ(a.Committed(), 0);
    EXPECT_EQ(b.Committed(), 0);
    EXPECT_EQ(a.Current(), 0);
    EXPECT_EQ(c.Committed(), 0);
}

TEST_F(ValueTxTest, ObserverChangesAnotherValueInTheSameDelivery)
{
    Param a("Test.tx.dependent.a", log, "a");
    Param b("Test.tx.dependent.b", log, "b");
    // b's change, made while a is being announced, joins the same transaction and so is not
    // committed yet.
    a.recorder.onChanged = [&](LValueNotifyMsg&) {
        EXPECT_FALSE(b.Set(a.Current() + 1).Failed());
        EXPECT_EQ(b.Committed(), 0);
    };
    EXPECT_FALSE(a.Set(2).Failed());
    EXPECT_EQ(log.Take(), "a:0 b:0 a:2 b:2");
    EXPECT_EQ(a.Committed(), 2);
    EXPECT_EQ(b.Committed(), 3);
}

TEST_F(ValueTxTest, CycleOfDependentChangesEnds)
{
    Param x("Test.tx.cycle.x", log, "x");
    Param y("Test.tx.cycle.y", log, "y");
    int32_t rounds = 0;
    x.recorder.onChanged = [&](LValueNotifyMsg&) {
        ++rounds;
        y.Set(x.Current() + 1);
    };
    y.recorder.onChanged = [&](LValueNotifyMsg&) {
        ++rounds;
        x.Set(y.Current() + 1);
    };
    // Trace: x.Set(1) announces x, whose observer sets y to 2, and announcing y sets x to 3. x
    // already has a working copy, so it is not announced again, and the loop ends after two rounds
    // with x at 3 and y at 2.
    EXPECT_FALSE(x.Set(1).Failed());
    // X is told once: its second change joins the working copy it already has.
    EXPECT_EQ(log.Take(), "x:0 y:0 x:2 y:2");
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(x.Committed(), 3);
    EXPECT_EQ(y.Committed(), 2);
}

TEST_F(ValueTxTest, ErrorAnsweredByAReceiverFailsTheTransaction)
{
    Param a("Test.tx.veto.a", log, "a");
    Param b("Test.tx.veto.b", log, "b");
    // Setting an error on the kind 0 notification vetoes the whole transaction.
    a.recorder.onChanged = [](LValueNotifyMsg& msg) { msg.SetError("Not now!", -1); };
    CError result;
    {
        LValueModifyMsgTx group(0);
        b.Set(5);
        a.Set(5);
        result = group.Result();
    }
    EXPECT_EQ(result.State(), CError::kStateOk); // the veto came at the end
    // The kind 0 notifications go out when the group ends, in join order (b before a), and the
    // veto turns the outcome into a rollback for both.
    EXPECT_EQ(log.Take(), "b:0 a:0 b:1 a:1");
    EXPECT_EQ(a.Committed(), 0);
    EXPECT_EQ(b.Committed(), 0);
}

TEST_F(ValueTxTest, NestedErrorOfAnObserversChangeIsIndirect)
{
    Param a("Test.tx.indirect.a", log, "a");
    Param b("Test.tx.indirect.b", log, "b");
    CError nested;
    // The nested change fails inside a's announcement. The outer Set reports that failure with the
    // Indirect prefix, and b is told of the rollback although it was never announced.
    a.recorder.onChanged = [&](LValueNotifyMsg&) { nested = b.Set(99); };
    EXPECT_EQ(a.Set(1).ErrorText(), "Indirect Value ($$c199$$c0) is not in range $$c1[0, 10]$$c0!");
    EXPECT_TRUE(nested.Failed());
    EXPECT_EQ(log.Take(), "a:0 a:1 b:1");
    EXPECT_EQ(a.Committed(), 0);
}

TEST_F(ValueTxTest, WarningsOfNestedChangesStayWarnings)
{
    Param a("Test.tx.warning.a", log, "a");
    LValueModifyMsgTx group(0);
    LValueModifyMsg change(0, LValueModifyMsg::kTypeInt, kValue);
    // Drives a guard by hand inside a group: Begin joins the handler, and IsFirst reports that
    // this is the handler's first change in the transaction.
    LValueTxGuard guard(&a.handler, change);
    ASSERT_TRUE(guard.Begin());
    EXPECT_TRUE(guard.IsFirst());
    CError warning;
    warning.SetWarning("Rounded", 3);
    // A warning with code 3 as the change's result; the group passes it on as a warning with the
    // Indirect prefix and code 0.
    change.SetResult(warning, 4);
    EXPECT_TRUE(guard.End());
    EXPECT_EQ(group.Result().State(), CError::kStateWarning);
    EXPECT_EQ(group.Result().WarningText(), "Indirect Rounded");
    EXPECT_EQ(group.Result().Code(), 0);
}

TEST_F(ValueTxTest, WorkingCopyThatCannotBeMadeFailsTheTransaction)
{
    Param a("Test.tx.nocopy.a", log, "a");
    NoCopyHandler broken(LValueInt(0, 0, 10, 1, 0, false, true));
    // Even a change outside a group fails when no working copy can be made.
    CError alone = LValueModifyMsgTo(broken.AsReceiver()).SendInt(0, 5, kValue);
    EXPECT_EQ(alone.ErrorText(), "Out of memory!");
    {
        LValueModifyMsgTx group(0);
        EXPECT_FALSE(a.Set(4).Failed());
        EXPECT_EQ(LValueModifyMsgTo(broken.AsReceiver()).SendInt(0, 5, kValue).ErrorText(), "Out of memory!");
        EXPECT_EQ(group.Result().ErrorText(), "Indirect Out of memory!");
    }
    // The failure of the second change rolls back the first, so a is told of the rollback and
    // keeps 0.
    EXPECT_EQ(log.Take(), "a:1");
    EXPECT_EQ(a.Committed(), 0);
    EXPECT_EQ(broken.GetValue().GetInt(kValue), 0);
}

TEST_F(ValueTxTest, NotifyReceiverEnrolsOnce)
{
    LValueTx& tx = LValueTx::GetGlobal();
    NotifyRecorder observer("observer", log);
    EXPECT_FALSE(tx.AddNotifyReceiver(&observer)); // nothing collecting
    {
        LValueModifyMsgTx group(0);
        // Enrolling succeeds once per transaction; the second call finds the observer already a
        // member.
        EXPECT_TRUE(tx.AddNotifyReceiver(&observer));
        EXPECT_FALSE(tx.AddNotifyReceiver(&observer));
    }
    EXPECT_EQ(log.Take(), "observer:0 observer:2");
}

// Leaving the group's scope by an exception still ends the group, and it ends with a commit, not a
// rollback.
TEST_F(ValueTxTest, GuardEndsWhenLeftByAnException)
{
    Param a("Test.tx.throw.a", log, "a");
    try {
        LValueModifyMsgTx group(0);
        a.Set(6);
        throw std::runtime_error("away");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(log.Take(), "a:0 a:2");
    EXPECT_EQ(a.Committed(), 6);
}

TEST_F(ValueTxTest, EndWithoutBeginAndResetRollsBack)
{
    // A transaction object separate from the global one, so Reset and unmatched Begins stay out of
    // the global state.
    LValueTx tx;
    LValueModifyMsg msg(0, LValueModifyMsg::kTypeInt, kValue);
    EXPECT_FALSE(tx.End(nullptr, msg));
    IntHandler handler(LValueInt(0, 0, 10, 1, 0, false, true));
    bool first = false;
    // The first Begin for a handler makes its working copy and reports first; a second Begin for
    // the same handler only deepens the nesting.
    ASSERT_TRUE(tx.Begin(&handler, msg, first));
    EXPECT_TRUE(first);
    ASSERT_TRUE(tx.Begin(&handler, msg, first));
    EXPECT_FALSE(first);
    EXPECT_EQ(tx.GetDepth(), 2);
    EXPECT_NE(handler.GetCurrentValue(), handler.GetOwnerValue());
    // Reset drops the working copy, so the current value is the owner's again, and it returns to
    // idle at depth 0 although both Begins are still unmatched.
    tx.Reset();
    EXPECT_EQ(handler.GetCurrentValue(), handler.GetOwnerValue());
    EXPECT_EQ(tx.GetState(), LValueTx::kIdle);
    EXPECT_EQ(tx.GetDepth(), 0);
}

TEST_F(ValueTxTest, AChangeOffTheGuiThreadEndsTheProgramNamingIt)
{
    Param a("Test.tx.thread.a", log, "a");
    // The change is sent from a new thread, and the program must die with a message that names
    // LValueTx::Begin.
    EXPECT_DEATH(std::thread([&] { a.Set(3); }).join(), "not on the GUI thread: LValueTx::Begin");
}

TEST_F(ValueTxTest, AReceiverToldTheOutcomeMayStartATransactionOfItsOwn)
{
    Param a("Test.tx.after.a", log, "a");
    Param b("Test.tx.after.b", log, "b");
    Param c("Test.tx.after.c", log, "c");
    DoneRecorder follower("follower", log);
    // The follower listens to a's handler as well, so it is told alongside a.
    a.handler.AsSource()->Connect(&follower, 0);
    // Runs on a's done notification, kind 2, when the global transaction is already idle again.
    follower.onDone = [&] {
        EXPECT_EQ(LValueTx::GetGlobal().GetState(), LValueTx::kIdle);
        EXPECT_FALSE(c.Set(5).Failed());
    };
    {
        LValueModifyMsgTx group(0);
        a.Set(1);
        b.Set(2);
    }
    // The new transaction runs whole inside the first one's final notifications, which then go on
    // to the handlers it had not told yet.
    EXPECT_EQ(log.Take(), "a:0 follower:0 b:0 a:2 follower:2 c:0 c:2 b:2");
    EXPECT_EQ(a.Committed(), 1);
    EXPECT_EQ(b.Committed(), 2);
    EXPECT_EQ(c.Committed(), 5);
}

TEST_F(ValueTxTest, AHandlerDestroyedWithinATransactionLeavesIt)
{
    Param a("Test.tx.gone.a", log, "a");
    {
        LValueModifyMsgTx group(0);
        a.Set(1);
        // b joins the running transaction and is destroyed before the transaction ends, and none
        // of its notifications reach the log.
        auto gone = std::make_unique<Param>("Test.tx.gone.b", log, "b");
        gone->Set(2);
        EXPECT_EQ(gone->handler.SourceCount(), 2); // its node and the transaction
        gone.reset();
        a.Set(3);
    }
    EXPECT_EQ(log.Take(), "a:0 a:2");
    EXPECT_EQ(a.Committed(), 3);
    // Nothing of the transaction stays connected to the handler that remains.
    EXPECT_EQ(a.handler.SourceCount(), 1);
}

TEST_F(ValueTxTest, ObserversAreToldOnceEachInTheOrderTheyEnrolled)
{
    LValueTx& tx = LValueTx::GetGlobal();
    NotifyRecorder first("first", log);
    NotifyRecorder second("second", log);
    Param a("Test.tx.observers.a", log, "a");
    {
        LValueModifyMsgTx group(0);
        // second enrols before a's change and first after it; both are told after the handler a,
        // in the order they enrolled, and are let go at the end.
        EXPECT_TRUE(tx.AddNotifyReceiver(&second));
        a.Set(1);
        EXPECT_TRUE(tx.AddNotifyReceiver(&first));
        EXPECT_FALSE(tx.AddNotifyReceiver(&second));
    }
    EXPECT_EQ(log.Take(), "a:0 second:0 first:0 a:2 second:2 first:2");
    // Observers are disconnected once they have been told the outcome.
    EXPECT_EQ(first.SourceCount(), 0);
    EXPECT_EQ(second.SourceCount(), 0);
}
