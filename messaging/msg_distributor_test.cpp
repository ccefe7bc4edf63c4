/*
 * Checks LMsgDistributor through receivers that write their connections, disconnections and calls
 * to one EventLog, whose taken text each test compares with what it expects: a name for a call, a
 * leading plus or minus for a connection event. Parameterised cases cover the calling order, and a
 * receiver that changes the list or marks the message done while it is being called. Single tests
 * cover reconnection, refusal, nested sends, the sender a receiver sees, an exception from a
 * receiver, and receivers or a distributor destroyed mid-send. A last test runs thousands of
 * random changes on a long list against a plain vector model.
 */
#include "messaging/msg_distributor.h"

#include "messaging/msg.h"
#include "messaging/test_support/scripted_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Receivers A to E on one log; each test connects the ones it needs.
struct Harness
{
    EventLog log;
    // Held by unique_ptr, so a test can destroy a receiver mid-send by erasing it from the map.
    std::map<char, std::unique_ptr<ScriptedReceiver>> receivers;
    // Declared last, so it is destroyed first, while the receivers it disconnects and the log they
    // write to still exist.
    LMsgDistributor distributor;

    Harness()
    {
        for (char name = 'A'; name <= 'E'; ++name)
            receivers[name] = std::make_unique<ScriptedReceiver>(std::string(1, name), log);
    }
    ScriptedReceiver* operator[](char name) { return receivers.at(name).get(); }

    void ConnectAll(const std::vector<std::pair<char, int32_t>>& connections)
    {
        for (const auto& [name, priority] : connections)
            EXPECT_TRUE(distributor.Connect((*this)[name], priority));
        // Each connection must succeed; the log is emptied so that a test's expectations start
        // with its own events.
        log.Take();
    }
    // The receive calls of one send.
    std::string SendOne()
    {
        LMsg msg;
        distributor.Send(msg);
        return log.Take();
    }
    // The receive calls of one send, without the connection events.
    std::string CallsOfOneSend()
    {
        std::string calls;
        std::istringstream events(SendOne());
        for (std::string event; events >> event;) {
            // Events are separated by whitespace; dropping the ones that start with + or - keeps a
            // receiver that reconnects during the send out of the result.
            if (event[0] != '+' && event[0] != '-')
                calls += event;
        }
        return calls;
    }
};

struct OrderCase
{
    const char* name;
    std::vector<std::pair<char, int32_t>> connections;
    const char* calls;
};

// Prints only the case's name, so a failure shows which case it was rather than the bytes of the
// struct.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class DistributorOrder : public testing::TestWithParam<OrderCase>
{
};

TEST_P(DistributorOrder, CallsByPriorityThenConnectionOrder)
{
    Harness h;
    h.ConnectAll(GetParam().connections);
    EXPECT_EQ(h.CallsOfOneSend(), GetParam().calls);
}

