/*
 * Turns one object element into a Parsed record, noting beside the values which optional
 * attributes the element wrote itself, because a defaulted value alone cannot show that. The
 * attributes are read first, then at most one shape child, then checkPoints judges the finished
 * shape, and the properties come last. Nothing is kept between calls. A bad value ends the call
 * through xml.fail, which throws, so a Parsed that is returned has passed these checks.
 */
#include "engine/assets/internal/TiledObjectReader.h"

#include <cmath>
#include <string_view>

#include "engine/assets/internal/TiledPropertyReader.h"
#include "engine/physics/PolygonMath.h"

namespace cloudhop {
namespace {

// Shoelace formula: half the sum of the cross products of neighbouring points, with the modulo
// joining the last point to the first. The sign depends on the winding, so a caller that wants a
// size takes the absolute value. The square (0,0) (2,0) (2,2) (0,2) adds 0 + 4 + 4 + 0 = 8 and
// returns 4.
double signedArea(const std::vector<Vec2>& pts) {
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % pts.size()];
        a += double(p.x) * double(q.y) - double(q.x) * double(p.y);
    }
    return a * 0.5;
}

}  // namespace

TiledObjectReader::Parsed TiledObjectReader::read(const TiledXml& xml, pugi::xml_node node,
                                                  const std::string& propertySource) {
    Parsed p;
    TiledObject& o = p.object;
    o.name = node.attribute("name").value();
    // The id first, so that every later message names the object fully.
    const std::string bare = TiledXml::describe("object", o.name, 0);
    // If the id itself is malformed, the message can only use the bare name; passing 0 to describe
    // leaves the id part out.
    o.id = xml.intAttr(node, "id", 0, bare);
    p.what = TiledXml::describe("object", o.name, o.id);
    if (o.id < 0) { xml.fail(p.what, "id", "must not be negative"); }
    p.hasName = bool(node.attribute("name"));
    o.type = TiledXml::typeAttr(node);
    // An empty class or type counts as not set, whereas hasName is true even for an empty name
    // attribute.
    p.hasType = !o.type.empty();
    o.position = {xml.floatAttr(node, "x", 0, p.what), xml.floatAttr(node, "y", 0, p.what)};
    p.hasWidth = bool(node.attribute("width"));
    p.hasHeight = bool(node.attribute("height"));
    o.size = {xml.floatAttr(node, "width", 0, p.what), xml.floatAttr(node, "height", 0, p.what)};
    if (o.size.x < 0) { xml.fail(p.what, "width", "must not be negative"); }
    if (o.size.y < 0) { xml.fail(p.what, "height", "must not be negative"); }
    p.hasRotation = bool(node.attribute("rotation"));
    o.rotation = xml.floatAttr(node, "rotation", 0, p.what);
    p.hasVisible = bool(node.attribute("visible"));
    o.visible = xml.boolAttr(node, "visible", true, p.what);
    p.hasGid = bool(node.attribute("gid"));
    p.rawGid = xml.gidAttr(node, "gid", p.what);
    if (pugi::xml_attribute t = node.attribute("template")) {
        if (!*t.value()) { xml.fail(p.what, "template", "is empty"); }
        // The path is resolved against the file being read, so it stays valid once the object is
        // used outside that file.
        p.templateSource = xml.resolve(t.value());
        o.templatePath = p.templateSource;
    }

    // The first matching child wins. With none of them, the shape keeps its default and hasShape
    // stays false.
    if (node.child("ellipse")) {
        o.shape = TiledShape::Ellipse;
        p.hasShape = true;
    } else if (node.child("point")) {
        o.shape = TiledShape::Point;
        p.hasShape = true;
    } else if (pugi::xml_node poly = node.child("polygon")) {
        o.shape = TiledShape::Polygon;
        o.points = readPoints(xml, poly, p.what);
        p.hasShape = true;
    } else if (pugi::xml_node line = node.child("polyline")) {
        o.shape = TiledShape::Polyline;
        o.points = readPoints(xml, line, p.what);
        p.hasShape = true;
    } else if (pugi::xml_node text = node.child("text")) {
        o.shape = TiledShape::Text;
        o.text = readText(xml, text, p.what);
        p.hasShape = true;
    }
    if (p.hasGid && p.hasShape) { xml.fail(p.what, "gid", "a tile object cannot also be a shape"); }
    // A gid makes the object a tile even when its value is 0, because hasGid records presence, not
    // content.
    if (p.hasGid) { o.shape = TiledShape::Tile; }
    checkPoints(xml, p);
    o.properties = TiledPropertyReader::read(xml, node, p.what, propertySource);
    return p;
}

