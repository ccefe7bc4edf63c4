#include "preview/status_text_fit.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kEllipsis = "...";
constexpr char kBlank = ' ';
constexpr std::string_view kLineBreak = "\r";

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n')
            continue;
        lines.push_back(text.substr(start, at - start));
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Split at blanks, but not inside parentheses: "(Buffer 2.5s)" goes to a line as one word.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    int32_t depth = 0;
    for (size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '(')
            ++depth;
        else if (line[at] == ')' && depth > 0)
            --depth;
        else if (line[at] == kBlank && depth == 0) {
            words.push_back(line.substr(start, at - start));
            start = at + 1;
        }
    }
    words.push_back(line.substr(start));
    return words;
}

// The longest word that holds a separator: [start, end) in the line, empty when there is none.
std::pair<size_t, size_t> PathIn(std::string_view line)
{
    std::pair<size_t, size_t> path{0, 0};
    for (std::string_view word : Words(line)) {
        const size_t start = static_cast<size_t>(word.data() - line.data());
        const bool holdsSeparator = word.find_first_of("/\\") != std::string_view::npos;
        if (holdsSeparator && word.size() > path.second - path.first)
            path = {start, start + word.size()};
    }
    return path;
}

class LineFitter
{
  public:
    LineFitter(int32_t width, const StatusTextWidth& measure) : width_(width), measure_(measure) {}

    std::vector<std::string> Fit(std::string_view line) const
    {
        if (Fits(line))
            return {std::string(line)};
        const auto [start, end] = PathIn(line);
        if (start < end) {
            if (std::optional<std::string> shortened = Shortened(line, start, end))
                return {std::move(*shortened)};
        }
        std::vector<std::string> pieces = Wrapped(line);
        for (std::string& piece : pieces) {
            if (!Fits(piece))
                piece = Shortened(piece, 0, piece.size()).value_or(std::string(kEllipsis));
        }
        return pieces;
    }

  private:
    bool Fits(std::string_view line) const { return measure_(line) <= width_; }

    // The line with as little of [start, end) left out as makes it fit; the end of the part, where
    // a path keeps its file name, keeps the larger half. Keeping less never widens the line, so the
    // most that fits is found by halving: a page's address may be megabytes long, and the status is
    // fitted on every tick.
    std::optional<std::string> Shortened(std::string_view line, size_t start, size_t end) const
    {
        std::optional<std::string> best;
        size_t fits = 0;              // keeps known to fit: [0, fits)
        size_t tooWide = end - start; // keeps known not to fit: [tooWide, ...)
        while (fits < tooWide) {
            const size_t keep = fits + (tooWide - fits) / 2;
            std::string candidate = WithMiddleLeftOut(line, start, end, keep);
            if (Fits(candidate)) {
                best = std::move(candidate);
                fits = keep + 1;
            } else {
                tooWide = keep;
            }
        }
        return best;
    }

    // The line with `keep` bytes of [start, end) kept around "...", never cut inside a character.
    static std::string WithMiddleLeftOut(std::string_view line, size_t start, size_t end, size_t keep)
    {
        size_t head = start + keep / 2;
        size_t tail = end - (keep - keep / 2);
        while (head > start && IsContinuationByte(line[head]))
            --head;
        while (tail < end && IsContinuationByte(line[tail]))
            ++tail;
        std::string candidate(line.substr(0, head));
        candidate += kEllipsis;
        candidate += line.substr(tail);
        return candidate;
    }

    // Broken between words where the next word would pass the width.
    std::vector<std::string> Wrapped(std::string_view line) const
    {
        std::vector<std::string> pieces;
        std::string current;
        for (std::string_view word : Words(line)) {
            if (current.empty()) {
                current = word;
                continue;
            }
            std::string longer = current + kBlank;
            longer += word;
            if (Fits(longer)) {
                current = std::move(longer);
            } else {
                pieces.push_back(std::move(current));
                current = word;
            }
        }
        pieces.push_back(std::move(current));
        return pieces;
    }

    int32_t width_;
    const StatusTextWidth& measure_;
};

} // namespace

XAString FitStatusText(const XAString& text, int32_t width, const StatusTextWidth& measure)
{
    if (width < 1 || text.IsEmpty())
        return text;
    const std::vector<std::string_view> lines = Lines(text.View());
    const LineFitter fitter(width, measure);
    std::string fitted;
    bool changed = false;
    for (std::string_view line : lines) {
        for (const std::string& piece : fitter.Fit(line)) {
            changed = changed || piece != line;
            fitted += piece;
            fitted += kLineBreak;
        }
    }
    if (!changed)
        return text;
    fitted.pop_back();
    return XAString(fitted);
}
