#pragma once
// Where a requested screenshot may be written: always a PNG inside the data folder, so a capture can
// never land elsewhere on the disk or overwrite the stored progress or the settings.
#include <filesystem>
#include <optional>
#include <string>

namespace cloudhop {

class DataFolder;

/// `requested` is appended to the data folder, so "/1_Phone.png" and "1_Phone.png" name the same file.
/// A name without an extension gets ".png"; any other extension, and any name the folder refuses, is
/// refused (nullopt, with the reason in `refusal`).
std::optional<std::filesystem::path> resolveScreenshotPath(const DataFolder& folder, std::string requested,
                                                           std::string* refusal = nullptr);

}  // namespace cloudhop
