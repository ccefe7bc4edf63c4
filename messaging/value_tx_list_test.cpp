#include "messaging/value_tx_list.h"

#include "messaging/msg_receiver_ms.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <vector>

namespace {

class Member : public LMsgReceiverMS
{
  public:
    bool Receive(LMsg&) override { return true; }
    void SourceDisconnected(LMsgSourceInterface* source) override
    {
        LMsgReceiverMS::SourceDisconnected(source);
        if (onLetGo)
            onLetGo();
    }

    std::function<void()> onLetGo;
};

constexpr unsigned kSeed = 20240611;

struct RandomChanges
{
    size_t members;
    int steps;
    // One step in this many clears the list out.
    int clearOneIn;
};

// Joins, leaves and whole clear-outs in a random order, held to a plain set of members: a join
// answers kMember exactly for a member, whichever way the list finds it. The long list grows its
// table several times over and collides in it, so that removals move slots back.
TEST(ValueTxList, JoinAnswersByMembershipThroughRandomChanges)
{
    const RandomChanges cases[] = {
        {6, 4000, 10},
        {300, 6000, 1500},
    };
    for (const RandomChanges& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members");
        std::vector<Member> members(c.members);
        LValueTxObserverList list;
        std::set<LMsgReceiverInterface*> model;
        std::mt19937 random(kSeed);
        std::uniform_int_distribution<size_t> pick(0, c.members - 1);
        std::uniform_int_distribution<int> operation(0, 10 * c.clearOneIn - 1);
        for (int step = 0; step < c.steps; ++step) {
            LMsgReceiverInterface* receiver = &members[pick(random)];
            const int op = operation(random);
            if (op < 6 * c.clearOneIn) {
                const bool member = model.count(receiver) != 0;
                EXPECT_EQ(list.Join(receiver),
                          member ? LValueTxList::Joining::kMember : LValueTxList::Joining::kJoined)
                    << "step " << step;
                model.insert(receiver);
            } else if (op < 10 * c.clearOneIn - 10) {
                EXPECT_EQ(list.Disconnect(receiver), model.erase(receiver) != 0) << "step " << step;
            } else {
                list.DisconnectAll();
                model.clear();
            }
            for (Member& m : members) {
                const bool member = model.count(&m) != 0;
                ASSERT_EQ(list.Contains(&m), member) << "step " << step;
                ASSERT_EQ(m.SourceCount(), member ? 1 : 0) << "step " << step;
            }
        }
    }
}

// DisconnectAll lets the last member go first; each member of the second half lets its partner
// of the first half go in turn. The entries let go before keep their slots among the others'
// until the end, and every member not let go yet must still be found.
TEST(ValueTxList, MemberLetGoByDisconnectAllMayLetAnotherGo)
{
    constexpr size_t kCount = 100;
    constexpr size_t kHalf = kCount / 2;
    std::vector<Member> members(kCount);
    LValueTxObserverList list;
    for (Member& m : members)
        ASSERT_EQ(list.Join(&m), LValueTxList::Joining::kJoined);
    for (size_t i = kHalf; i < kCount; ++i) {
        members[i].onLetGo = [&, i] {
            EXPECT_TRUE(list.Disconnect(&members[i - kHalf])) << "member " << i;
            for (size_t j = 0; j < kCount; ++j) {
                const bool held = j < i - kHalf || (j >= kHalf && j < i);
                EXPECT_EQ(list.Contains(&members[j]), held) << "member " << i << ", asked for " << j;
            }
        };
    }
    list.DisconnectAll();
    EXPECT_TRUE(list.IsEmpty());
    for (const Member& m : members)
        EXPECT_EQ(m.SourceCount(), 0);
}

// A member let go by DisconnectAll enrols another one, enough of them to grow the table while the
// entries let go still hold their slots: the newcomers are let go too, and the list then serves
// the next transaction from nothing.
TEST(ValueTxList, MemberLetGoByDisconnectAllMayEnrolAnother)
{
    constexpr size_t kFirst = 20;
    constexpr size_t kLate = 200;
    std::vector<Member> members(kFirst);
    std::vector<Member> late(kLate);
    LValueTxObserverList list;
    for (Member& m : members)
        ASSERT_EQ(list.Join(&m), LValueTxList::Joining::kJoined);
    members.back().onLetGo = [&] {
        for (Member& m : late)
            EXPECT_EQ(list.Join(&m), LValueTxList::Joining::kJoined);
    };
    list.DisconnectAll();
    EXPECT_TRUE(list.IsEmpty());
    for (const std::vector<Member>* group : {&members, &late}) {
        for (const Member& m : *group)
            EXPECT_EQ(m.SourceCount(), 0);
    }
    members.back().onLetGo = nullptr;
    EXPECT_EQ(list.Join(&late.front()), LValueTxList::Joining::kJoined);
    EXPECT_TRUE(list.Contains(&late.front()));
    EXPECT_FALSE(list.Contains(&members.back()));
    EXPECT_EQ(list.Join(&late.front()), LValueTxList::Joining::kMember);
}

} // namespace
