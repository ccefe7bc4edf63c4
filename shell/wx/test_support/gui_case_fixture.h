// GuiCaseFixture: what every gui test of a program sets up around a case: the private display the
// fixture's cases share, started with the first of them and checked before each, and a fresh
// temporary folder for the files the case makes. The folder goes with the fixture, after its
// TearDown has stopped the programs that used it.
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

    // The display that every case of `Fixture` shares, started when the first of them is made. A
    // program holds the fixtures of many test files, and a run of one of its cases (as every run
    // is under ctest), or a listing of them, would otherwise start the display of each.
    template <typename Fixture> static XSession& SharedSession(bool windowManager = true)
    {
        static XSession session(windowManager);
        return session;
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
