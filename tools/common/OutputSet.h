#pragma once
// The files one generator run produces, kept in memory so the same run can write them into the repo,
// or compare them with the checked-in copies (a stale asset is a failed check, not a silent drift).
#include <cstdint>
#include <string>
#include <vector>

namespace cloudhop {

class OutputSet {
public:
    struct File {
        std::string path;  ///< relative to the repository root, '/' separated
        std::vector<uint8_t> bytes;
    };

    void add(std::string path, std::vector<uint8_t> bytes);
    void addText(std::string path, const std::string& text);
    const std::vector<File>& files() const { return files_; }
    const File* find(const std::string& path) const;

    /// Writes every file under `root`, creating folders. False (with `error`) at the first failure.
    bool writeAll(const std::string& root, std::string& error) const;
    /// The paths whose file under `root` is missing or differs from what was generated.
    std::vector<std::string> differences(const std::string& root) const;

private:
    std::vector<File> files_;
};

/// The whole content of a file; false when it cannot be read.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& out);
bool readFileText(const std::string& path, std::string& out);

}  // namespace cloudhop
