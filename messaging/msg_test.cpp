/*
 * Checks that ExactMsgCast succeeds exactly when a message's run-time type is the target type, and
 * that MayBeExactly never turns down a true match. The messages cover every message class and two
 * subclasses, each built, copied or sliced.
 */
#include "messaging/msg.h"

#include "messaging/register_value_dependants_msg.h"
#include "messaging/value_context_msg.h"
#include "messaging/value_modify_msg.h"
#include "messaging/value_notify_msg.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Its constructor does nothing beyond LValueModifyMsg's, so whatever tag it carries, a cast to
// LValueModifyMsg must still fail on it, because the run-time type differs.
class DerivedModifyMsg : public LValueModifyMsg
{
  public:
    DerivedModifyMsg() : LValueModifyMsg(0, kTypeInt, kItemValue) {}
};

class DerivedNotifyMsg : public LValueNotifyMsg
{
  public:
    DerivedNotifyMsg() : LValueNotifyMsg(LValueMsg(), kDone, nullptr) {}
};

// The tag may only shorten the way to the answer of the run-time type.
template <class M> void ExpectCastByExactType(LMsg& msg, const char* name)
{
    // typeid of a polymorphic reference gives the most-derived type. So exact is false, for
    // example, when a DerivedModifyMsg is tried as LValueModifyMsg.
    const bool exact = typeid(msg) == typeid(M);
    EXPECT_EQ(ExactMsgCast<M>(msg) != nullptr, exact) << name << " as " << typeid(M).name();
    // MayBeExactly is checked in one direction only: it may answer true for a type that is not a
    // match, but it must not answer false for a match.
    if (exact) {
        EXPECT_TRUE(MayBeExactly<M>(msg)) << name;
    }
}

// Every case's run-time type is among these eight, so each message expects exactly one successful
// cast and seven failed ones.
void ExpectEveryCastByExactType(LMsg& msg, const char* name)
{
    ExpectCastByExactType<LMsg>(msg, name);
    ExpectCastByExactType<LValueMsg>(msg, name);
    ExpectCastByExactType<LValueModifyMsg>(msg, name);
    ExpectCastByExactType<LValueContextMsg>(msg, name);
    ExpectCastByExactType<LValueNotifyMsg>(msg, name);
    ExpectCastByExactType<LRegisterValueDependantsMsg>(msg, name);
    ExpectCastByExactType<DerivedModifyMsg>(msg, name);
    ExpectCastByExactType<DerivedNotifyMsg>(msg, name);
}

TEST(ExactMsgCast, AgreesWithTheRunTimeTypeForBuiltCopiedAndSlicedMessages)
{
    LMsg plain;
    LValueMsg value(LValueMsg::kFlagQuiet);
    LValueModifyMsg modify(0, LValueModifyMsg::kTypeInt, LValueModifyMsg::kItemValue);
    LValueContextMsg context(LValueContextMsg::kCommit);
    // A context built from a modify message is still an LValueContextMsg and must cast only to
    // that.
    LValueContextMsg contextFromModify(modify, LValueContextMsg::kChanged);
    LValueNotifyMsg notify(modify, LValueNotifyMsg::kChanged, nullptr);
    LRegisterValueDependantsMsg registration(nullptr);
    DerivedModifyMsg derivedModify;
    DerivedNotifyMsg derivedNotify;

    LValueModifyMsg modifyCopy(modify);
    LValueContextMsg contextCopy(context);
    LValueNotifyMsg notifyCopy(notify);
    LRegisterValueDependantsMsg registrationCopy(registration);
    DerivedModifyMsg derivedModifyCopy(derivedModify);
    // Slicing copies only the base part into a base object, so these have the base's run-time type
    // and must cast only to it, whatever class tag came along with the copy.
    LValueMsg slicedModify(modify);
    LValueMsg slicedNotify(notify);
    LValueModifyMsg slicedDerivedModify(derivedModify);
    LValueNotifyMsg slicedDerivedNotify(derivedNotify);

    const struct
    {
        LMsg* msg;
        const char* name;
    } cases[] = {
        {&plain, "plain"},
        {&value, "value"},
        {&modify, "modify"},
        {&context, "context"},
        {&contextFromModify, "context from modify"},
        {&notify, "notify"},
        {&registration, "registration"},
        {&derivedModify, "derived modify"},
        {&derivedNotify, "derived notify"},
        {&modifyCopy, "modify copy"},
        {&contextCopy, "context copy"},
        {&notifyCopy, "notify copy"},
        {&registrationCopy, "registration copy"},
        {&derivedModifyCopy, "derived modify copy"},
        {&slicedModify, "modify sliced to a value message"},
        {&slicedNotify, "notify sliced to a value message"},
        {&slicedDerivedModify, "derived modify sliced to modify"},
        {&slicedDerivedNotify, "derived notify sliced to notify"},
    };
    for (const auto& c : cases)
        ExpectEveryCastByExactType(*c.msg, c.name);
}

} // namespace
