/*
 * Tests EmbeddedObject against fakes that log each call: RecordingFactory makes a RecordingObject
 * that shares its log, NullSite stands for the container, and the log's order is compared with
 * what Embed and Unembed should do. The object counts its own references and logs "deleted" when
 * the last one goes, so the tests also show that Unembed and a failed Embed release it.
 */
#include "apps/host/embedding/embedded_object.h"

#include "platform/com/text_property_bag.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An object that records what its container asks of it, in order.
class RecordingObject final : public IOleObject, public IPersistPropertyBag, public IConnectionPointContainer
{
  public:
    RecordingObject(std::vector<std::string>& log, uint32_t status) : log_(log), status_(status) {}

    // Every interface pointer handed out takes a reference, so the smart pointers in the code
    // under test keep the count balanced.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IUnknown::kIid || iid == IOleObject::kIid) {
            *object = static_cast<IOleObject*>(this);
        } else if (iid == IPersistPropertyBag::kIid) {
            *object = static_cast<IPersistPropertyBag*>(this);
        } else if (iid == IConnectionPointContainer::kIid) {
            *object = static_cast<IConnectionPointContainer*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++count_; }
    // The last Release logs before deleting, so a test can see the object freed; the private
    // destructor leaves this as the only way to free it.
    uint32_t Release() override
    {
        if (--count_ == 0) {
            log_.push_back("deleted");
            delete this;
            return 0;
        }
        return count_;
    }

    HRESULT SetClientSite(IOleClientSite* site) override
    {
        log_.push_back(site != nullptr ? "SetClientSite" : "SetClientSite(null)");
        return S_OK;
    }
    HRESULT GetMiscStatus(uint32_t* status) override
    {
        log_.push_back("GetMiscStatus");
        *status = status_;
        return S_OK;
    }
    HRESULT DoVerb(int32_t verb) override
    {
        log_.push_back("DoVerb " + std::to_string(verb));
        // Only the in-place verb fails, and only when the factory's failVerb was set before
        // creation.
        return verb == OLEIVERB_INPLACEACTIVATE && failVerb ? E_FAIL : S_OK;
    }
    HRESULT SetObjectRects(const ComRect& place) override
    {
        log_.push_back("SetObjectRects " + std::to_string(place.right) + "x" + std::to_string(place.bottom));
        return S_OK;
    }
    HRESULT Close() override
    {
        log_.push_back("Close");
        return S_OK;
    }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT InitNew() override { return S_OK; }
    HRESULT Load(IPropertyBag* bag) override
    {
        ZVariant url;
        // The bag is filled under "Url" but read here as "url", so the expected "Load show.zyl"
        // depends on the bag finding the name without regard to case.
        bag->Read("url", ZVariantType::Text, &url);
        log_.push_back("Load " + url.Text());
        return S_OK;
    }
    HRESULT Save(IPropertyBag*, bool, bool) override { return S_OK; }
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override
    {
        // Returns the same connection point each time, with a reference added for the caller.
        log_.push_back("FindConnectionPoint");
        *point = &events_;
        events_.AddRef();
        return S_OK;
    }
    ConnectionPoint& Events() { return events_; }

    bool failVerb = false;

  private:
    ~RecordingObject() = default;

    std::vector<std::string>& log_;
    uint32_t status_;
    uint32_t count_ = 0;
    // The connection point belongs to the object and reports to its IOleObject side; its SinkCount
    // lets a test see whether the printer was advised.
    ConnectionPoint events_{static_cast<IOleObject&>(*this), IDispatch::kIid};
};

class RecordingFactory final : public IClassFactory
{
  public:
    RecordingFactory(std::vector<std::string>& log, uint32_t status) : log_(log), status_(status) {}
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    // The factory lives on the stack, so its reference counting does nothing.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    // The new object starts at zero references; the AddRef before QueryInterface and the Release
    // after leave the caller's reference as the only one, so releasing it deletes the object.
    // created keeps a raw pointer for inspection.
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** object) override
    {
        log_.push_back("CreateInstance");
        created = new RecordingObject(log_, status_);
        created->failVerb = failVerb;
        created->AddRef();
        const HRESULT result = created->QueryInterface(iid, object);
        created->Release();
        return result;
    }
    HRESULT LockServer(bool) override { return S_OK; }

    RecordingObject* created = nullptr;
    bool failVerb = false;

  private:
    std::vector<std::string>& log_;
    uint32_t status_;
};

class NullSite final : public IOleClientSite
{
  public:
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT GetWindow(void** window) override
    {
        *window = nullptr;
        return S_OK;
    }
    HRESULT GetPageUrl(std::string* url) override { return S_OK; }
};

// The order decides what a control sees while it loads its PARAMs: a control that asks for its
// site first gets it before Load, any other after; the verb comes last, then the place; taking it
// down closes it before the site goes.
TEST(EmbeddedObjectTest, BringsTheObjectToLifeInOrderAndTakesItDownInReverse)
{
    struct Case
    {
        uint32_t status;
        std::vector<std::string> embedding;
    };
    // Both cases ask to be activated when visible; only the site-first flag moves SetClientSite
    // ahead of FindConnectionPoint and Load. The verb logs as -5 because Embed passes
    // OLEIVERB_INPLACEACTIVATE.
    const Case cases[] = {
        {OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE,
         {"CreateInstance", "GetMiscStatus", "SetClientSite", "FindConnectionPoint", "Load show.zyl",
          "DoVerb -5", "SetObjectRects 320x240"}},
        {OLEMISC_ACTIVATEWHENVISIBLE,
         {"CreateInstance", "GetMiscStatus", "FindConnectionPoint", "Load show.zyl", "SetClientSite",
          "DoVerb -5", "SetObjectRects 320x240"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        RecordingFactory factory(log, c.status);
        NullSite site;
        EventPrinter printer(nullptr, [](const std::string&) {});
        TextPropertyBag params;
        params.Add("Url", "show.zyl");
        std::string error;
        {
            EmbeddedObject object;
            ASSERT_EQ(object.Embed(factory, site, &printer, params, ComRect{0, 0, 320, 240}, error), S_OK)
                << error;
            EXPECT_EQ(log, c.embedding);
            // The printer was advised exactly once.
            EXPECT_EQ(factory.created->Events().SinkCount(), 1u);
            log.clear();
            object.Unembed();
            // Takedown closes the object, then clears its site, and only then drops the last
            // reference.
            EXPECT_EQ(log, (std::vector<std::string>{"Close", "SetClientSite(null)", "deleted"}));
        }
    }
}

TEST(EmbeddedObjectTest, AFailedVerbNamesTheStepAndLetsTheObjectGo)
{
    std::vector<std::string> log;
    RecordingFactory factory(log, OLEMISC_SETCLIENTSITEFIRST);
    factory.failVerb = true;
    NullSite site;
    TextPropertyBag params;
    std::string error;
    EmbeddedObject object;
    // With a null printer no connection point is looked up; the in-place verb fails, and Embed
    // returns that verb's result.
    EXPECT_EQ(object.Embed(factory, site, nullptr, params, ComRect{}, error), E_FAIL);
    EXPECT_EQ(error, "DoVerb failed: 0x80004005");
    // The failure leaves no object held, and "deleted" as the last log line shows the fake was
    // freed.
    EXPECT_EQ(object.Object(), nullptr);
    EXPECT_EQ(log.back(), "deleted");
}

} // namespace
