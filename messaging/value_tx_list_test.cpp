#include "messaging/value_tx_list.h"

#include "messaging/msg_receiver_ms.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>

namespace {

class Member : public LMsgReceiverMS
{
  public:
    bool Receive(LMsg&) override { return true; }
};

constexpr size_t kMembers = 6;
constexpr int kSteps = 4000;
constexpr unsigned kSeed = 20240611;

// Joins, leaves and whole clear-outs in a random order, held to a plain set of members: a join
// answers kMember exactly for a member, whichever way the list finds it.
TEST(ValueTxList, JoinAnswersByMembershipThroughRandomChanges)
{
    std::array<Member, kMembers> members;
    LValueTxObserverList list;
    std::set<LMsgReceiverInterface*> model;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<size_t> pick(0, kMembers - 1);
    std::uniform_int_distribution<int> operation(0, 9);
    for (int step = 0; step < kSteps; ++step) {
        LMsgReceiverInterface* receiver = &members[pick(random)];
        const int op = operation(random);
        if (op < 6) {
            const bool member = model.count(receiver) != 0;
            EXPECT_EQ(list.Join(receiver),
                      member ? LValueTxList::Joining::kMember : LValueTxList::Joining::kJoined)
                << "step " << step;
            model.insert(receiver);
        } else if (op < 9) {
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

} // namespace