// EqualPrioritiesKeepOrder traced: A5 gives [A]; B0 appends; C5 goes before B, the first lower
// priority; D-3 appends; E0 goes before D, giving ACBED. The last argument names each instantiated
// test after its case.
INSTANTIATE_TEST_SUITE_P(Cases, DistributorOrder,
                         testing::Values(OrderCase{"ConnectionOrder", {{'A', 0}, {'B', 0}, {'C', 0}}, "ABC"},
                                         OrderCase{
                                             "HigherPriorityFirst", {{'A', 0}, {'B', 0}, {'C', 5}}, "CAB"},
                                         OrderCase{"EqualPrioritiesKeepOrder",
                                                   {{'A', 5}, {'B', 0}, {'C', 5}, {'D', -3}, {'E', 0}},
                                                   "ACBED"},
                                         OrderCase{"Empty", {}, ""}),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// One receiver acts once while it is being called by a send.
struct Action
{
    // Target and priority are read only by the kinds that need them: the connection and the
    // disconnection.
    enum Kind { kConnect, kDisconnect, kDisconnectAll, kSetDone };
    char actor;
    Kind kind;
    char target = 0;
    int32_t priority = 0;
};

struct ReentryCase
{
    const char* name;
    std::vector<std::pair<char, int32_t>> connections;
    Action action;
    const char* calls;
};

void PrintTo(const ReentryCase& c, std::ostream* os)
{
    *os << c.name;
}

class DistributorReentry : public testing::TestWithParam<ReentryCase>
{
};

TEST_P(DistributorReentry, SendInProgressFollowsTheIndexRules)
{
    const ReentryCase& c = GetParam();
    Harness h;
    h.ConnectAll(c.connections);
    bool acted = false;
    // Acts on the first call only; when a receiver is called again, as a reconnected one can be,
    // it does nothing.
    h[c.action.actor]->onReceive = [&](LMsg& msg) {
        if (std::exchange(acted, true))
            return;
        switch (c.action.kind) {
        case Action::kConnect:
            h.distributor.Connect(h[c.action.target], c.action.priority);
            break;
        case Action::kDisconnect:
            h.distributor.Disconnect(h[c.action.target]);
            break;
        case Action::kDisconnectAll:
            h.distributor.DisconnectAll();
            break;
        case Action::kSetDone:
            msg.SetDone();
            break;
        }
    };
    EXPECT_EQ(h.CallsOfOneSend(), c.calls);
}

// Traces, with next already past the receiver being called: in
// ConnectAtTheNextPositionIsNotCalled, A's call leaves next at 1, D goes in at 1 ahead of B, and
// next moves to 2, so B follows A. In ReconnectBehindIsCalledAgain, removing A at 0 moves next
// from 1 to 0, and A goes in again at the end, after B and C.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistributorReentry,
    testing::Values(
        ReentryCase{"ConnectAtTheEndIsCalled",
                    {{'A', 0}, {'B', 0}, {'C', 0}},
                    {'A', Action::kConnect, 'D', 0},
                    "ABCD"},
        // As after the last call; the receivers move from the distributor's own room to the heap
        // while the only one is called.
        ReentryCase{"ConnectByTheOnlyReceiverIsNotCalled", {{'A', 0}}, {'A', Action::kConnect, 'D', 0}, "A"},
        ReentryCase{"ConnectAheadIsNotCalled",
                    {{'A', 0}, {'B', 0}, {'C', 0}},
                    {'B', Action::kConnect, 'D', 5},
                    "ABC"},
        ReentryCase{"ConnectAtTheNextPositionIsNotCalled",
                    {{'A', 0}, {'B', -1}},
                    {'A', Action::kConnect, 'D', 0},
                    "AB"},
        ReentryCase{"ConnectBehindTheNextIsCalled",
                    {{'A', 0}, {'B', 0}, {'C', -1}},
                    {'A', Action::kConnect, 'D', 0},
                    "ABDC"},
        ReentryCase{"ConnectAfterTheLastCallIsNotCalled",
                    {{'A', 0}, {'B', 0}},
                    {'B', Action::kConnect, 'D', 0},
                    "AB"},
        ReentryCase{"ReconnectAheadIsNotCalled",
                    {{'A', 0}, {'B', 0}, {'C', 0}},
                    {'A', Action::kConnect, 'C', 5},
                    "AB"},
        ReentryCase{"ReconnectBehindIsCalledAgain",
                    {{'A', 5}, {'B', 5}, {'C', 0}},
                    {'A', Action::kConnect, 'A', -1},
                    "ABCA"},
        ReentryCase{"DisconnectALaterReceiver",
                    {{'A', 0}, {'B', 0}, {'C', 0}},
                    {'B', Action::kDisconnect, 'C'},
                    "AB"},
        ReentryCase{"DisconnectAnEarlierReceiver",
                    {{'A', 0}, {'B', 0}, {'C', 0}},
                    {'B', Action::kDisconnect, 'A'},
                    "ABC"},
        ReentryCase{
            "DisconnectItself", {{'A', 0}, {'B', 0}, {'C', 0}}, {'B', Action::kDisconnect, 'B'}, "ABC"},
        ReentryCase{"DisconnectAllStopsAfterTheCurrent",
                    {{'A', 0}, {'B', 0}, {'C', 0}},
                    {'B', Action::kDisconnectAll},
                    "AB"},
        ReentryCase{"DoneStopsTheSend", {{'A', 0}, {'B', 0}, {'C', 0}}, {'B', Action::kSetDone}, "AB"}),
    [](const testing::TestParamInfo<ReentryCase>& info) { return info.param.name; });

