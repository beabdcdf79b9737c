#pragma once
// Turns one section of sprites.json (sheet name -> size, columns, tags with frame counts and timings)
// into sprite sheets, asking a painter for every frame. Each painter owns a section, so adding a sheet
// means one entry in the sources and one shape in its painter.
#include <functional>
#include <string>

#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"
#include "common/SourceObject.h"

namespace cloudhop {

/// Paints frame `frame` of `frames` of tag `tag` of sheet `sheet`, `w` × `h` px.
using FramePainter =
    std::function<PixelCanvas(const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h)>;

/// Writes assets/sprites/NAME.png and .json for every sheet of `section`.
void emitSheetList(const SourceObject& section, const FramePainter& paint, OutputSet& out);

}  // namespace cloudhop
