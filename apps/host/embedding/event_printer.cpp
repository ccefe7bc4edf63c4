/*
 * Prints each event a control fires: the object answers as IUnknown, IDispatch and the event
 * interface the description names, and Invoke turns each call into one line, "event <name> <arg>
 * <arg>", handed to write_.
 */
#include "apps/host/embedding/event_printer.h"

EventPrinter::EventPrinter(const TypeDescription* events, std::function<void(const std::string&)> write)
    : events_(events), write_(std::move(write))
{
}

HRESULT EventPrinter::QueryInterface(const IID& iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    // Without a description, events_ is null and only IUnknown and IDispatch are accepted.
    if (iid == IUnknown::kIid || iid == IDispatch::kIid || (events_ != nullptr && iid == events_->guid)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT EventPrinter::Invoke(DISPID id, uint16_t, std::span<const ZVariant> arguments, ZVariant*)
{
    const DispatchMember* member = events_ != nullptr ? FindDispatchMember(events_->members, id) : nullptr;
    // A DISPID with no described member is printed as its number, so member 7 gives "event 7".
    std::string line = "event " + (member != nullptr ? std::string(member->name) : std::to_string(id));
    // Appended piece by piece: GCC 12 warns falsely of overlapping copies (-Wrestrict) in an
    // inlined `" " + std::string`.
    for (const ZVariant& argument : arguments) {
        line.append(" ").append(ZVariantDisplayText(argument));
    }
    write_(line);
    return S_OK;
}
