/*
 * Collects generated files in memory, then writes them under a root or lists those that differ
 * from the copies there. A path occurs once in the set, in the order of first adding, because
 * adding it again replaces its bytes.
 */
#include "common/OutputSet.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace cloudhop {

void OutputSet::add(std::string path, std::vector<uint8_t> bytes) {
    for (File& f : files_) {
        if (f.path == path) {
            f.bytes = std::move(bytes);
            return;
        }
    }
    files_.push_back({std::move(path), std::move(bytes)});
}

void OutputSet::addText(std::string path, const std::string& text) {
    add(std::move(path), std::vector<uint8_t>(text.begin(), text.end()));
}

// The pointer leads into files_, so a later add can leave it dangling.
const OutputSet::File* OutputSet::find(const std::string& path) const {
    for (const File& f : files_) {
        if (f.path == path) { return &f; }
    }
    return nullptr;
}

// Files written before the failing one stay on disk.
bool OutputSet::writeAll(const std::string& root, std::string& error) const {
    namespace fs = std::filesystem;
    for (const File& f : files_) {
        fs::path target = fs::path(root) / f.path;
        std::error_code ec;
        // The error code is not examined: if the folder cannot be made, opening the file fails and
        // the check on the stream reports it.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
        if (!out) {
            error = f.path + ": cannot write";
            return false;
        }
    }
    return true;
}

std::vector<std::string> OutputSet::differences(const std::string& root) const {
    std::vector<std::string> diff;
    for (const File& f : files_) {
        std::vector<uint8_t> have;
        // The comparison is byte for byte, and an unreadable file counts as different. Files on
        // disk that are not in the set go unnoticed.
        if (!readFileBytes((std::filesystem::path(root) / f.path).string(), have) || have != f.bytes) {
            diff.push_back(f.path);
        }
    }
    return diff;
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) { return false; }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool readFileText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) { return false; }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace cloudhop