// Done is checked only after each call, so a message that is done before the send still reaches
// the first receiver.
TEST(Distributor, MessageDoneBeforehandReachesTheFirstReceiverOnly)
{
    Harness h;
    h.ConnectAll({{'A', 0}, {'B', 0}});
    LMsg msg;
    msg.SetDone();
    h.distributor.Send(msg);
    EXPECT_EQ(h.log.Take(), "A");
}

TEST(Distributor, ConnectingAgain)
{
    Harness h;
    h.ConnectAll({{'A', 0}, {'B', 0}});
    // At the same priority: true, with no event at all.
    EXPECT_TRUE(h.distributor.Connect(h['A'], 0));
    EXPECT_EQ(h.log.Take(), "");
    // At another priority: a disconnection and then a connection, with A now behind B; SourceCount
    // shows A is counted once.
    EXPECT_TRUE(h.distributor.Connect(h['A'], -1));
    EXPECT_EQ(h.log.Take(), "-A +A");
    EXPECT_EQ(h.CallsOfOneSend(), "BA");
    EXPECT_EQ(h['A']->SourceCount(), 1);
}

TEST(Distributor, RefusedReceiverIsDisconnectedAgain)
{
    Harness h;
    // The entry is in the list when A is asked, so the log holds its connection, then its
    // disconnection after the refusal.
    h['A']->refuse = true;
    EXPECT_FALSE(h.distributor.Connect(h['A'], 0));
    EXPECT_EQ(h.log.Take(), "+A -A");
    EXPECT_FALSE(h.distributor.IsConnected(h['A']));
    EXPECT_EQ(h.distributor.FirstReceiver(), nullptr);
}

TEST(Distributor, DisconnectingAnUnknownReceiverChangesNothing)
{
    Harness h;
    h.ConnectAll({{'A', 0}});
    EXPECT_FALSE(h.distributor.Disconnect(h['B']));
    // A null receiver also fails, with nothing logged.
    EXPECT_FALSE(h.distributor.Connect(nullptr, 0));
    EXPECT_EQ(h.log.Take(), "");
    EXPECT_EQ(h.distributor.FirstReceiver(), h['A']);
}

TEST(Distributor, DisconnectAllLastFirstOnBothSides)
{
    Harness h;
    h.ConnectAll({{'A', 0}, {'B', 0}, {'C', 0}});
    h.distributor.DisconnectAll();
    // Receivers are removed and told from the last entry to the first.
    EXPECT_EQ(h.log.Take(), "-C -B -A");
    EXPECT_EQ(h['A']->SourceCount(), 0);
    EXPECT_EQ(h.CallsOfOneSend(), "");
}

TEST(Distributor, NestedSendsOverTheSameList)
{
    Harness h;
    h.ConnectAll({{'A', 0}, {'B', 0}, {'C', 0}});
    bool nested = false;
    // A's first call starts an inner send over the same list: it calls A, which now does nothing,
    // then B and C, and the outer send goes on with B and C.
    h['A']->onReceive = [&](LMsg&) {
        if (std::exchange(nested, true))
            return;
        LMsg inner;
        h.distributor.Send(inner);
    };
    EXPECT_EQ(h.CallsOfOneSend(), "AABCBC");

    // A change in the inner send moves the outer send's cursor as well.
    nested = false;
    h['B']->onReceive = [&](LMsg&) { h.distributor.Disconnect(h['C']); };
    // C stood behind both cursors when B's inner call removed it, so neither send calls it and
    // each ends after B; the outer call of B finds C already gone.
    EXPECT_EQ(h.CallsOfOneSend(), "AABB");
}

