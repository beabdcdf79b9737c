#pragma once
// A per-process scratch folder for targets whose input is a whole file on disk (settings, stored
// progress): each run starts from an empty folder holding just the fuzzer's bytes, so nothing a
// previous input left behind can change what this one does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace cloudhop::fuzz {

class ScratchFile {
public:
    /// `tag` names the folder (one per target and process); `fileName` is the file each run writes.
    ScratchFile(const std::string& tag, std::string fileName)
        : folder_(std::filesystem::temp_directory_path() / ("cloudhop-fuzz-" + tag + "-" + std::to_string(::getpid()))),
          fileName_(std::move(fileName)) {
        std::filesystem::create_directories(folder_);
    }

    /// Empties the folder and writes `data` as the file; returns its path.
    std::filesystem::path write(const uint8_t* data, size_t size) const {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        std::filesystem::create_directories(folder_, ec);
        const std::filesystem::path file = folder_ / fileName_;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }

private:
    std::filesystem::path folder_;
    std::string fileName_;
};

}  // namespace cloudhop::fuzz
