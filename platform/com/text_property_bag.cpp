/*
 * Keeps named texts in insertion order in values_, while index_ maps each ASCII-case-folded name
 * to its position, so any spelling of a name is found with one hash lookup. Add refuses a name
 * already present. Write replaces an existing value or adds a new one, always storing the value's
 * display text. Read converts the stored text to the requested type through ZVariant.
 */
#include "platform/com/text_property_bag.h"

#include "platform/com/ascii_case.h"

std::pair<std::string, std::string>* TextPropertyBag::Find(std::string_view name)
{
    const auto found = index_.find(FoldAsciiCase(name));
    // Positions stay valid because entries are only ever appended to values_.
    return found != index_.end() ? &values_[found->second] : nullptr;
}

bool TextPropertyBag::Add(std::string name, std::string value)
{
    // try_emplace records the position the pair is about to take; when the folded name is already
    // there it changes nothing, and the vector is left as it was.
    if (!index_.try_emplace(FoldAsciiCase(name), values_.size()).second) {
        return false;
    }
    // values_ keeps the name as first spelled; only the index key is folded.
    values_.emplace_back(std::move(name), std::move(value));
    return true;
}

HRESULT TextPropertyBag::QueryInterface(const IID& iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IUnknown::kIid || iid == IPropertyBag::kIid) {
        *object = static_cast<IPropertyBag*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT TextPropertyBag::Read(std::string_view name, ZVariantType wanted, ZVariant* value)
{
    if (value == nullptr) {
        return E_POINTER;
    }
    const auto* found = Find(name);
    if (found == nullptr) {
        return E_INVALIDARG;
    }
    const ZVariant text = ZVariant::FromText(found->second);
    // Empty asks for the stored text as it stands, without conversion.
    if (wanted == ZVariantType::Empty) {
        *value = text;
        return S_OK;
    }
    return text.ChangeType(wanted, *value);
}

HRESULT TextPropertyBag::Write(std::string_view name, const ZVariant& value)
{
    std::string text = ZVariantDisplayText(value);
    if (auto* found = Find(name)) {
        found->second = std::move(text);
    } else {
        // Add cannot refuse here, since Find has just shown that the folded name is absent.
        Add(std::string(name), std::move(text));
    }
    return S_OK;
}
