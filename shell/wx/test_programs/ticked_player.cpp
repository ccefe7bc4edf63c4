// ZylPlayer for the tests that count in ticks: the real program with an observer on its preview's
// timer tick. Each tick is stretched by ZYL_TEST_TICK_MS milliseconds on the GUI thread, as a
// picture that costs that much would stretch it, and written to the file ZYL_TEST_TICK_LOG with
// what the user sees change between ticks: one line a tick with the preview's play state, its info
// switch, its frame rate, the bytes of silence its sound device played for want of sound, the frames
// it has drawn so far and its play position, and one line when a top-level window is shown or first
// painted. The test appends its own marks to the same file, so the order of the lines is the order
// of events.
#include "apps/player/resources/player_resources.h"
#include "controls/control_resources.h"
#include "preview/l_beamvista.h"
#include "preview/l_beamvista_tick_observer.h"
#include "preview/parameter_dialog_resources.h"
#include "shell/wx/c_kw_preview_app.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(CKWPreviewApp);

namespace {

class TickLog final : public LBeamvistaTickObserver
{
  public:
    TickLog(const char* path, int32_t tickMs)
        : fd_(path != nullptr ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1),
          tickMs_(tickMs)
    {
    }

    void TickDone(const LBeamvista& preview) override
    {
        if (tickMs_ > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(tickMs_));
        if (!hooked_)
            HookWindows();
        char line[200];
        std::snprintf(
            line, sizeof line, "tick %lld paused=%d info=%d pcfps=%.1f dry=%lld frames=%d pos=%lld\n",
            ++ticks_, preview.IsPaused() ? 1 : 0, preview.ShowInfo() ? 1 : 0,
            double(preview.FrameClock().pcFps), static_cast<long long>(preview.SoundDrySilenceBytes()),
            preview.FrameClock().frameCount, static_cast<long long>(preview.Playback().Position()));
        Write(line);
    }

  private:
    // Once the toolkit runs: a line when a titled top-level window is shown, and one when it is
    // painted for the first time, with a number that tells the windows apart (a title may change).
    void HookWindows()
    {
        hooked_ = true;
        g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, &TickLog::Mapped, this,
                                   nullptr);
    }
    static gboolean Mapped(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
    {
        auto* self = static_cast<TickLog*>(data);
        auto* widget = count > 0 ? static_cast<GtkWidget*>(g_value_get_object(&values[0])) : nullptr;
        if (widget == nullptr || !GTK_IS_WINDOW(widget) || !gtk_widget_is_toplevel(widget))
            return TRUE;
        const char* title = gtk_window_get_title(GTK_WINDOW(widget));
        if (title == nullptr || self->windows_.contains(widget))
            return TRUE;
        const int number = static_cast<int>(self->windows_.size()) + 1;
        self->windows_[widget] = number;
        self->Write("shown " + std::to_string(number) + " " + title + "\n");
        // The toolkit paints a window without emitting "draw" while nobody listens to it.
        g_signal_connect(widget, "draw", G_CALLBACK(&TickLog::Drawn), self);
        return TRUE;
    }
    static gboolean Drawn(GtkWidget* widget, cairo_t*, gpointer data)
    {
        auto* self = static_cast<TickLog*>(data);
        const int number = self->windows_[widget];
        if (self->painted_.insert(number).second) {
            const char* title = gtk_window_get_title(GTK_WINDOW(widget));
            self->Write("painted " + std::to_string(number) + " " + (title != nullptr ? title : "") + "\n");
        }
        return FALSE;
    }
    // One write a line: the test appends to the file as well.
    void Write(const std::string& line)
    {
        if (fd_ >= 0 && ::write(fd_, line.data(), line.size()) < 0)
            return;
    }

    int fd_;
    int32_t tickMs_;
    long long ticks_ = 0;
    bool hooked_ = false;
    std::map<GtkWidget*, int> windows_;
    std::set<int> painted_;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 0);
    InstallResources(&ControlResourceTables());
    InstallResources(&ParameterDialogResourceTables());
    InstallResources(&PlayerResourceTables());
    const char* tickMs = std::getenv("ZYL_TEST_TICK_MS");
    static TickLog log(std::getenv("ZYL_TEST_TICK_LOG"), tickMs != nullptr ? std::atoi(tickMs) : 0);
    const ScopedBeamvistaTickObserver observer(&log);
    return RunPreviewApp(argc, argv);
}