TEST(Distributor, SendRestoresTheSenderAlsoWhenNested)
{
    Harness h;
    LMsgDistributor second;
    h.ConnectAll({{'A', 0}});
    ASSERT_TRUE(second.Connect(h['B'], 0));
    std::vector<LMsgSourceID*> seen;
    // A sees its own distributor both before and after passing the same message on through second,
    // and B sees second.
    h['A']->onReceive = [&](LMsg& msg) {
        seen.push_back(msg.Sender());
        second.Send(msg);
        seen.push_back(msg.Sender());
    };
    h['B']->onReceive = [&](LMsg& msg) { seen.push_back(msg.Sender()); };

    LMsg msg;
    LMsgDistributor outer;
    // A sender set before the send is put back when the send ends; outer serves only as that value
    // and has no receivers.
    msg.SetSender(&outer);
    h.distributor.Send(msg);
    EXPECT_EQ(seen, (std::vector<LMsgSourceID*>{&h.distributor, &second, &h.distributor}));
    EXPECT_EQ(msg.Sender(), &outer);
}

TEST(Distributor, ExceptionLeavesSenderAndSendsConsistent)
{
    Harness h;
    h.ConnectAll({{'A', 0}, {'B', 0}});
    // The exception leaves the send; on the way out the sender is put back and the send's cursor
    // is taken off sends_.
    h['A']->onReceive = [](LMsg&) { throw std::runtime_error("receiver failed"); };
    LMsg msg;
    EXPECT_THROW(h.distributor.Send(msg), std::runtime_error);
    EXPECT_EQ(msg.Sender(), nullptr);
    h.log.Take();

    // No cursor of the abandoned send is left to be moved.
    h['A']->onReceive = nullptr;
    // C at priority 9 goes in at index 0, so both the insertion and the removal walk every cursor
    // still on sends_.
    EXPECT_TRUE(h.distributor.Connect(h['C'], 9));
    EXPECT_TRUE(h.distributor.Disconnect(h['C']));
    EXPECT_EQ(h.CallsOfOneSend(), "AB");
}

TEST(Distributor, ReceiverDestroyedWhileConnected)
{
    Harness h;
    h.ConnectAll({{'A', 0}, {'B', 0}, {'C', 0}});
    // Destroying B while A is called must take B out of the list: the send goes on to C, and so
    // does the next send.
    h['A']->onReceive = [&](LMsg&) { h.receivers.erase('B'); };
    EXPECT_EQ(h.CallsOfOneSend(), "AC");
    EXPECT_EQ(h.CallsOfOneSend(), "AC");
}

TEST(Distributor, DestroyedDuringItsOwnSend)
{
    EventLog log;
    ScriptedReceiver a("A", log);
    ScriptedReceiver b("B", log);
    auto distributor = std::make_unique<LMsgDistributor>();
    ASSERT_TRUE(distributor->Connect(&a, 0));
    ASSERT_TRUE(distributor->Connect(&b, 0));
    log.Take();
    LMsgDistributor* raw = distributor.get();
    // The distributor's destructor disconnects B, then A, while A is being called; the send then
    // stops without calling B and without touching the distributor again, which raw still points
    // at.
    a.onReceive = [&](LMsg&) { distributor.reset(); };
    LMsg msg;
    raw->Send(msg);
    EXPECT_EQ(log.Take(), "A -B -A");
    EXPECT_EQ(a.SourceCount(), 0);
    EXPECT_EQ(b.SourceCount(), 0);
}

