#pragma once
// Notices edits to the running level's files: the map, its tilesets and object templates, and the
// game templates it uses (the copies' own templates followed through). It looks at modification
// times at most once a second, on the frame loop's thread: no thread, no new dependency.
#include <filesystem>
#include <string>
#include <vector>

namespace cloudhop {

class AssetCache;

class LevelWatcher {
public:
    static constexpr double kPollSeconds = 1.0;

    /// Watches the files of the scene at `scenePath` as they stand now. A map that no longer reads
    /// keeps the files watched before, so fixing it is noticed too.
    void watch(const AssetCache& assets, const std::string& scenePath);
    /// True once per change: a watched file was written, made or removed since watch() or since
    /// the last change this reported. Looks at the disk only when kPollSeconds of `nowSeconds`
    /// have passed since it last looked.
    bool poll(double nowSeconds);
    std::vector<std::string> files() const;

private:
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
        bool exists = false;
    };
    static Entry stamp(const std::filesystem::path& p);

    std::vector<Entry> entries_;
    double lastLook_ = -1e300;
};

}  // namespace cloudhop
