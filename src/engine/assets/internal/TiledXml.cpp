/*
 * Holds one parsed XML document and reads typed attributes from it. Parsing comes first and also
 * limits nesting and checks the root's name. An attribute reader returns its fallback only when
 * the attribute is missing; malformed text throws a ContentError carrying the file's path. The
 * static parsers below them report failure by returning false, which leaves the wording to the
 * caller. Nodes point into the held document, so this object must outlive them.
 */
#include "engine/assets/internal/TiledXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/ColorText.h"

namespace cloudhop {
namespace {

// The first element nested deeper than the limit, or an empty node. Walks the tree without recursion so
// that hostile nesting cannot exhaust the stack.
pugi::xml_node tooDeep(pugi::xml_node root) {
    // The root is level 1, so its children are level 2.
    int depth = 1;
    pugi::xml_node n = root;
    while (n) {
        // Visits children first, then siblings. Text and other non-element nodes are walked but
        // never reported, so text inside an element at the deepest allowed level passes.
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            if (depth > TiledXml::kMaxDepth && n.type() == pugi::node_element) { return n; }
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling, lowering depth with each step.
        // Stopping at root keeps the walk inside its subtree.
        while (n && n != root && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (!n || n == root) { break; }
        n = n.next_sibling();
        // Siblings need the same test as first children, since the first child at this depth may
        // be mere text.
        if (depth > TiledXml::kMaxDepth && n.type() == pugi::node_element) { return n; }
    }
    return {};
}

std::string lineColumn(std::string_view text, ptrdiff_t offset) {
    // A negative offset becomes 0 and one past the end is clamped, so the loop stays within text.
    size_t end = offset < 0 ? 0 : std::min(size_t(offset), text.size());
    int line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

pugi::xml_node TiledXml::parse(std::string_view text, const char* rootName) {
    const pugi::xml_parse_result r =
        doc_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) { fail("", "", std::string("malformed XML at ") + lineColumn(text, r.offset) + ": " + r.description()); }
    pugi::xml_node root = doc_.document_element();
    // Checked before any node is handed out, because readers that recurse, such as the one for
    // class properties, count on bounded nesting.
    if (pugi::xml_node deep = tooDeep(root)) {
        std::string what = std::string("element <") + deep.name() + ">";
        if (*deep.attribute("name").value()) { what += " " + quote(deep.attribute("name").value()); }
        fail(what, "",
             "nested deeper than " + std::to_string(kMaxDepth) + " levels, at " +
                 lineColumn(text, deep.offset_debug()));
    }
    if (std::string_view(root.name()) != rootName) {
        fail("", "", std::string("expected a <") + rootName + "> document, found <" + root.name() + ">");
    }
    return root;
}

// Never returns. Callers rely on this and go on after a failed check without a return of their
// own.
void TiledXml::fail(const std::string& what, const std::string& field, const std::string& problem) const {
    throw ContentError(path_, what, field, problem);
}

int TiledXml::intAttr(pugi::xml_node n, const char* name, int fallback, const std::string& what) const {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) { return fallback; }
    int64_t v = 0;
    // Parsing in 64 bits lets a value such as 3000000000 be caught by the range check instead of
    // wrapping in an int.
    if (!parseInt(a.value(), v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        fail(what, name, "expected an integer, found " + quote(a.value()));
    }
    return static_cast<int>(v);
}

uint32_t TiledXml::gidAttr(pugi::xml_node n, const char* name, const std::string& what) const {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) { return 0; }
    int64_t v = 0;
    // Needs the full unsigned range because flip bits sit at the top: 2147483649 is gid 1 with the
    // highest bit set, and would not fit an int.
    if (!parseInt(a.value(), v) || v < 0 || v > int64_t(std::numeric_limits<uint32_t>::max())) {
        fail(what, name, "expected a tile gid, found " + quote(a.value()));
    }
    return static_cast<uint32_t>(v);
}

double TiledXml::numberAttr(pugi::xml_node n, const char* name, double fallback, const std::string& what) const {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) { return fallback; }
    double v = 0;
    if (!parseNumber(a.value(), v)) { fail(what, name, "expected a finite number, found " + quote(a.value())); }
    return v;
}

float TiledXml::floatAttr(pugi::xml_node n, const char* name, float fallback, const std::string& what) const {
    const double v = numberAttr(n, name, fallback, what);
    // Checked before the cast because a double beyond float range has no defined conversion.
    // "1e39" passes numberAttr and is refused here.
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) {
        fail(what, name, "number out of range: " + quote(n.attribute(name).value()));
    }
    return static_cast<float>(v);
}

