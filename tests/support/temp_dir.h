#pragma once

// Temporary folders and small file helpers for tests and benchmarks.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orilo::testing_support {

// A fresh folder under the system's temporary folder, removed with its contents at the end;
// its path is canonical.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orilo-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("orilo test: mkdtemp");
            std::abort();
        }
        path_ = std::filesystem::canonical(pattern);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rest) const {
        return path_ / rest;
    }

    // A folder inside, made with its parents.
    std::filesystem::path folder(const std::filesystem::path& rest) const {
        std::filesystem::create_directories(path_ / rest);
        return path_ / rest;
    }
    // A file inside holding `content`, its folder made when missing.
    std::filesystem::path file(const std::filesystem::path& rest,
                               const std::string& content = "") const;
    // A symbolic link inside, to `target`.
    std::filesystem::path link(const std::filesystem::path& rest,
                               const std::filesystem::path& target) const {
        std::filesystem::create_symlink(target, path_ / rest);
        return path_ / rest;
    }

  private:
    std::filesystem::path path_;
};

// Writes the file, creating its folder when missing; `executable` makes it mode 0755.
inline void write_file(const std::filesystem::path& path, const std::string& bytes,
                       bool executable = false) {
    if (path.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    std::ofstream(path, std::ios::binary) << bytes;
    if (executable)
        ::chmod(path.c_str(), 0755);
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::filesystem::path TempDir::file(const std::filesystem::path& rest,
                                           const std::string& content) const {
    write_file(path_ / rest, content);
    return path_ / rest;
}

}  // namespace orilo::testing_support
