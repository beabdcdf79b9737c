#pragma once
// The player's own folder: stored progress, settings and screenshots. Every file the game writes there
// goes through path(), which keeps names from reaching outside the folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cloudhop {

class DataFolder {
public:
    /// The folder given on the command line (`--data-dir`, created when missing) or, when `overridePath`
    /// is empty, the platform's per-user folder for the game. nullopt with `error` set when neither exists
    /// nor can be made.
    static std::optional<DataFolder> resolve(const std::string& overridePath, std::string& error);

    /// An existing folder; made absolute with links resolved, so later checks compare like with like.
    explicit DataFolder(const std::filesystem::path& existingFolder);

    const std::filesystem::path& root() const { return root_; }

    /// The full path of `name` inside the folder: a plain file name or a relative path such as
    /// "shots/1.png". Refused (nullopt, with the reason in `refusal`) for an empty name, an absolute path,
    /// any ".." part, control characters, a name that is the folder itself, or a path through a link that
    /// leads outside the folder (or nowhere).
    std::optional<std::filesystem::path> path(std::string_view name, std::string* refusal = nullptr) const;

private:
    bool inside(const std::filesystem::path& canonicalPath) const;

    std::filesystem::path root_;
};

}  // namespace cloudhop
