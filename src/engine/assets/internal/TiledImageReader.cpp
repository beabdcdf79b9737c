/*
 * Turns an image element into a TiledImage, opening the picture itself only when the element lacks
 * a width or height. Code after each xml.fail call relies on that call not returning.
 */
#include "engine/assets/internal/TiledImageReader.h"

#include "engine/assets/PngInfo.h"

namespace cloudhop {

TiledImage TiledImageReader::read(const TiledXml& xml, pugi::xml_node node, const std::string& what) {
    TiledImage img;
    const char* source = node.attribute("source").value();
    if (!*source) {
        // Tiled can embed image data in the map; we ship images as files only.
        xml.fail(what, "image", node.child("data") ? "embedded image data is not supported" : "has no source");
    }
    img.source = xml.resolve(source);
    img.width = xml.intAttr(node, "width", 0, what);
    img.height = xml.intAttr(node, "height", 0, what);
    if (!node.attribute("width") || !node.attribute("height")) {
        // Older and hand-written tilesets leave the size out; Tiled then reads it from the picture.
        int w = 0, h = 0;
        const std::optional<std::string> bytes = xml.readFile(img.source);
        if (!bytes) { xml.fail(what, "image", "has no size and its file '" + img.source + "' cannot be read"); }
        if (!PngInfo::size(*bytes, w, h)) {
            xml.fail(what, "image", "has no size and its file '" + img.source + "' is not a PNG");
        }
        // Only the missing side comes from the PNG: width 64 with no height and a 32 x 48 file
        // give 64 x 48.
        if (!node.attribute("width")) { img.width = w; }
        if (!node.attribute("height")) { img.height = h; }
    }
    // Checked after the PNG fallback, so sizes from the element and from the file meet the same
    // limit. Zero passes.
    for (auto [name, v] : {std::pair{"width", img.width}, std::pair{"height", img.height}}) {
        if (v < 0 || v > kMaxSide) {
            xml.fail(what, std::string("image ") + name,
                     "must be between 0 and " + std::to_string(kMaxSide) + " pixels, found " + std::to_string(v));
        }
    }
    img.hasTrans = bool(node.attribute("trans"));
    if (img.hasTrans) { xml.colorAttr(node, "trans", img.trans, what); }
    return img;
}

}  // namespace cloudhop
