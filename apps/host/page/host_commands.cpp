/*
 * Parses zylhost's command line into HostOptions and each line of its command script into a
 * HostCommand. Both stop at the first bad input, returning false with error set. Arguments are
 * taken in order, so a later --regserver or --unregserver value replaces an earlier one, and a
 * second bare argument is refused as a second page.
 */
#include "apps/host/page/host_commands.h"

#include <charconv>

namespace {

constexpr std::string_view kParamOption = "--param=";
constexpr std::string_view kRegisterOption = "--regserver=";
constexpr std::string_view kUnregisterOption = "--unregserver=";
constexpr std::string_view kCommandsOption = "--commands";
constexpr std::string_view kHelpOption = "--help";

bool IsBlank(char c)
{
    // Only space, tab, CR and LF count as blanks, so a line that still ends in CR parses the same.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The first word of text, and text after it and its blanks.
std::string_view TakeWord(std::string_view& text)
{
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    // For "set  Volume 5", the word is "set" and text becomes "Volume 5". With no blank in text,
    // the word is all of it and text becomes empty.
    const std::string_view word = text.substr(0, end);
    text = Trimmed(text.substr(end));
    return word;
}

bool ParseNumber(std::string_view text, int32_t& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be the number. "12ms" fails the end check; empty text, a leading '+', or
    // a value beyond int32_t fails with an error.
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

bool ParseHostArguments(const std::vector<std::string>& arguments, HostOptions& options, std::string& error)
{
    for (const std::string& argument : arguments) {
        const std::string_view text = argument;
        if (text.starts_with(kParamOption)) {
            const std::string_view pair = text.substr(kParamOption.size());
            const size_t equals = pair.find('=');
            // equals == 0 refuses an empty name, as in "--param==x". Only the first '=' splits, so
            // the value may be empty or itself hold '='.
            if (equals == std::string_view::npos || equals == 0) {
                error = "--param needs Name=Value: " + argument;
                return false;
            }
            options.params.emplace_back(std::string(pair.substr(0, equals)),
                                        std::string(pair.substr(equals + 1)));
        } else if (text == kCommandsOption) {
            options.commands = true;
        } else if (text == kHelpOption) {
            options.help = true;
        } else if (text.starts_with(kRegisterOption) || text.starts_with(kUnregisterOption)) {
            const bool registering = text.starts_with(kRegisterOption);
            const std::string library(
                text.substr(registering ? kRegisterOption.size() : kUnregisterOption.size()));
            // An empty name would leave the option unnoticed and the page's window would open.
            if (library.empty()) {
                error = std::string(registering ? "--regserver" : "--unregserver") +
                        " needs a library: " + argument;
                return false;
            }
            (registering ? options.registerLibrary : options.unregisterLibrary) = library;
        } else if (text.starts_with("-")) {
            error = "unknown option: " + argument;
            return false;
        } else if (!options.page.empty()) {
            error = "only one page: " + argument;
            return false;
        } else {
            options.page = argument;
        }
    }
    return true;
}

bool ParseHostCommand(std::string_view line, HostCommand& command, std::string& error)
{
    command = HostCommand();
    std::string_view rest = Trimmed(line);
    // Blank and '#' lines succeed with command left as a default HostCommand, so a script can
    // carry notes.
    if (rest.empty() || rest.front() == '#') {
        return true;
    }
    const std::string_view verb = TakeWord(rest);
    // "quit" followed by anything falls through to "unknown command: quit".
    if (verb == "quit" && rest.empty()) {
        command.kind = HostCommandKind::Quit;
        return true;
    }
    if (verb == "wait") {
        command.kind = HostCommandKind::Wait;
        command.number = kDefaultWaitMs;
        // A bare "wait" takes kDefaultWaitMs. "wait -5" parses but fails the sign check, and "wait
        // 1.5" fails ParseNumber.
        if (!rest.empty() && (!ParseNumber(rest, command.number) || command.number < 0)) {
            error = "wait takes milliseconds";
            return false;
        }
        return true;
    }
    if (verb == "verb") {
        command.kind = HostCommandKind::Verb;
        // Unlike wait, verb needs a number and accepts negative ones; an empty rest fails
        // ParseNumber.
        if (!ParseNumber(rest, command.number)) {
            error = "verb takes a number";
            return false;
        }
        return true;
    }
    if (verb == "get" || verb == "set" || verb == "call") {
        command.name = std::string(TakeWord(rest));
        if (command.name.empty()) {
            error = std::string(verb) + " needs a name";
            return false;
        }
        // The value is the rest of the line as trimmed, so "set Text hello world" gives the name
        // Text and the value "hello world". hasValue is true only when something follows the name.
        command.value = std::string(rest);
        command.hasValue = !rest.empty();
        if (verb == "get") {
            command.kind = HostCommandKind::Get;
            if (command.hasValue) {
                error = "get takes only a name";
                return false;
            }
        } else if (verb == "set") {
            command.kind = HostCommandKind::Set;
        } else {
            command.kind = HostCommandKind::Call;
        }
        return true;
    }
    error = "unknown command: " + std::string(verb);
    return false;
}
