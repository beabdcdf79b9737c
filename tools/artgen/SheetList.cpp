/*
 * For each sheet in the section, reads the cell size and pivot, paints the frames tag by tag into
 * one SpriteSheet, then adds its PNG and JSON to the output under the same base name.
 */
#include "artgen/SheetList.h"

#include "artgen/SpriteSheet.h"

namespace cloudhop {

void emitSheetList(const SourceObject& section, const FramePainter& paint, OutputSet& out) {
    for (const std::string& name : section.keys()) {
        const SourceObject s = section.object(name);
        const int w = s.integer("width"), h = s.integer("height");
        SpriteSheet sheet(name, w, h, s.integer("columns", 8));
        // Things that sit on the ground (blocks, springs, spikes) stand on their origin.
        const std::string pivot = s.string("pivot", "center");
        // The pivot's y runs upwards, so (0.5, 0) is the middle of the bottom edge; "center"
        // leaves the sheet's default untouched.
        if (pivot == "bottom") {
            sheet.setPivot(0.5, 0);
        } else if (pivot != "center") {
            s.fail("pivot", "is 'center' or 'bottom', got '" + pivot + "'");
        }
        for (const SourceObject& tag : s.objects("tags")) {
            const int frames = tag.integer("frames");
            // With no frames, addTag would record a last index one below the first.
            if (frames < 1) { tag.fail("frames", "must be at least 1"); }
            std::vector<PixelCanvas> list;
            for (int f = 0; f < frames; ++f) { list.push_back(paint(name, tag.string("name"), f, frames, w, h)); }
            sheet.addTag(tag.string("name"), list, tag.integer("ms"), tag.string("data", ""));
        }
        out.add("assets/sprites/" + name + ".png", sheet.png());
        out.addText("assets/sprites/" + name + ".json", sheet.json());
    }
}

}  // namespace cloudhop
