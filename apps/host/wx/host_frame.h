// HostFrame: the container's window. It lays the page's objects out at their sizes, embeds each
// through its class object, offers their verbs and properties in its menu, and lets them go
// before it closes.
#pragma once

#include "apps/host/embedding/embedded_object.h"
#include "apps/host/embedding/event_printer.h"
#include "apps/host/wx/host_site.h"
#include "platform/com/text_property_bag.h"

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ServerLibrary;

// One object the frame is to embed.
struct HostObjectRequest
{
    CLSID clsid{};
    // Null when no library serves the object; failure then says why.
    ServerLibrary* library = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::pair<std::string, std::string>> params;
    std::string failure;
};

class HostFrame final : public wxFrame
{
  public:
    // Events of the objects go to writeEvent (none when null); report hears of an object shown
    // smaller than its page asks, to fit the screen.
    HostFrame(const wxString& title, std::string pageUrl, std::function<void(const std::string&)> writeEvent,
              std::function<void(const std::string&)> report);

    // Gives every object its place on the page and embeds it; the failures' texts, one for each
    // object that could not be embedded, which keeps its place.
    std::vector<std::string> Embed(const std::vector<HostObjectRequest>& requests);
    // The first embedded object; null when none is.
    IOleObject* FirstObject() const;
    IDispatch* FirstDispatch() const;

  private:
    struct Hosted
    {
        wxWindow* window = nullptr;
        std::unique_ptr<HostSite> site;
        TextPropertyBag params;
        std::unique_ptr<EventPrinter> printer;
        EmbeddedObject object;
    };

    void BuildFileMenu();
    void BuildObjectMenus();
    void OnObjectMenu(size_t index, int32_t action);
    void OnClose(wxCloseEvent& event);
    void UnembedAll();
    // The largest object that the screen shows whole beside the menu bar, the page's margins and
    // the window's frame.
    wxSize ObjectRoom() const;
    // Makes each object at most room; true when one was made smaller.
    bool FitObjectsIn(const wxSize& room);
    void OnSize(wxSizeEvent& event);

    std::string pageUrl_;
    std::function<void(const std::string&)> writeEvent_;
    std::function<void(const std::string&)> report_;
    wxWindow* page_;
    std::vector<std::unique_ptr<Hosted>> hosted_;
};
