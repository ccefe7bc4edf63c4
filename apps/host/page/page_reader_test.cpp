/*
 * Exercises ReadPageObjects with hand-written and generated HTML, checking classes, sizes and
 * params across the ways pages write objects, nesting, broken input and the side limit, and
 * ReadPageFile with files it must refuse. Class comparisons use kClass against the GUID text
 * written in the pages.
 */
#include "apps/host/page/page_reader.h"

#include "foundation/files/test_support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The class named by every well-formed classid in these pages; ReadClassId must give it for the
// text in either letter case and with braces.
constexpr CLSID kClass{0xE51706C2, 0x4EF4, 0x4F68, {0xA7, 0x1F, 0xFA, 0xDF, 0x92, 0xE5, 0xE3, 0x9D}};

TEST(PageReaderTest, FindsTheObjectWithItsClassSizeAndParams)
{
    // Mixes quoted and bare values, a self-closing param and an id attribute the reader ignores.
    const auto objects = ReadPageObjects(R"(<html><body>
        <object id="player" classid="clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D" width="640" height=480>
          <param name="Url" value="shows/demo.zyl">
          <param name=BitsPerSecond value=64000 />
        </object></body></html>)");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].classId, kClass);
    EXPECT_EQ(objects[0].width, 640);
    EXPECT_EQ(objects[0].height, 480);
    EXPECT_EQ(objects[0].params, (Params{{"Url", "shows/demo.zyl"}, {"BitsPerSecond", "64000"}}));
}

TEST(PageReaderTest, ReadsWhatPagesWriteInManyWays)
{
    struct Case
    {
        const char* html;
        Params params;
    };
    const Case cases[] = {
        // Any letter case, either quote, braces around the class.
        {"<OBJECT CLASSID='CLSID:{e51706c2-4ef4-4f68-a71f-fadf92e5e39d}'><PARAM NAME='src' VALUE='a "
         "b.zyl'></OBJECT>",
         {{"src", "a b.zyl"}}},
        // Character references in values; unknown ones stay as they are.
        {"<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\"><param name=\"Url\" "
         "value=\"a&amp;b&#65;&#x42;&lt;&unknown;&#0;\"></object>",
         {{"Url", "a&bAB<&unknown;\xEF\xBF\xBD"}}},
        // The first PARAM of a name wins, whatever its case.
        {"<object classid=clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D><param name=Url value=1><param name=URL "
         "value=2>"
         "<param value=3><param name=Stop></object>",
         {{"Url", "1"}, {"Stop", ""}}},
        // Comments, scripts and PARAMs outside any object are passed over.
        {"<param name=Before value=x><!-- <object> <param name=Hidden value=y> --><script>var s = '<param "
         "name=Script>';</script><object classid=clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D><param "
         "name=Inside "
         "value=z></object><param name=After value=w>",
         {{"Inside", "z"}}},
    };
    // Each page holds exactly one object of kClass; in the third, <param value=3> is dropped for
    // having no name, and Stop is kept with an empty value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        const auto objects = ReadPageObjects(c.html);
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0].classId, kClass);
        EXPECT_EQ(objects[0].params, c.params);
    }
}

TEST(PageReaderTest, ParamsBelongToTheInnermostObject)
{
    // The outer object has only a type, its width 50% reads as 0 and 200px as 200; the inner
    // classid is no GUID, so neither object gets a class, and Late, written after the inner object
    // closes, goes to the outer one.
    const auto objects = ReadPageObjects(
        "<object type=\"application/x-velquon-zyl\" width=50% height=200px><param name=Outer value=1>"
        "<object classid=clsid:not-a-guid><param name=Inner value=2></object><param name=Late "
        "value=3></object>");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].type, "application/x-velquon-zyl");
    EXPECT_FALSE(objects[0].classId);
    EXPECT_EQ(objects[0].width, 0);
    EXPECT_EQ(objects[0].height, 200);
    EXPECT_EQ(objects[0].params, (Params{{"Outer", "1"}, {"Late", "3"}}));
    EXPECT_FALSE(objects[1].classId);
    EXPECT_EQ(objects[1].params, (Params{{"Inner", "2"}}));
}