bool TiledXml::boolAttr(pugi::xml_node n, const char* name, bool fallback, const std::string& what) const {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) { return fallback; }
    bool v = false;
    if (!parseBool(a.value(), v)) { fail(what, name, "expected 0 or 1, found " + quote(a.value())); }
    return v;
}

// A missing attribute leaves out untouched and returns false, so a caller can preset its default
// and ignore the result.
bool TiledXml::colorAttr(pugi::xml_node n, const char* name, Color& out, const std::string& what) const {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) { return false; }
    if (!parseColor(a.value(), out)) {
        fail(what, name, "expected a colour #AARRGGBB or #RRGGBB, found " + quote(a.value()));
    }
    return true;
}

std::string TiledXml::typeAttr(pugi::xml_node n) {
    pugi::xml_attribute c = n.attribute("class");
    // An empty class falls through to type; with neither, the result is empty.
    if (c && *c.value()) { return c.value(); }
    return n.attribute("type").value();
}

std::string TiledXml::resolve(std::string_view relative) const { return resolvePath(path_, relative); }

// Works on the text of the paths alone and never looks at the disk. Base "maps/level/a.tmx" with
// "../tiles/b.tsx" gives "maps/tiles/b.tsx". An empty input stays empty instead of becoming the
// base's folder.
std::string TiledXml::resolvePath(std::string_view baseFile, std::string_view relative) {
    if (relative.empty()) { return {}; }
    namespace fs = std::filesystem;
    fs::path rel{std::string(relative)};
    if (rel.is_absolute()) { return rel.lexically_normal().generic_string(); }
    fs::path joined = fs::path(std::string(baseFile)).parent_path() / rel;
    return joined.lexically_normal().generic_string();
}

// The whole text must be one number: "12px", " 12" and "+12" are all refused, as are values beyond
// 64 bits.
bool TiledXml::parseInt(std::string_view s, int64_t& out) {
    if (s.empty()) { return false; }
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

bool TiledXml::parseNumber(std::string_view s, double& out) {
    if (s.empty()) { return false; }
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    // from_chars also accepts "inf" and "nan", so the finite check is needed. It ignores the
    // locale, so the decimal mark is always a dot.
    return ec == std::errc() && p == e && std::isfinite(out);
}

// Only these four spellings count, in lower case; for others out keeps its value.
bool TiledXml::parseBool(std::string_view s, bool& out) {
    if (s == "1" || s == "true") {
        out = true;
        return true;
    }
    if (s == "0" || s == "false") {
        out = false;
        return true;
    }
    return false;
}

bool TiledXml::parseColor(std::string_view s, Color& out) { return ColorText::parse(s, out); }

std::string TiledXml::formatColor(Color c) { return ColorText::format(c); }

std::string TiledXml::quote(std::string_view value) {
    constexpr size_t kLongest = 40;
    // Text of exactly 40 bytes is shown whole; from 41 on it is cut to 40 and marked with dots,
    // which keeps messages short.
    if (value.size() <= kLongest) { return "'" + std::string(value) + "'"; }
    return "'" + std::string(value.substr(0, kLongest)) + "...'";
}

std::string TiledXml::describe(const char* kind, std::string_view name, int id) {
    std::string s = kind;
    if (!name.empty()) { s += " '" + std::string(name) + "'"; }
    // Id 0 means no id: an empty name with id 7 gives "object (id 7)", and with id 0 just
    // "object".
    if (id != 0) { s += " (id " + std::to_string(id) + ")"; }
    return s;
}

}  // namespace cloudhop
