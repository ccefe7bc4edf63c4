/*
 * Pulls the embedded objects out of an HTML page without building a tree. Scanner walks the text
 * tag by tag, skipping text, comments, declarations and the bodies of script and style, and
 * returns each tag's name and decoded attributes. ReadPageObjects keeps a stack of open objects,
 * makes a PageObject from each opening object tag and hands each param tag to the innermost one,
 * where AddParam drops repeated names. ReadPageFile reads a file with a size cap and passes its
 * text on.
 */
#include "apps/host/page/page_reader.h"

#include "foundation/files/regular_file_open.h"
#include "platform/com/ascii_case.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_set>

namespace {

constexpr std::string_view kClsidPrefix = "clsid:";
constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsNameCharacter(char c)
{
    return !IsSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
}

void AppendUtf8(std::string& text, uint32_t code)
{
    // Code 0, surrogates and anything past the last code point cannot be encoded and become the
    // replacement character, so "&#0;" or "&#xD800;" never yields invalid UTF-8.
    if (code == 0 || code > kMaxCodePoint || (code >= 0xD800 && code <= 0xDFFF)) {
        code = kReplacementCharacter;
    }
    // Width follows the value: for example 0xA0 from "&nbsp;" is below 0x800 and becomes the two
    // bytes 0xC2 0xA0.
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character a reference between '&' and ';' stands for; false when it is none we know.
bool DecodeReference(std::string_view body, std::string& out)
{
    static constexpr std::pair<std::string_view, uint32_t> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    // A numeric reference is '#' then decimal digits, or 'x'/'X' then hex digits; "&#;", "&#x;" or
    // a stray character as in "&#12a;" make the whole reference unknown.
    if (!body.empty() && body.front() == '#') {
        body.remove_prefix(1);
        const bool hex = !body.empty() && (body.front() == 'x' || body.front() == 'X');
        if (hex) {
            body.remove_prefix(1);
        }
        if (body.empty()) {
            return false;
        }
        // The accumulation cannot overflow: the largest value still multiplied is 0x10FFFF, and
        // 0x10FFFF * 16 + 15 fits easily in 32 bits.
        uint32_t code = 0;
        for (char c : body) {
            int digit = -1;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (hex && c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (hex && c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            }
            if (digit < 0) {
                return false;
            }
            // Anything past the last code point is out of range however long it goes on.
            code = code > kMaxCodePoint ? code : code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        }
        AppendUtf8(out, code);
        return true;
    }
    // Named references match their exact, case-sensitive name, so "&AMP;" stays as written.
    for (const auto& [name, code] : kNamed) {
        if (body == name) {
            AppendUtf8(out, code);
            return true;
        }
    }
    return false;
}

std::string DecodeReferences(std::string_view text)
{
    // The longest reference we know ("&#x10FFFF;" with leading zeros aside) is short.
    constexpr size_t kLongestReference = 16;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // A '&' decodes only when a ';' follows within kLongestReference characters and
            // DecodeReference knows the body; otherwise the '&' is copied and scanning goes on at
            // the next character, so "&unknown;" and a lone '&' pass through unchanged.
            const size_t end = text.find(';', i + 1);
            if (end != std::string_view::npos && end - i <= kLongestReference &&
                DecodeReference(text.substr(i + 1, end - i - 1), out)) {
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

struct Tag
{
    std::string name;
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;

    // Letter case is ignored and the first match wins, so in <param NAME=a name=b> the name is
    // "a"; null when the attribute is absent.
    const std::string* Attribute(std::string_view attribute) const
    {
        for (const auto& [key, value] : attributes) {
            if (EqualsIgnoringAsciiCase(key, attribute)) {
                return &value;
            }
        }
        return nullptr;
    }
};

class Scanner
{
  public:
    explicit Scanner(std::string_view html) : html_(html) {}

    // The next tag, skipping text, comments and declarations; false at the end.
    bool NextTag(Tag& tag)
    {
        while (true) {
            const size_t open = html_.find('<', at_);
            if (open == std::string_view::npos) {
                at_ = html_.size();
                return false;
            }
            at_ = open + 1;
            // Comments are checked before '!' so that "-->" ends them rather than the first '>'
            // inside; an unclosed comment or declaration runs to the end of the text.
            if (html_.substr(open).starts_with("<!--")) {
                SkipPast("-->", open + 4);
                continue;
            }
            if (at_ < html_.size() && (html_[at_] == '!' || html_[at_] == '?')) {
                SkipPast(">", at_);
                continue;
            }
            tag = Tag();
            if (at_ < html_.size() && html_[at_] == '/') {
                tag.closing = true;
                ++at_;
            }
            tag.name = ReadName();
            // A '<' followed by white space or another non-name character is plain text, and the
            // scan goes on after it.
            if (tag.name.empty()) {
                continue;
            }
            ReadAttributes(tag);
            if (!tag.closing &&
                (EqualsIgnoringAsciiCase(tag.name, "script") || EqualsIgnoringAsciiCase(tag.name, "style"))) {
                SkipRawText(tag.name);
            }
            return true;
        }
    }

  private:
    void SkipPast(std::string_view end, size_t from)
    {
        const size_t found = html_.find(end, from);
        at_ = found == std::string_view::npos ? html_.size() : found + end.size();
    }

    // Script and style hold text, not tags, up to their own end tag.
    void SkipRawText(const std::string& name)
    {
        while (at_ < html_.size()) {
            // Everything is skipped up to a "</" followed by the element's name in any case, then
            // past that end tag's '>', so a param written inside a script string is never
            // returned; with no such end tag the rest of the page is skipped.
            const size_t open = html_.find("</", at_);
            if (open == std::string_view::npos) {
                at_ = html_.size();
                return;
            }
            at_ = open + 2;
            const std::string_view rest = html_.substr(at_, name.size());
            if (EqualsIgnoringAsciiCase(rest, name)) {
                SkipPast(">", at_);
                return;
            }
        }
    }

    void SkipSpaces()
    {
        while (at_ < html_.size() && IsSpace(html_[at_])) {
            ++at_;
        }
    }

    std::string ReadName()
    {
        const size_t start = at_;
        while (at_ < html_.size() && IsNameCharacter(html_[at_])) {
            ++at_;
        }
        return std::string(html_.substr(start, at_ - start));
    }

    std::string ReadValue()
    {
        if (at_ >= html_.size()) {
            return {};
        }
        // A quoted value runs to the same quote and may hold spaces and '>'; an unclosed quote
        // takes the rest of the text.
        const char quote = html_[at_];
        if (quote == '"' || quote == '\'') {
            const size_t end = html_.find(quote, at_ + 1);
            const size_t stop = end == std::string_view::npos ? html_.size() : end;
            const std::string_view value = html_.substr(at_ + 1, stop - at_ - 1);
            at_ = end == std::string_view::npos ? html_.size() : end + 1;
            return DecodeReferences(value);
        }
        const size_t start = at_;
        // A bare value stops at white space or '>', so "value=64000 />" gives "64000" and the '/'
        // is then passed over as stray.
        while (at_ < html_.size() && !IsSpace(html_[at_]) && html_[at_] != '>') {
            ++at_;
        }
        return DecodeReferences(html_.substr(start, at_ - start));
    }

    void ReadAttributes(Tag& tag)
    {
        while (true) {
            SkipSpaces();
            if (at_ >= html_.size()) {
                return;
            }
            const char c = html_[at_];
            if (c == '>') {
                ++at_;
                return;
            }
            // Every character that cannot start a name is skipped here, taken as '>' or skipped as
            // space, so ReadName below always reads at least one character and the loop cannot
            // stall.
            if (c == '/' || c == '=' || c == '"' || c == '\'' || c == '<') {
                // Stray characters inside a tag are passed over.
                ++at_;
                continue;
            }
            std::string name = ReadName();
            SkipSpaces();
            std::string value;
            if (at_ < html_.size() && html_[at_] == '=') {
                ++at_;
                SkipSpaces();
                value = ReadValue();
            }
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    std::string_view html_;
    size_t at_ = 0;
};

// The leading whole number of a size ("640", "640px"), at most the largest side of a window; 0
// for anything else.
int32_t ReadSize(const std::string* text)
{
    if (text == nullptr) {
        return 0;
    }
    int32_t value = 0;
    size_t i = 0;
    while (i < text->size() && IsSpace((*text)[i])) {
        ++i;
    }
    // Clamping at each digit keeps value * 10 + 9 within int32, so "99999999999999px" stops at
    // kMaxObjectSide; leading spaces are skipped and text after the digits ignored except '%':
    // "200px" is 200, "50%" is 0.
    for (; i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9'; ++i) {
        value = std::min(kMaxObjectSide, value * 10 + ((*text)[i] - '0'));
    }
    if (i < text->size() && (*text)[i] == '%') {
        return 0;
    }
    return value;
}

std::optional<CLSID> ReadClassId(const std::string* text)
{
    // The "clsid:" prefix may be in any case; the rest goes to ParseGuid unchanged, and its result
    // decides whether the object has a class.
    if (text == nullptr || text->size() < kClsidPrefix.size() ||
        !EqualsIgnoringAsciiCase(std::string_view(*text).substr(0, kClsidPrefix.size()), kClsidPrefix)) {
        return std::nullopt;
    }
    return ParseGuid(std::string_view(*text).substr(kClsidPrefix.size()));
}

PageObject MakeObject(const Tag& tag)
{
    PageObject object;
    object.classId = ReadClassId(tag.Attribute("classid"));
    if (const std::string* type = tag.Attribute("type")) {
        object.type = *type;
    }
    object.width = ReadSize(tag.Attribute("width"));
    object.height = ReadSize(tag.Attribute("height"));
    return object;
}

// names: the object's PARAM names so far, folded; a page may hold hundreds of thousands.
void AddParam(PageObject& object, std::unordered_set<std::string>& names, const Tag& tag)
{
    const std::string* name = tag.Attribute("name");
    // The folded name is what the set holds, so "URL" after "Url" is dropped while the first keeps
    // its own spelling; a missing or empty name drops the param.
    if (name == nullptr || name->empty() || !names.insert(FoldAsciiCase(*name)).second) {
        return;
    }
    const std::string* value = tag.Attribute("value");
    object.params.emplace_back(*name, value != nullptr ? *value : std::string());
}

} // namespace

std::vector<PageObject> ReadPageObjects(std::string_view html)
{
    std::vector<PageObject> objects;
    // Indexes of the objects still open, innermost last.
    std::vector<size_t> open;
    // The PARAM names of each object, beside it.
    std::vector<std::unordered_set<std::string>> names;
    // Text past kMaxPageBytes is ignored, the same bound ReadPageFile puts on a file.
    Scanner scanner(html.substr(0, std::min(html.size(), kMaxPageBytes)));
    Tag tag;
    while (scanner.NextTag(tag)) {
        // Objects are appended as they open, so an outer object comes before those nested in it; a
        // closing tag pops only the innermost, and one with nothing open is ignored.
        if (EqualsIgnoringAsciiCase(tag.name, "object")) {
            if (tag.closing) {
                if (!open.empty()) {
                    open.pop_back();
                }
            } else {
                open.push_back(objects.size());
                objects.push_back(MakeObject(tag));
                names.emplace_back();
            }
        } else if (!tag.closing && EqualsIgnoringAsciiCase(tag.name, "param") && !open.empty()) {
            AddParam(objects[open.back()], names[open.back()], tag);
        }
    }
    return objects;
}

std::vector<PageObject> ReadPageFile(const std::string& path, CError& error)
{
    // Not a stream: a FIFO as the page would hold its open for good.
    const int handle = OpenRegularFile(path.c_str(), O_RDONLY);
    if (handle < 0) {
        error.SetError(XAString(OpenErrorText(errno).c_str()), 0);
        return {};
    }
    std::string html;
    char buffer[65536];
    ssize_t count = 0;
    // Reads to end of file and retries on EINTR; a read error or passing kMaxPageBytes sets the
    // error and stops, and the handle is closed either way.
    while ((count = ::read(handle, buffer, sizeof(buffer))) != 0) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error.SetError(XAString("the page could not be read: ") + OpenErrorText(errno).c_str(), 0);
            break;
        }
        html.append(buffer, static_cast<size_t>(count));
        if (html.size() > kMaxPageBytes) {
            error.SetError("the page is larger than 16 MiB", 0);
            break;
        }
    }
    ::close(handle);
    // A failed read returns an empty list rather than the objects of a partial page.
    return error.Failed() ? std::vector<PageObject>() : ReadPageObjects(html);
}
