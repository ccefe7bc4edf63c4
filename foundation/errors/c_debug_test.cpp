/*
 * Tests LDebugReporter, which reports a failed internal check in a message box or as printed text,
 * along with cDEBUGFailT and the GUI-thread check. Each fixture gives the reporter temporary files
 * for key input, printed output and debugger output. A FakeMessageBox records each box shown and
 * replays queued answers. The int16_t site, passed by reference, is a per-call-site switch: 0
 * reports and nonzero stays silent. Answers and menu keys move the reporter into printed, file or
 * debugger output, or end the process with code 20, which is checked in a child process.
 */
#include "foundation/errors/c_debug.h"

#include "platform/core/gui_thread.h"
#include "platform/core/test_support/message_box_fake.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

const std::string kFail = "  --------------------------- FAIL ---------------------------\n";

// The expected printed report. Lines end in \n, the label is lowercase "line", and both details
// join inside one pair of parentheses, so "d1" and "d2" give "(d1d2)".
std::string Report(const char* file, int32_t line, const char* cause, const char* detail1,
                   const char* detail2)
{
    return "\n" + kFail + "  File:  " + file + "\n  line:  " + std::to_string(line) +
           "\n\n  Cause: " + cause + " (" + detail1 + detail2 + ")\n" + kFail;
}

std::string ReadAll(std::FILE* file)
{
    // The reporter leaves the position at the end of what it wrote, so reading must start from a
    // rewind.
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    return text;
}

class CDebugTest : public testing::Test
{
  protected:
    // input_, output_ and debugger_ are declared before reporter_, so the files exist when the
    // reporter takes them.
    CDebugTest()
        : input_(std::tmpfile()), output_(std::tmpfile()), debugger_(std::tmpfile()),
          reporter_(input_, output_, debugger_)
    {
    }
    ~CDebugTest() override
    {
        std::fclose(input_);
        std::fclose(output_);
        std::fclose(debugger_);
    }

    void Type(const char* keys)
    {
        std::fputs(keys, input_);
        // Rewinding lets the reporter read the keys starting from the first one.
        std::rewind(input_);
    }

    std::FILE* input_;
    std::FILE* output_;
    std::FILE* debugger_;
    LDebugReporter reporter_;
    FakeMessageBox box_;
};

TEST_F(CDebugTest, DisabledSiteSaysNothing)
{
    int16_t site = 1;
    EXPECT_FALSE(reporter_.Report(site, "a.cpp", 1, "c", "d", "e"));
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_EQ(ReadAll(output_), "");
}

