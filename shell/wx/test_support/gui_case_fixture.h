// GuiCaseFixture: what every gui test of a program sets up around a case: the private display the
// fixture's cases share, checked before each case, and a fresh temporary folder for the files the
// case makes. The folder goes with the fixture, after its TearDown has stopped the programs that
// used it.
#pragma once

#include "foundation/files/test_support/temp_folder.h"
#include "platform/wx/test_support/x_session.h"

#include <gtest/gtest.h>

#include <string>

class GuiCaseFixture : public testing::Test
{
  protected:
    // `session`: the display the fixture's cases share; `folderPrefix` names their folders.
    GuiCaseFixture(XSession& session, const std::string& folderPrefix)
        : display_(session), temp_(folderPrefix)
    {
    }

    // What a case needs beyond the display and the folder; runs only once both are there.
    virtual void SetUpCase() {}

    void SetUp() final
    {
        ASSERT_TRUE(display_.Ok()) << display_.Error();
        SetUpCase();
    }

    XSession& display_;
    TempFolder temp_;
};
