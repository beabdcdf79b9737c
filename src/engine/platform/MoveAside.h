#pragma once
// Keeping an unreadable file rather than erasing it: it is renamed next to itself under a dated name so
// a fresh one can take its place and the player (or we) can still look at the old one.
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace cloudhop {

/// Renames `file` to "<file>.<tag>-YYYYMMDD-HHMMSS" (local time of `now`), adding "-2", "-3"... when that
/// name is taken. Each existing "<file><suffix>" among `companions` (a database's journal, say) moves with
/// it to "<new name><suffix>", so it stays attached to the file it belongs to. Returns the new name of
/// `file`, or nullopt with `error` set when it could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string_view tag,
                                               std::initializer_list<std::string_view> companions,
                                               std::chrono::system_clock::time_point now, std::string& error);

}  // namespace cloudhop
