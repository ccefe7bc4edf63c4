// A second write group on a store that has one open: it is refused, and the open group keeps all of
// its own writes to its end, committed or undone. Nested on one thread, and from another thread
// (this file also runs under ThreadSanitizer).
#include "foundation/files/test_support/temp_folder.h"
#include "platform/core/settings_store.h"

#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kKey[] = "Software\\Velquon\\RodaZI\\Groups";

class SettingsWriteGroupTest : public ::testing::Test
{
  protected:
    std::string StorePath() const { return (folder_.Path() / "registry.db").string(); }

    bool Write(const char* name)
    {
        const std::optional<SettingsStore::KeyId> key =
            store_->OpenKey(SettingsRoot::CurrentUser, kKey, true);
        return key && store_->SetValue(*key, name, SettingsValueType::Dword, EncodeSettingsDword(1));
    }

    // Which of names the file holds, read by a store of its own.
    std::vector<std::string> Stored(const std::vector<std::string>& names) const
    {
        SettingsStore reader(StorePath());
        const std::optional<SettingsStore::KeyId> key =
            reader.OpenKey(SettingsRoot::CurrentUser, kKey, false);
        std::vector<std::string> stored;
        for (const std::string& name : names) {
            if (key && reader.GetValue(*key, name)) {
                stored.push_back(name);
            }
        }
        return stored;
    }

    TempFolder folder_{"write_group"};
    std::shared_ptr<SettingsStore> store_ = std::make_shared<SettingsStore>(StorePath());
};

struct NestedCase
{
    const char* name;
    bool innerCommits; // else it ends as a failure that returns early leaves it
    bool outerCommits;
};

TEST_F(SettingsWriteGroupTest, ANestedGroupIsRefusedAndTheOpenOneKeepsItsWrites)
{
    const NestedCase cases[] = {
        {"inner left, outer committed", false, true},
        {"inner committed, outer committed", true, true},
        {"inner left, outer undone", false, false},
        {"inner committed, outer undone", true, false},
    };
    const std::vector<std::string> names = {"first", "second", "third"};
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.name);
        store_->DeleteKey(SettingsRoot::CurrentUser, kKey);
        ASSERT_TRUE(Stored(names).empty());
        {
            SettingsWriteGroup outer(store_);
            EXPECT_TRUE(outer.Begun());
            EXPECT_TRUE(Write("first"));
            {
                SettingsWriteGroup inner(store_);
                EXPECT_FALSE(inner.Begun());
                EXPECT_TRUE(Write("second"));
                if (c.innerCommits) {
                    EXPECT_FALSE(inner.Commit()) << "refused, so it has nothing of its own to commit";
                }
            }
            EXPECT_TRUE(Write("third"));
            if (c.outerCommits) {
                EXPECT_TRUE(outer.Commit()) << store_->LastError();
            }
        }
        EXPECT_EQ(Stored(names), c.outerCommits ? names : std::vector<std::string>{});
    }
}

// The programs open groups on one thread only, so a group tried from another thread meanwhile is
// refused at once rather than waited for.
TEST_F(SettingsWriteGroupTest, AGroupFromAnotherThreadIsRefusedWhileOneIsOpen)
{
    const std::vector<std::string> names = {"before", "after"};
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "the open group committed" : "the open group undone");
        store_->DeleteKey(SettingsRoot::CurrentUser, kKey);
        ASSERT_TRUE(Stored(names).empty());
        bool secondBegun = true;
        bool secondCommitted = true;
        {
            SettingsWriteGroup first(store_);
            EXPECT_TRUE(first.Begun());
            EXPECT_TRUE(Write("before"));
            std::latch secondTried(1);
            std::latch firstWrote(1);
            std::thread other([&] {
                SettingsWriteGroup second(store_);
                secondBegun = second.Begun();
                secondTried.count_down();
                firstWrote.wait();
                secondCommitted = second.Commit();
            });
            secondTried.wait();
            EXPECT_TRUE(Write("after"));
            firstWrote.count_down();
            other.join();
            if (commit) {
                EXPECT_TRUE(first.Commit()) << store_->LastError();
            }
        }
        EXPECT_FALSE(secondBegun);
        EXPECT_FALSE(secondCommitted);
        EXPECT_EQ(Stored(names), commit ? names : std::vector<std::string>{});
    }
}

} // namespace
