/*
 * Creates a uniquely named directory when constructed and deletes it when destroyed; in between,
 * its helpers put folders, files and links below it and return their full paths.
 */
#pragma once

// A temporary folder, removed with everything in it; its path is canonical.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orilo::testing {

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp() replaces the six X's in place, so the pattern must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "turns-XXXXXX").string();
        path_ = std::filesystem::canonical(::mkdtemp(pattern.data()));
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw for a failed removal, which would end the
        // program from a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rest) const {
        return path_ / rest;
    }

    std::filesystem::path folder(const std::filesystem::path& rest) const {
        std::filesystem::create_directories(path_ / rest);
        return path_ / rest;
    }
    std::filesystem::path file(const std::filesystem::path& rest,
                               const std::string& content = "") const {
        // Makes missing parents first; link() does not.
        std::filesystem::create_directories((path_ / rest).parent_path());
        std::ofstream(path_ / rest) << content;
        return path_ / rest;
    }
    std::filesystem::path link(const std::filesystem::path& rest,
                               const std::filesystem::path& target) const {
        std::filesystem::create_symlink(target, path_ / rest);
        return path_ / rest;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace orilo::testing
