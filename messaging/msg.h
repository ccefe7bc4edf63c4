#pragma once
// LMsg: base of every message. A message lives in its sender's frame for one synchronous send and
// carries what the framework itself reads: the done flag, which stops a distributor before its
// next receiver, the source that is sending it right now, and the tag of its class.
//
// Message classes are told apart by their exact run-time type: a decoder takes only its own
// class, never one derived from it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

class LMsgSourceID;

// The framework's own message classes. Each names itself as its class constant kClass and
// records it in every message its constructors build, except its copy constructor: a copy, also
// one sliced off a derived class, starts untagged. So a message that carries a tag other than
// M::kClass cannot be of class M exactly, which a decoder sees by one compare, without the
// run-time type: a value change passes several decoders of other classes.
enum class LMsgClass : uint8_t {
    kUntagged,
    kValueModify,
    kValueContext,
    kValueNotify,
    kRegisterValueDependants,
};

class LMsg
{
  public:
    static constexpr LMsgClass kClass = LMsgClass::kUntagged;

    LMsg() noexcept = default;
    // A message built from another one starts out on a send of its own: not done, no sender,
    // untagged.
    LMsg(const LMsg&) noexcept {}
    LMsg& operator=(const LMsg&) = delete;
    virtual ~LMsg() = default;

    LMsgClass Class() const noexcept { return class_; }

    bool IsDone() const noexcept { return done_; }
    void SetDone() noexcept { done_ = true; }

    // The source sending the message right now; null outside a send through a source.
    LMsgSourceID* Sender() const noexcept { return sender_; }
    void SetSender(LMsgSourceID* sender) noexcept { sender_ = sender; }

  protected:
    // For the constructors of a tagged class.
    void SetClass(LMsgClass msgClass) noexcept { class_ = msgClass; }

  private:
    bool done_ = false;
    LMsgClass class_ = LMsgClass::kUntagged;
    LMsgSourceID* sender_ = nullptr;
};

// Records a source as a message's current sender for the life of the scope and puts the previous
// sender back when the scope is left, also by an exception, so nested sends each see their own.
class LMsgSenderScope
{
  public:
    LMsgSenderScope(LMsg& msg, LMsgSourceID* sender) noexcept : msg_(msg), saved_(msg.Sender())
    {
        msg.SetSender(sender);
    }
    ~LMsgSenderScope() { msg_.SetSender(saved_); }

    LMsgSenderScope(const LMsgSenderScope&) = delete;
    LMsgSenderScope& operator=(const LMsgSenderScope&) = delete;

  private:
    LMsg& msg_;
    LMsgSourceID* saved_;
};

namespace msg_detail {

// Whether two mangled class names are the same, compared in line: another module's record of a
// class has its own address but the same name.
inline bool SameClassName(const char* name, const char* wanted) noexcept
{
    while (*name != '\0' && *name == *wanted) {
        ++name;
        ++wanted;
    }
    return *name == *wanted;
}

// The records of the last few classes found to differ from M. A message passes several decoders
// on its way, most of them of other classes: a class met before is turned away by the address of
// its record, without comparing names again. Relaxed atomics: each slot only ever holds a record
// that was compared already, so a stale or lost entry merely costs a comparison.
template <class M> struct OtherClasses
{
    static constexpr size_t kSlots = 4;
    static inline std::atomic<const std::type_info*> slots[kSlots]{};
    static inline std::atomic<size_t> next{0};

    static bool Has(const std::type_info& type) noexcept
    {
        for (const auto& slot : slots) {
            if (slot.load(std::memory_order_relaxed) == &type)
                return true;
        }
        return false;
    }
    static void Add(const std::type_info& type) noexcept
    {
        slots[next.fetch_add(1, std::memory_order_relaxed) % kSlots].store(&type, std::memory_order_relaxed);
    }
};

// The rest of ExactMsgCast, for a message whose type record is not M's own: out of line, so that
// the common answer, by the tag or by M's record, stays in line at every decoder.
template <class M> [[gnu::noinline]] M* ExactMsgCastByName(LMsg& msg, const std::type_info& type) noexcept
{
    using Others = OtherClasses<M>;
    if (Others::Has(type))
        return nullptr;
    if (SameClassName(type.name(), typeid(M).name()))
        return static_cast<M*>(&msg);
    Others::Add(type);
    return nullptr;
}

} // namespace msg_detail

// False when the message's tag rules out that its exact class is M; true means it may be.
template <class M> bool MayBeExactly(const LMsg& msg) noexcept
{
    const LMsgClass tag = msg.Class();
    return tag == LMsgClass::kUntagged || tag == M::kClass;
}

// The message as class M when that is its exact run-time class; null for any other class,
// also one derived from M.
template <class M> M* ExactMsgCast(LMsg& msg) noexcept
{
    if (!MayBeExactly<M>(msg))
        return nullptr;
    const std::type_info& type = typeid(msg);
    if (&type == &typeid(M))
        return static_cast<M*>(&msg);
    return msg_detail::ExactMsgCastByName<M>(msg, type);
}
