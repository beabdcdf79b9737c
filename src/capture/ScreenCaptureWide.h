#pragma once
// A developer tool for store listings: saves PNG screenshots into the data folder, named by a slot and
// by the shape of the screen (wide phone, phone, tablet), plus an icon and a feature image. It takes the
// icon once before its first frame; keys I, J and A to H take the others. `--store-screenshots` adds it
// to every scene, so its keys never fight the player's in normal play.
#include <string>

#include "engine/core/Component.h"

namespace cloudhop {

class ScreenCaptureWide : public Component {
public:
    /// "PhoneX" from a ratio of 2.0, "Phone" from 1.55, otherwise (and for a ratio that is not a number)
    /// "Tablet". The ratio and the bound are single precision.
    static const char* shapeSuffix(float width, float height);
    /// "/3_Phone.png" and the like, for slot 1..8.
    static std::string slotFileName(int slot, float width, float height);

    static constexpr const char* kIconFile = "/Icon1024.png";
    static constexpr const char* kFeatureFile = "/FratureImage.png";

    static void describe(Describe<ScreenCaptureWide>& d);
    void start() override;
    void update() override;

private:
    void capture(const std::string& name);
};

}  // namespace cloudhop
