/*
 * Turns the text of a download into an absolute address to fetch, and decides whether a page may
 * fetch it. ResolveDownloadLocation returns text that already has a scheme unchanged. It joins
 * other text to a network page through libcurl's relative resolution, and otherwise builds a file
 * address from the page's folder. PageFolder decodes file-address pages back to a local path, and
 * TakeUrl turns a libcurl handle into text.
 */
#include "platform/net/url_location.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct UrlFree
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlFree>;

// "scheme:" with at least two letters, so that a drive letter is no scheme.
bool HasScheme(std::string_view text)
{
    // The colon must come at index 2 or later, so "C:\dir" (colon at 1) counts as a path; the
    // first character must be a letter.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

// Whether text begins with scheme (lower case, with its colon), in any case.
bool HasSchemeNamed(std::string_view text, std::string_view scheme)
{
    // The scheme is matched against the lower-cased text, so "HTTP:" and "http:" both match
    // "http:".
    return text.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool IsFileAddress(std::string_view text)
{
    return HasSchemeNamed(text, "file:");
}

bool IsNetworkAddress(std::string_view text)
{
    return HasSchemeNamed(text, "http:") || HasSchemeNamed(text, "https:");
}

XAString TakeUrl(CURLU* url)
{
    char* text = nullptr;
    // libcurl allocates the text, which must be released with curl_free once copied; an empty
    // result means the handle could not form an address.
    if (curl_url_get(url, CURLUPART_URL, &text, 0) != CURLUE_OK)
        return XAString();
    XAString result(text);
    curl_free(text);
    return result;
}

// The folder of a page's path (decoded from a file address when it is one).
std::filesystem::path PageFolder(std::string_view base)
{
    // With no page, relative names resolve against the process's current directory.
    if (base.empty())
        return std::filesystem::current_path();
    std::string path(base);
    if (IsFileAddress(base)) {
        UrlHandle url(curl_url());
        char* decoded = nullptr;
        if (!url || curl_url_set(url.get(), CURLUPART_URL, path.c_str(), 0) != CURLUE_OK ||
            curl_url_get(url.get(), CURLUPART_PATH, &decoded, CURLU_URLDECODE) != CURLUE_OK)
            return {};
        path = decoded;
        curl_free(decoded);
    }
    return std::filesystem::absolute(std::filesystem::path(path)).parent_path();
}

} // namespace

XAString ResolveDownloadLocation(const XAString& url, const XAString& base)
{
    const std::string_view text = url.View();
    if (HasScheme(text))
        return url;
    // Names written on other systems may separate folders by '\'.
    std::string relative(text);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    UrlHandle resolved(curl_url());
    if (!resolved || relative.empty())
        return XAString();
    if (HasScheme(base.View()) && !IsFileAddress(base.View())) {
        if (curl_url_set(resolved.get(), CURLUPART_URL, base.CStr(), 0) != CURLUE_OK ||
            curl_url_set(resolved.get(), CURLUPART_URL, relative.c_str(), 0) != CURLUE_OK)
            return XAString();
        return TakeUrl(resolved.get());
    }
    std::filesystem::path path(relative);
    if (path.is_relative()) {
        const std::filesystem::path folder = PageFolder(base.View());
        if (folder.empty())
            return XAString();
        path = folder / path;
    }
    // Normalising folds "." and ".." before the path is URL-encoded into a file address.
    const std::string plain = path.lexically_normal().string();
    if (curl_url_set(resolved.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
        curl_url_set(resolved.get(), CURLUPART_PATH, plain.c_str(), CURLU_URLENCODE) != CURLUE_OK)
        return XAString();
    return TakeUrl(resolved.get());
}

bool PageMayFetch(const XAString& location, const XAString& base)
{
    return !IsNetworkAddress(base.View()) || IsNetworkAddress(location.View());
}
