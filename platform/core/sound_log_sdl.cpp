// SDL writes its log to standard error by itself, a line for each message, "CRITICAL: ..." for the
// highest priority (the only one SDL lets through by default for its audio). Here those lines go
// through the sound log instead, which says each once until a device answers again.
#include "platform/core/internal/sound_log_sdl.h"
#include "platform/core/sound_log.h"

#include <SDL.h>

#include <mutex>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

const char* PriorityName(SDL_LogPriority priority)
{
    switch (priority) {
    case SDL_LOG_PRIORITY_VERBOSE:
        return "VERBOSE";
    case SDL_LOG_PRIORITY_DEBUG:
        return "DEBUG";
    case SDL_LOG_PRIORITY_INFO:
        return "INFO";
    case SDL_LOG_PRIORITY_WARN:
        return "WARN";
    case SDL_LOG_PRIORITY_ERROR:
        return "ERROR";
    default:
        return "CRITICAL";
    }
}

// SDL's messages come with blanks around them (the disk driver's end in a line end, and one
// begins with a blank).
std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void SDLCALL SayInSoundLog(void*, int, SDL_LogPriority priority, const char* message)
{
    SaySoundLine(std::string("SDL (") + PriorityName(priority) +
                 "): " + std::string(Trimmed(message != nullptr ? message : "")));
}

} // namespace

void RouteSdlLogToSoundLog()
{
    static std::once_flag routed;
    std::call_once(routed, [] { SDL_LogSetOutputFunction(SayInSoundLog, nullptr); });
}
