#include "apps/host/embedding/server_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// dlopen of a FIFO would wait for a writer for good; what is not a regular file is refused at once
// and the reason names the file.
TEST(ServerLibraryTest, WhatIsNoRegularFileIsRefusedAtOnce)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "server_library_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string pipe = pattern + "/libpipe.so";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& [path, text] : {std::pair{pipe, pipe + ": Not a regular file!"},
                                     std::pair{pattern, pattern + ": Is a directory"}}) {
        std::string error;
        EXPECT_EQ(ServerLibrary::Load(path, error), nullptr);
        EXPECT_EQ(error, text);
    }
    std::string error;
    EXPECT_EQ(ServerLibrary::Load(pattern + "/libmissing.so", error), nullptr);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    std::filesystem::remove_all(pattern);
}

} // namespace
