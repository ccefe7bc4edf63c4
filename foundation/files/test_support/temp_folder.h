// TempFolder: a fresh folder of its own below the system's temporary folder, for the files one test,
// benchmark or fuzz run makes; it goes with everything in it when the object goes, also where the
// test took the write permission away from a folder inside. A folder that cannot be made throws
// std::system_error saying where and why, so the test that asked for it fails with that reason
// instead of writing its files into the current folder.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TempFolder
{
  public:
    // `prefix` starts the folder's name, so a folder left by a killed run says whose it was.
    explicit TempFolder(const std::string& prefix = "zyl", const std::filesystem::path& below = {})
        : path_(Make(prefix, below.empty() ? std::filesystem::temp_directory_path() : below))
    {
    }
    ~TempFolder()
    {
        MakeRemovable(path_);
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A name inside the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    static std::filesystem::path Make(const std::string& prefix, const std::filesystem::path& below)
    {
        std::string pattern = (below / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(),
                                    "no temporary folder " + prefix + "_* in " + below.string());
        return pattern;
    }

    // A folder without write or search permission keeps its entries: give them back, top down.
    // Only the forms that report into an error_code: the destructor runs this, and a folder whose
    // reading fails part way gives back what was read so far rather than ending the program.
    static void MakeRemovable(const std::filesystem::path& folder)
    {
        std::error_code error;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
            return;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        const std::filesystem::directory_iterator end;
        for (std::filesystem::directory_iterator entry(folder, error); !error && entry != end;
             entry.increment(error))
            MakeRemovable(entry->path());
    }

    std::filesystem::path path_;
};