// Splits the list at spaces; doubled spaces give empty pairs, which are skipped. A missing or
// empty attribute returns no points, which checkPoints then refuses for polygons and polylines.
std::vector<Vec2> TiledObjectReader::readPoints(const TiledXml& xml, pugi::xml_node node, const std::string& what) {
    std::vector<Vec2> pts;
    std::string_view s = node.attribute("points").value();
    while (!s.empty()) {
        const size_t sp = s.find(' ');
        std::string_view pair = s.substr(0, sp);
        s = sp == std::string_view::npos ? std::string_view{} : s.substr(sp + 1);
        if (pair.empty()) { continue; }
        // Tested before the point is added, so a list of exactly the maximum passes and a longer
        // one stops at the first point too many.
        if (pts.size() == PolygonMath::kMaxOutlinePoints) {
            xml.fail(what, "points",
                     "more than " + std::to_string(PolygonMath::kMaxOutlinePoints) +
                         " points (the most a shape may have)");
        }
        const size_t comma = pair.find(',');
        double x = 0, y = 0;
        // The 1e30 bound keeps the later narrowing within float range. A pair such as "1,2,3"
        // fails because the second half, "2,3", is not one whole number.
        if (comma == std::string_view::npos || !TiledXml::parseNumber(pair.substr(0, comma), x) ||
            !TiledXml::parseNumber(pair.substr(comma + 1), y) || std::fabs(x) > 1e30 || std::fabs(y) > 1e30) {
            xml.fail(what, "points", "expected 'x,y' pairs of finite numbers, found " + TiledXml::quote(pair));
        }
        pts.emplace_back(float(x), float(y));
    }
    return pts;
}

void TiledObjectReader::checkPoints(const TiledXml& xml, const Parsed& p) {
    const TiledObject& o = p.object;
    if (o.shape == TiledShape::Polygon) {
        if (o.points.size() < 3) {
            xml.fail(p.what, "points", "a polygon needs at least 3 vertices, found " + std::to_string(o.points.size()));
        }
        // Measured on the points as written. The two halves of a symmetric bow tie, such as (0,0)
        // (2,2) (2,0) (0,2), cancel to 0, so it is refused here before the crossing test sees it.
        if (std::fabs(signedArea(o.points)) < 1e-6) { xml.fail(p.what, "points", "the polygon has no area"); }
        // Repeated and in-line points are harmless editing leftovers; a crossing has no single inside.
        std::vector<Vec2> outline = o.points;
        // Cleaning works on a copy, so the object keeps its points as written.
        PolygonMath::clean(outline, kWeldPixels);
        if (outline.size() < 3) { xml.fail(p.what, "points", "the polygon has no area"); }
        if (PolygonMath::crossesItself(outline)) { xml.fail(p.what, "points", "the polygon's outline crosses itself"); }
    }
    if (o.shape == TiledShape::Polyline && o.points.size() < 2) {
        xml.fail(p.what, "points", "a polyline needs at least 2 points, found " + std::to_string(o.points.size()));
    }
}

// Attributes without a fallback here (font family, colour, alignment) keep the defaults of
// TiledText when they are missing.
TiledText TiledObjectReader::readText(const TiledXml& xml, pugi::xml_node node, const std::string& what) {
    TiledText t;
    t.text = node.child_value();
    if (pugi::xml_attribute f = node.attribute("fontfamily")) { t.fontFamily = f.value(); }
    t.pixelSize = xml.intAttr(node, "pixelsize", 16, what);
    if (t.pixelSize <= 0 || t.pixelSize > 4096) { xml.fail(what, "pixelsize", "must be between 1 and 4096"); }
    t.wrap = xml.boolAttr(node, "wrap", false, what);
    t.bold = xml.boolAttr(node, "bold", false, what);
    t.italic = xml.boolAttr(node, "italic", false, what);
    t.underline = xml.boolAttr(node, "underline", false, what);
    t.strikeout = xml.boolAttr(node, "strikeout", false, what);
    t.kerning = xml.boolAttr(node, "kerning", true, what);
    xml.colorAttr(node, "color", t.color, what);
    if (pugi::xml_attribute a = node.attribute("halign")) { t.hAlign = a.value(); }
    if (pugi::xml_attribute a = node.attribute("valign")) { t.vAlign = a.value(); }
    return t;
}

}  // namespace cloudhop
