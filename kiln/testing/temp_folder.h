#pragma once
// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the object goes. mkdtemp makes the name unique,
// so tests running in parallel never share a folder.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kiln::testing {

class TempFolder {
public:
    // `prefix` names the folder after its test ("kiln-files" makes
    // /tmp/kiln-files-XXXXXX), so a folder left by a crash says whose it is.
    explicit TempFolder(std::string_view prefix = "kiln-test")
        : TempFolder(prefix, std::filesystem::temp_directory_path()) {}
    // The same under another folder (a memory-backed one, say).
    TempFolder(std::string_view prefix, const std::filesystem::path& base) {
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have locked a sub-folder to provoke a failure.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 path_, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code ignored;
            if (it->is_directory(ignored)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace kiln::testing
