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

// Split at blanks; with keepGroups not inside parentheses, so that "(Buffer 2.5s)" is one word.
std::vector<std::string_view> SplitAtBlanks(std::string_view text, bool keepGroups)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    int32_t depth = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (keepGroups && text[at] == '(')
            ++depth;
        else if (keepGroups && text[at] == ')' && depth > 0)
            --depth;
        else if (text[at] == kBlank && depth == 0) {
            words.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    words.push_back(text.substr(start));
    return words;
}

class LineFitter
{
  public:
    LineFitter(int32_t width, const StatusTextWidth& measure) : width_(width), measure_(measure) {}

    std::vector<std::string> Fit(std::string_view line) const
    {
        if (Fits(line))
            return {std::string(line)};
        // Only a word too wide for a line of its own loses its middle.
        std::vector<std::string> pieces = Wrapped(line);
        for (std::string& piece : pieces) {
            if (!Fits(piece))
                piece = Shortened(piece).value_or(std::string(kEllipsis));
        }
        return pieces;
    }

  private:
    bool Fits(std::string_view line) const { return measure_(line) <= width_; }

    // The word with as little of its middle left out as makes it fit; its end, where a path keeps
    // its file name, keeps the larger half. Keeping less never widens the word, so the most that
    // fits is found by halving: a page's address may be megabytes long, and the status is fitted
    // on every tick.
    std::optional<std::string> Shortened(std::string_view word) const
    {
        std::optional<std::string> best;
        size_t fits = 0;              // keeps known to fit: [0, fits)
        size_t tooWide = word.size(); // keeps known not to fit: [tooWide, ...)
        while (fits < tooWide) {
            const size_t keep = fits + (tooWide - fits) / 2;
            std::string candidate = WithMiddleLeftOut(word, keep);
            if (Fits(candidate)) {
                best = std::move(candidate);
                fits = keep + 1;
            } else {
                tooWide = keep;
            }
        }
        return best;
    }

    // The word with `keep` of its bytes kept around "...", never cut inside a character.
    static std::string WithMiddleLeftOut(std::string_view word, size_t keep)
    {
        size_t head = keep / 2;
        size_t tail = word.size() - (keep - keep / 2);
        while (head > 0 && IsContinuationByte(word[head]))
            --head;
        while (tail < word.size() && IsContinuationByte(word[tail]))
            ++tail;
        std::string candidate(word.substr(0, head));
        candidate += kEllipsis;
        candidate += word.substr(tail);
        return candidate;
    }

    // A parenthesised part moves to a line as one word while it fits on one; a wider one breaks
    // at its blanks like the rest of the line, so that what it says is wrapped, not cut.
    std::vector<std::string_view> Words(std::string_view line) const
    {
        std::vector<std::string_view> words;
        for (std::string_view word : SplitAtBlanks(line, true)) {
            if (Fits(word)) {
                words.push_back(word);
                continue;
            }
            for (std::string_view part : SplitAtBlanks(word, false))
                words.push_back(part);
        }
        return words;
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