TEST_F(CDebugTest, MessageBoxAsksWhetherToGoOnReporting)
{
    int16_t site = 0;
    box_.answers = {MessageBoxAnswer::Yes};
    // Yes keeps the site enabled. Box lines end in \r, the label is "Line", and a closing question
    // is added.
    EXPECT_FALSE(reporter_.Report(site, "src\\heap.cpp", 120, "Bad block", "size ", "12"));
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(
        box_.shown[0].text,
        "  File:  src\\heap.cpp\r  Line:  120\r\r  Cause: Bad block (size 12)\r\rContinue to report cDEBUG?");
    EXPECT_EQ(box_.shown[0].title, "System Failure!");
    EXPECT_EQ(box_.shown[0].icon, MessageBoxIcon::Error);
    EXPECT_EQ(box_.shown[0].buttons, MessageBoxButtons::YesNoCancel);
    EXPECT_EQ(site, 0);
    // A null file, cause and details show as empty fields.
    EXPECT_FALSE(reporter_.Report(site, nullptr, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(box_.shown[1].text, "  File:  \r  Line:  0\r\r  Cause:  ()\r\rContinue to report cDEBUG?");
}

TEST_F(CDebugTest, OnlyALeadingDotBackslashIsDropped)
{
    struct Case
    {
        const char* file;
        const char* shown;
    };
    for (const Case& c : {Case{".\\heap.cpp", "heap.cpp"}, Case{"..\\heap.cpp", "..\\heap.cpp"},
                          Case{"./heap.cpp", "./heap.cpp"}, Case{"x.\\heap.cpp", "x.\\heap.cpp"}}) {
        int16_t site = 0;
        box_.shown.clear();
        reporter_.Report(site, c.file, 1, "c", "", "");
        ASSERT_EQ(box_.shown.size(), 1u);
        // Only the first line is compared. The ".\" prefix is dropped only when it is an exact
        // prefix.
        EXPECT_EQ(box_.shown[0].text.substr(0, box_.shown[0].text.find('\r')),
                  std::string("  File:  ") + c.shown);
    }
}

TEST_F(CDebugTest, LongTextIsCutAt255Characters)
{
    int16_t site = 0;
    const std::string detail(400, 'x');
    reporter_.Report(site, "a.cpp", 1, "c", detail.c_str(), "");
    ASSERT_EQ(box_.shown.size(), 1u);
    // 400 characters overflow the limit, so the text is cut to exactly 255.
    EXPECT_EQ(box_.shown[0].text.size(), 255u);
}

TEST_F(CDebugTest, NoThenYesSwitchesEverySiteToPrintedOutput)
{
    int16_t site = 0;
    int16_t otherSite = 0;
    box_.answers = {MessageBoxAnswer::No, MessageBoxAnswer::Yes};
    // No asks a second question about a log file. Yes to that question sets printedMode and
    // fileMode, and the site stays 0.
    EXPECT_FALSE(reporter_.Report(site, "a.cpp", 7, "first", "", ""));
    ASSERT_EQ(box_.shown.size(), 2u);
    EXPECT_EQ(box_.shown[1].text, "Report to c:\\tmp\\printff.log?");
    EXPECT_EQ(box_.shown[1].title, "cDEBUG()");
    EXPECT_EQ(box_.shown[1].icon, MessageBoxIcon::Question);
    EXPECT_EQ(box_.shown[1].buttons, MessageBoxButtons::YesNo);
    EXPECT_TRUE(reporter_.printedMode);
    EXPECT_TRUE(reporter_.fileMode);
    EXPECT_EQ(site, 0);

    EXPECT_FALSE(reporter_.Report(otherSite, ".\\b.cpp", 9, "second", "d1", "d2"));
    EXPECT_FALSE(reporter_.Report(site, "a.cpp", 7, "third", "", ""));
    EXPECT_EQ(box_.shown.size(), 2u);
    // Every later report, from any site, is printed to output_ with no box and no menu prompt. The
    // ".\" of ".\b.cpp" is dropped here too.
    EXPECT_EQ(ReadAll(output_),
              Report("b.cpp", 9, "second", "d1", "d2") + Report("a.cpp", 7, "third", "", ""));
}

TEST_F(CDebugTest, NoThenNoDisablesTheSite)
{
    int16_t site = 0;
    box_.answers = {MessageBoxAnswer::No, MessageBoxAnswer::No};
    reporter_.Report(site, "a.cpp", 7, "first", "", "");
    // Answering No twice disables the site by making it nonzero, without turning on printed mode.
    EXPECT_NE(site, 0);
    EXPECT_FALSE(reporter_.printedMode);
    reporter_.Report(site, "a.cpp", 7, "again", "", "");
    EXPECT_EQ(box_.shown.size(), 2u);
}

TEST_F(CDebugTest, CancelEndsTheProcessAtOnce)
{
    int16_t site = 0;
    box_.answers = {MessageBoxAnswer::Cancel};
    EXPECT_EXIT(reporter_.Report(site, "a.cpp", 1, "c", "", ""), testing::ExitedWithCode(20), "");
}

TEST_F(CDebugTest, ConsoleMenuInPrintedMode)
{
    struct Case
    {
        const char* keys;
        bool disabled;
        bool debugger;
        bool file;
    };
    // Unknown keys are skipped until a menu key arrives, and end of input acts like continue.
    const Case cases[] = {
        {"xyc", false, false, false}, {"C", false, false, false}, {"d", true, false, false},
        {"D", true, false, false},    {"b", false, true, false},  {"B", false, true, false},
        {"f", false, false, true},    {"F", false, false, true},  {"", false, false, false}, // end of input
    };
    for (const Case& c : cases) {
        // Fresh files for each case keep one case's keys and text out of the next; only debugger_
        // is shared.
        std::FILE* input = std::tmpfile();
        std::FILE* output = std::tmpfile();
        std::fputs(c.keys, input);
        std::rewind(input);
        LDebugReporter reporter(input, output, debugger_);
        reporter.printedMode = true;
        int16_t site = 0;
        EXPECT_FALSE(reporter.Report(site, "a.cpp", 3, "c", "1", "2"));
        EXPECT_EQ(site != 0, c.disabled) << c.keys;
        EXPECT_EQ(reporter.debuggerOutput, c.debugger) << c.keys;
        EXPECT_EQ(reporter.fileMode, c.file) << c.keys;
        // The prompt ends in \r, not \n, and follows the report whatever the key.
        EXPECT_EQ(ReadAll(output),
                  Report("a.cpp", 3, "c", "1", "2") + "  (C)continue, (D)isable, De(B)ug, (F)ile, (E)xit?\r");
        std::fclose(input);
        std::fclose(output);
    }
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(CDebugTest, ConsoleExitKeysEndTheProcessAtOnce)
{
    for (const char* keys : {"e", "E", "\x1b"}) {
        Type(keys);
        reporter_.printedMode = true;
        int16_t site = 0;
        // Each EXPECT_EXIT runs the report in a child, so reporter_ and the files stay usable for
        // the next key.
        EXPECT_EXIT(reporter_.Report(site, "a.cpp", 1, "c", "", ""), testing::ExitedWithCode(20), "") << keys;
    }
}

TEST_F(CDebugTest, DebuggerOutputGetsTheLinesWithoutQuestions)
{
    reporter_.debuggerOutput = true;
    reporter_.printedMode = true;
    int16_t site = 0;
    EXPECT_FALSE(reporter_.Report(site, "a.cpp", 5, "c", "x", ""));
    EXPECT_EQ(ReadAll(debugger_), Report("a.cpp", 5, "c", "x", ""));
    // With debuggerOutput on, the report goes only to the debugger stream, without the menu
    // prompt.
    EXPECT_EQ(ReadAll(output_), "");
    EXPECT_TRUE(box_.shown.empty());
}

TEST(CDebugFailT, ReportsThroughTheProcessReporter)
{
    FakeMessageBox box;
    box.answers = {MessageBoxAnswer::Yes};
    // The cause is "FailT" and the text is the only detail. The ".\" prefix is dropped as in
    // Report.
    EXPECT_FALSE(cDEBUGFailT(".\\hmem.cpp", 42, "defrag_hmem_cond (): bottomup not implemented!"));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text,
              "  File:  hmem.cpp\r  Line:  42\r\r  Cause: FailT (defrag_hmem_cond (): bottomup not "
              "implemented!)\r\rContinue to report cDEBUG?");
}

void GuiOnlyOperation()
{
    ZYL_GUI_THREAD_ONLY("GuiOnlyOperation");
}

// A breach of the GUI-thread check is not an internal check for the person at the machine: even
// with the reporter linked in, the breaching thread shows no box (it is not the GUI thread) but
// names its call site and ends the program.
TEST(GuiThreadCheck, ABreachEndsTheProgramWithoutABox)
{
    const auto breachElsewhere = [] {
        FakeMessageBox box;
        std::thread(GuiOnlyOperation).join();
        // Reached only if the breach returns. Printing the box count then shows, in the failed
        // death test, whether a box appeared.
        std::fprintf(stderr, "went on after %zu boxes\n", box.shown.size());
    };
    EXPECT_DEATH(breachElsewhere(), "c_debug_test\\.cpp:[0-9]+: not on the GUI thread: GuiOnlyOperation");
}

} // namespace
