/*
 * Gives each control test a fresh control, reached by member name through IDispatch, plus a sink
 * that records ready-state events. SetUp builds the control with the download maker the test
 * chooses. Put and Get look up a member's dispatch id and invoke it. ShowWindow attaches a fake
 * window bound to the fake player, and Advise connects a sink to the event connection point.
 */
#include "activex/test_support/control_test_fixture.h"

#include "activex/control_identity.h"

HRESULT RecordingSink::QueryInterface(const IID& iid, void** object)
{
    if (iid == IDispatch::kIid || iid == IUnknown::kIid) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT RecordingSink::Invoke(DISPID id, uint16_t, std::span<const ZVariant> arguments, ZVariant*)
{
    // Only a one-argument ReadyStateChange is recorded. The action runs on every call, so a test
    // can act from inside an event.
    if (id == DISPID_READYSTATECHANGE && arguments.size() == 1) {
        readyStates.push_back(arguments[0].I4());
    }
    if (action) {
        action();
    }
    return S_OK;
}

void ControlTest::SetUp()
{
    LiveParametersTest::SetUp();
    const ControlDownloadMaker maker = DownloadMaker();
    control_ = new CZylPlayerActiveXCtrl(maker);
    // Only the fake maker leaves a download the test can inspect; any other maker leaves download_
    // null.
    download_ = maker == &MakeFakeControlDownload ? LastFakeControlDownload() : nullptr;
    dispatch_ = ComPtr<IDispatch>(control_);
}

void ControlTest::TearDown()
{
    dispatch_.Reset();
    LiveParametersTest::TearDown();
}

HRESULT ControlTest::Put(std::string_view name, const ZVariant& value)
{
    DISPID id = 0;
    const HRESULT found = dispatch_->GetIDsOfNames(name, &id);
    if (Failed(found)) {
        return found;
    }
    return dispatch_->Invoke(id, kDispatchPropertyPut, std::span(&value, 1), nullptr);
}

ZVariant ControlTest::Get(std::string_view name)
{
    DISPID id = 0;
    // An unknown name returns the text <failed>. The flags allow either a property get or a method
    // call, so methods such as GetVersion are read the same way.
    ZVariant value = ZVariant::FromText("<failed>");
    if (Succeeded(dispatch_->GetIDsOfNames(name, &id))) {
        dispatch_->Invoke(id, kDispatchPropertyGet | kDispatchMethod, {}, &value);
    }
    return value;
}

void ControlTest::ShowWindow()
{
    auto window = std::make_unique<FakeControlWindow>(&player_);
    window_ = window.get();
    control_->AttachWindow(std::move(window));
    // The window is marked visible before OnWindowShown, so the control finds a visible window
    // when told it was shown.
    window_->visible = true;
    control_->OnWindowShown(true);
}

void ControlTest::Advise(RecordingSink& sink)
{
    ComPtr<IConnectionPointContainer> container = QueryAs<IConnectionPointContainer>(dispatch_.Get());
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(kControlEventsIid,
                                             reinterpret_cast<IConnectionPoint**>(point.Receive())),
              S_OK);
    uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
}
