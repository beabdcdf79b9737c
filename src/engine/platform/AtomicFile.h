#pragma once
// Replacing a file so that a crash or power cut leaves either the old contents or the new, never a
// half-written file.
#include <filesystem>
#include <string>
#include <string_view>

namespace cloudhop {

/// Writes `contents` to a temporary file beside `file`, flushes it to disk, renames it over `file` and
/// flushes the folder. False with `error` set on failure; `file` is then untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error);

}  // namespace cloudhop