TEST(Distributor, ReceiverOfManySourcesLeavesThemAll)
{
    EventLog log;
    LMsgDistributor d1, d2, d3;
    auto receiver = std::make_unique<ScriptedReceiver>("A", log);
    for (LMsgDistributor* d : {&d1, &d2, &d3})
        ASSERT_TRUE(d->Connect(receiver.get(), 0));
    EXPECT_EQ(receiver->SourceCount(), 3);
    // The receiver's destruction must leave every source it was connected to with no receiver.
    receiver.reset();
    for (LMsgDistributor* d : {&d1, &d2, &d3})
        EXPECT_EQ(d->FirstReceiver(), nullptr);
}

} // namespace

// Long lists find their receivers through an index: random connections, reconnections at
// other priorities and disconnections keep the same order and membership as a plain model, and
// a send in progress still follows the index rules (a receiver removed behind it is not called).
TEST(Distributor, LongListsKeepOrderAndMembershipLikeAPlainList)
{
    constexpr int kReceivers = 40;
    EventLog log;
    std::vector<std::unique_ptr<ScriptedReceiver>> receivers;
    for (int i = 0; i < kReceivers; ++i)
        receivers.push_back(std::make_unique<ScriptedReceiver>("r" + std::to_string(i), log));
    LMsgDistributor distributor;
    // The model: receiver numbers in calling order, with their priorities.
    std::vector<std::pair<int, int32_t>> model;
    // A fixed seed gives the same 3000 steps each run, so a failing step number can be reproduced.
    std::mt19937 random(5);
    for (int step = 0; step < 3000; ++step) {
        const int who = static_cast<int>(random() % kReceivers);
        const auto found =
            std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == who; });
        // About a third of the steps disconnect; Disconnect must answer true exactly when the
        // model holds the receiver.
        if (random() % 3 == 0) {
            EXPECT_EQ(distributor.Disconnect(receivers[who].get()), found != model.end()) << step;
            if (found != model.end())
                model.erase(found);
        } else {
            // Priorities 0 to 3, so many entries share a priority and their connection order
            // decides.
            const int32_t priority = static_cast<int32_t>(random() % 4);
            ASSERT_TRUE(distributor.Connect(receivers[who].get(), priority)) << step;
            // The model changes only for a new receiver or a new priority; reconnecting at the
            // same priority keeps the entry where it is. A changed entry goes before the first
            // lower priority, behind all of equal or higher priority, as InsertionIndex places it.
            if (found == model.end() || found->second != priority) {
                if (found != model.end())
                    model.erase(found);
                const auto at = std::find_if(model.begin(), model.end(),
                                             [&](const auto& e) { return e.second < priority; });
                model.insert(at, {who, priority});
            }
        }
        // Membership of all 40 receivers is checked after every step through IsConnected, which
        // finds them by search or by index depending on the list's length.
        for (int i = 0; i < kReceivers; ++i) {
            const bool inModel =
                std::any_of(model.begin(), model.end(), [&](const auto& e) { return e.first == i; });
            ASSERT_EQ(distributor.IsConnected(receivers[i].get()), inModel) << step << " " << i;
        }
    }
    // The expected log of one send: the receivers' names in the model's order, separated by
    // spaces.
    std::string expected;
    for (const auto& e : model)
        expected += (expected.empty() ? "" : " ") + receivers[e.first]->name;
    log.Take();
    LMsg msg;
    distributor.Send(msg);
    EXPECT_EQ(log.Take(), expected);
    // More entries than kSearchedEntries, so the part below runs on an indexed list.
    ASSERT_GT(model.size(), 8u);
    // The first receiver removes the last one while the send is under way.
    ScriptedReceiver* first = receivers[model.front().first].get();
    ScriptedReceiver* last = receivers[model.back().first].get();
    first->onReceive = [&](LMsg&) { distributor.Disconnect(last); };
    // The last entry stands behind the cursor when it goes, so this send must not call it.
    distributor.Send(msg);
    std::istringstream events(log.Take());
    bool lastCalled = false;
    for (std::string event; events >> event;)
        lastCalled |= event == last->name;
    EXPECT_FALSE(lastCalled);
    EXPECT_FALSE(distributor.IsConnected(last));
}
