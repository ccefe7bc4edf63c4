/*
 * Looks up an icon picture resource by its id, decodes its PNG bytes and returns a wxIcon, or
 * wxNullIcon when the resource is missing or does not decode.
 */
#include "platform/wx/icon_resource_wx.h"

#include "platform/core/resources.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/mstream.h>

wxIcon IconFromResource(int32_t iconId)
{
    const PictureResource* picture = FindPictureResource(ResourceKind::Icon, iconId);
    if (picture == nullptr)
        return wxNullIcon;
    wxMemoryInputStream stream(picture->png, picture->size);
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    if (!image.IsOk())
        return wxNullIcon;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}
