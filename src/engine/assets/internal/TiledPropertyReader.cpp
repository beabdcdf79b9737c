/*
 * Converts properties blocks into a typed list. The outer reader walks the blocks and hands each
 * property to readOne, which parses the text by its declared type; a class property sends its own
 * node back to the outer reader, so nested classes form a tree. Text that does not fit its type
 * throws through xml.fail, naming the owner and the property.
 */
#include "engine/assets/internal/TiledPropertyReader.h"

#include <string_view>

namespace cloudhop {
namespace {

// The empty name stands for String because a missing type attribute reads as empty text. Matching
// is exact and case-sensitive, and out is left alone when nothing matches.
bool typeFromName(std::string_view s, TiledPropertyType& out) {
    struct Entry {
        std::string_view name;
        TiledPropertyType type;
    };
    static constexpr Entry kTypes[] = {
        {"", TiledPropertyType::String},     {"string", TiledPropertyType::String}, {"int", TiledPropertyType::Int},
        {"float", TiledPropertyType::Float}, {"bool", TiledPropertyType::Bool},     {"color", TiledPropertyType::Color},
        {"file", TiledPropertyType::File},   {"object", TiledPropertyType::Object}, {"class", TiledPropertyType::Class},
    };
    for (const Entry& e : kTypes) {
        if (e.name == s) {
            out = e.type;
            return true;
        }
    }
    return false;
}

}  // namespace

TiledProperties TiledPropertyReader::read(const TiledXml& xml, pugi::xml_node owner, const std::string& what,
                                          const std::string& source) {
    TiledProperties props;
    for (pugi::xml_node block : owner.children("properties")) {
        for (pugi::xml_node p : block.children("property")) { props.items.push_back(readOne(xml, p, what, source)); }
    }
    // Runs once over the collected list, after the last block, rather than block by block.
    props.dedupe();
    return props;
}

TiledProperty TiledPropertyReader::readOne(const TiledXml& xml, pugi::xml_node node, const std::string& what,
                                           const std::string& source) {
    TiledProperty p;
    p.name = node.attribute("name").value();
    p.source = source;
    // Checked before anything else because the later messages use the property's name as their
    // field.
    if (p.name.empty()) { xml.fail(what, "properties", "a property has no name"); }
    const std::string_view typeName = node.attribute("type").value();
    if (!typeFromName(typeName, p.type)) {
        xml.fail(what, p.name, "unknown property type " + TiledXml::quote(typeName));
    }
    p.propertyType = node.attribute("propertytype").value();
    // Multi-line strings are written as the element's text instead of a value attribute.
    pugi::xml_attribute valueAttr = node.attribute("value");
    // The presence of the attribute decides, not its content: an empty value attribute gives empty
    // text and the element's own text is ignored.
    const std::string text = valueAttr ? valueAttr.value() : node.child_value();
    // Throws through xml.fail, so the code after a refused parse never stores the placeholder v.
    auto refuse = [&](const char* expected) {
        xml.fail(what, p.name,
                 std::string(typeName) + " property expects " + expected + ", found " + TiledXml::quote(text));
    };
    switch (p.type) {
    case TiledPropertyType::String:
        p.value = Value(text);
        break;
    case TiledPropertyType::Int: {
        int64_t v = 0;
        if (!TiledXml::parseInt(text, v)) { refuse("an integer"); }
        p.value = Value(v);
        break;
    }
    case TiledPropertyType::Float: {
        double v = 0;
        if (!TiledXml::parseNumber(text, v)) { refuse("a finite number"); }
        p.value = Value(v);
        break;
    }
    case TiledPropertyType::Bool: {
        bool v = false;
        if (!TiledXml::parseBool(text, v)) { refuse("true or false"); }
        p.value = Value(v);
        break;
    }
    case TiledPropertyType::Color: {
        // Tiled writes an unset colour as an empty value.
        if (text.empty()) {
            p.color = Color::clear();
            p.value = Value("");
            break;
        }
        if (!TiledXml::parseColor(text, p.color)) { refuse("a colour #AARRGGBB or #RRGGBB"); }
        // The value holds text rebuilt from the parsed colour, not the text as read; p.color holds
        // the colour itself.
        p.value = Value(TiledXml::formatColor(p.color));
        break;
    }
    case TiledPropertyType::File:
        // Resolved against the file that holds the property, since its reader may work from
        // another folder.
        p.value = Value(xml.resolve(text));
        break;
    case TiledPropertyType::Object: {
        int64_t v = 0;
        if (text.empty()) {
            v = 0;
        } else if (!TiledXml::parseInt(text, v) || v < 0 || v > INT32_MAX) {
            refuse("an object id");
        }
        p.value = Value(v);
        break;
    }
    case TiledPropertyType::Class: {
        // The recursion is bounded because TiledXml::parse refuses documents nested too deeply.
        // Messages about a member name the outermost owner and the member, not the class property
        // between them.
        TiledProperties members = read(xml, node, what, source);
        p.members = std::move(members.items);
        Value::Object o;
        o.reserve(p.members.size());
        // Reads p.members, so it has to follow the move above. Members are kept twice: typed in
        // p.members and as plain name and value pairs in the value.
        for (const TiledProperty& m : p.members) { o.emplace_back(m.name, m.value); }
        p.value = Value(std::move(o));
        break;
    }
    }
    return p;
}

}  // namespace cloudhop
