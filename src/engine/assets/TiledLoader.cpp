/*
 * Both load entry points end in a TiledLoadSession built for that one call, so nothing is carried
 * from one load to the next. The map's own text and the session's later reads share the same
 * reader, which lets a caller swap the disk for memory.
 */
#include "engine/assets/TiledLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/internal/TiledLoadSession.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

TiledMap TiledLoader::loadMap(const std::string& path, const TiledFileReader& reader) {
    std::optional<std::string> text = reader(path);
    if (!text) { throw ContentError(path, "", "", "cannot read the file"); }
    return loadMapFromString(*text, path, reader);
}

TiledMap TiledLoader::loadMapFromString(std::string_view text, const std::string& virtualPath,
                                        const TiledFileReader& reader) {
    TiledLoadSession session(reader);
    return session.load(text, virtualPath);
}

TiledFileReader TiledLoader::diskReader() {
    return [](const std::string& path) -> std::optional<std::string> {
        std::error_code ec;
        // The error_code overload turns a failed lookup into false instead of an exception, and
        // directories are turned away before a stream is opened on them.
        if (!std::filesystem::is_regular_file(path, ec)) { return std::nullopt; }
        std::ifstream in(path, std::ios::binary);
        if (!in) { return std::nullopt; }
        std::ostringstream s;
        // An empty file inserts no characters, which marks only `s` as failed, so the caller gets
        // an empty string and not nullopt.
        s << in.rdbuf();
        if (in.bad()) { return std::nullopt; }
        return std::move(s).str();
    };
}

}  // namespace cloudhop
