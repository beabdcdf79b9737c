#pragma once
// One Tiled XML file being read: its parsed document, its path (for messages and for resolving the
// relative paths it contains) and strict readers for the attributes Tiled writes. Every refusal is a
// ContentError naming this file. Engine-internal: it exposes pugixml.
#include "engine/core/internal/EngineOnly.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/TiledLoader.h"
#include "engine/core/ContentError.h"
#include "engine/core/Math.h"

namespace cloudhop {

class TiledXml {
public:
    static constexpr int kMaxDepth = 64;

    /// `files` reads the files this one refers to by content (images whose size it leaves out).
    explicit TiledXml(std::string path, const TiledFileReader* files = nullptr)
        : path_(std::move(path)), files_(files) {}
    TiledXml(const TiledXml&) = delete;
    TiledXml& operator=(const TiledXml&) = delete;

    const std::string& path() const { return path_; }
    /// The bytes of a resolved path; nullopt when it cannot be read.
    std::optional<std::string> readFile(const std::string& resolved) const {
        return files_ ? (*files_)(resolved) : std::nullopt;
    }

    /// Parses `text` and returns its root element, which must be named `rootName`. Refuses malformed
    /// XML and nesting deeper than kMaxDepth.
    pugi::xml_node parse(std::string_view text, const char* rootName);

    [[noreturn]] void fail(const std::string& what, const std::string& field, const std::string& problem) const;

    /// Attribute readers: a missing attribute gives `fallback`; a present one must hold a valid value.
    int intAttr(pugi::xml_node n, const char* name, int fallback, const std::string& what) const;
    uint32_t gidAttr(pugi::xml_node n, const char* name, const std::string& what) const;
    double numberAttr(pugi::xml_node n, const char* name, double fallback, const std::string& what) const;
    float floatAttr(pugi::xml_node n, const char* name, float fallback, const std::string& what) const;
    bool boolAttr(pugi::xml_node n, const char* name, bool fallback, const std::string& what) const;
    /// Reads a colour attribute into `out`; false when absent.
    bool colorAttr(pugi::xml_node n, const char* name, Color& out, const std::string& what) const;
    /// `class` as later Tiled writes it, else `type`.
    static std::string typeAttr(pugi::xml_node n);

    /// A path written in this file, resolved against this file's folder.
    std::string resolve(std::string_view relative) const;
    static std::string resolvePath(std::string_view baseFile, std::string_view relative);

    static bool parseInt(std::string_view s, int64_t& out);
    static bool parseNumber(std::string_view s, double& out);  // finite only
    static bool parseBool(std::string_view s, bool& out);
    /// "#AARRGGBB" or "#RRGGBB" (the '#' may be left out).
    static bool parseColor(std::string_view s, Color& out);
    static std::string formatColor(Color c);

    /// A value from the file for a message, in quotes, cut short when long.
    static std::string quote(std::string_view value);
    /// "object 'Coin' (id 12)", "layer 'Ground' (id 3)".
    static std::string describe(const char* kind, std::string_view name, int id);

private:
    std::string path_;
    const TiledFileReader* files_ = nullptr;
    pugi::xml_document doc_;
};

}  // namespace cloudhop