// A page as large as a page may be, all of it PARAMs: each name is looked up among hundreds of
// thousands, and the first of a name still wins whatever its case.
TEST(PageReaderTest, APageFullOfParamsKeepsTheFirstOfEachName)
{
    // Half a million params of under 30 bytes each stay below kMaxPageBytes, which the ASSERT_LE
    // checks; the two trailing params repeat p0 and p499999 in another case and must be dropped,
    // so the count stays kParams.
    constexpr int kParams = 500000;
    std::string html = "<object classid=clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D>";
    for (int i = 0; i < kParams; ++i) {
        html += "<param name=p" + std::to_string(i) + " value=" + std::to_string(i % 10) + ">";
    }
    html += "<param name=P0 value=again><param name=P499999 value=again></object>";
    ASSERT_LE(html.size(), kMaxPageBytes);

    const auto objects = ReadPageObjects(html);
    ASSERT_EQ(objects.size(), 1u);
    const Params& params = objects[0].params;
    ASSERT_EQ(params.size(), static_cast<size_t>(kParams));
    EXPECT_EQ(params.front(), (std::pair<std::string, std::string>{"p0", "0"}));
    EXPECT_EQ(params.back(), (std::pair<std::string, std::string>{"p499999", "9"}));
}

TEST(PageReaderTest, BrokenPagesGiveWhatWasReadable)
{
    // Each input is cut off or malformed; none may yield a class or more than one object, and an
    // oversized width must be clamped. In "<script><object>" the object lies inside unclosed
    // script text.
    for (const char* html : {"", "<", "<object", "<object classid=\"clsid:E51706C2",
                             "<object><param name=\"Url", "<!-- never closed <object>",
                             "<object width=99999999999999>", "</object></object>", "<script><object>"}) {
        SCOPED_TRACE(html);
        const auto objects = ReadPageObjects(html);
        EXPECT_LE(objects.size(), 1u);
        for (const PageObject& object : objects) {
            EXPECT_FALSE(object.classId);
            EXPECT_LE(object.width, kMaxObjectSide);
        }
    }
}

// Sizes beyond what the window system takes are cut to its largest side.
TEST(PageReaderTest, SizesStopAtTheLargestSideOfAWindow)
{
    // Values from the limit itself to far above it; 32768 and everything larger become
    // kMaxObjectSide.
    const struct
    {
        const char* size;
        int32_t pixels;
    } cases[] = {{"32767", 32767},
                 {"32768", kMaxObjectSide},
                 {"50000", kMaxObjectSide},
                 {"65535", kMaxObjectSide},
                 {"99999999999999px", kMaxObjectSide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const auto objects =
            ReadPageObjects(std::string("<object width=") + c.size + " height=" + c.size + "></object>");
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0].width, c.pixels);
        EXPECT_EQ(objects[0].height, c.pixels);
    }
}

// The error says why, once: the caller puts the page's path in front of it. A FIFO as the page is
// refused at once, where opening it would wait for a writer for good.
TEST(PageReaderTest, FilesThatCannotBeReadAreErrorsThatSayWhy)
{
    // The large file holds kMaxPageBytes of spaces after an object tag, so it is over the limit
    // only by the tag's length; the other cases are a missing path, a folder and a FIFO.
    const TempFolder temp("page_reader");
    const std::filesystem::path& folder = temp.Path();
    {
        std::ofstream file(folder / "large.html", std::ios::binary);
        file << "<object classid=clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D>";
        file << std::string(kMaxPageBytes, ' ');
    }
    ASSERT_EQ(::mkfifo((folder / "pipe.html").c_str(), 0600), 0);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder / "missing.html", "No such file or directory"},
        {folder, "Is a directory"},
        {folder / "pipe.html", "Not a regular file!"},
        {folder / "large.html", "the page is larger than 16 MiB"},
    };
    for (const auto& [path, text] : cases) {
        SCOPED_TRACE(path);
        CError error;
        // Each case must give no objects and exactly the expected error text, with nothing in
        // front of it.
        EXPECT_TRUE(ReadPageFile(path.string(), error).empty());
        EXPECT_EQ(std::string(error.ErrorText().CStr()), text);
    }
}

} // namespace
