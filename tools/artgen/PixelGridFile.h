#pragma once
// Hand-drawn pixel art as text: a key block maps characters to palette colours, then each picture is
// a grid of those characters. Small icons read best drawn pixel by pixel, so they live in this form.
//
//   key
//     . clear
//     K outline
//   end
//   icon heart
//   .KK..KK.
//   ...
//   end
#include <map>
#include <string>
#include <vector>

#include "artgen/Palette.h"
#include "artgen/PixelCanvas.h"

namespace cloudhop {

class PixelGridFile {
public:
    /// Parses the text; throws ContentError (file, picture or line, problem) for unknown characters,
    /// ragged rows, missing "end" or colours absent from the palette.
    static PixelGridFile parse(const std::string& text, const std::string& file, const Palette& palette);

    /// The named picture; throws ContentError when absent.
    const PixelCanvas& operator[](const std::string& name) const;
    std::vector<std::string> names() const { return order_; }

private:
    std::string file_;
    std::map<std::string, PixelCanvas> pictures_;
    std::vector<std::string> order_;
};

}  // namespace cloudhop
