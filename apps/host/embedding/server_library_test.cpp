#include "apps/host/embedding/server_library.h"

#include "foundation/files/test_support/temp_folder.h"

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
    const TempFolder temp("server_library");
    const std::string folder = temp.Path().string();
    const std::string pipe = folder + "/libpipe.so";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& [path, text] :
         {std::pair{pipe, pipe + ": Not a regular file!"}, std::pair{folder, folder + ": Is a directory"}}) {
        std::string error;
        EXPECT_EQ(ServerLibrary::Load(path, error), nullptr);
        EXPECT_EQ(error, text);
    }
    std::string error;
    EXPECT_EQ(ServerLibrary::Load(folder + "/libmissing.so", error), nullptr);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

} // namespace
