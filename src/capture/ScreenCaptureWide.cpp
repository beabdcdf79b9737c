/*
 * Turns key presses into named screenshot requests: start and update choose a file name and
 * capture passes it to the platform, or drops the request when there is no platform. Slot names
 * are built at the key press, so they follow the screen size of that moment.
 */
#include "capture/ScreenCaptureWide.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"

namespace cloudhop {

namespace {
constexpr float kWidePhone = 2.0f;
constexpr float kPhone = 1.55f;
// Position sets the slot number: A saves slot 1, H slot 8.
constexpr Key kSlotKeys[] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H};
}  // namespace

void ScreenCaptureWide::describe(Describe<ScreenCaptureWide>&) {}

const char* ScreenCaptureWide::shapeSuffix(float width, float height) {
    const float r = width / height;  // NaN fails both tests below and counts as a tablet
    // The wider bound has to be tested first, as such a ratio passes the next test too. 2436 by
    // 1125 is about 2.17, a PhoneX; 1920 by 1080 is about 1.78, a Phone.
    if (r >= kWidePhone) { return "PhoneX"; }
    if (r >= kPhone) { return "Phone"; }
    return "Tablet";
}

std::string ScreenCaptureWide::slotFileName(int slot, float width, float height) {
    return "/" + std::to_string(slot) + "_" + shapeSuffix(width, height) + ".png";
}

void ScreenCaptureWide::capture(const std::string& name) {
    if (Platform* p = world().services().platform) { p->saveScreenshot(name); }
}

void ScreenCaptureWide::start() { capture(kIconFile); }

void ScreenCaptureWide::update() {
    const Input* input = world().services().input;
    if (!input) { return; }
    if (input->getKeyDown(Key::I)) { capture(kIconFile); }
    if (input->getKeyDown(Key::J)) { capture(kFeatureFile); }
    for (int i = 0; i < static_cast<int>(std::size(kSlotKeys)); ++i) {
        if (!input->getKeyDown(kSlotKeys[i])) { continue; }
        const RenderSystem* render = world().services().render;
        const Vec2 screen = render ? render->screenSize() : Vec2{};
        capture(slotFileName(i + 1, screen.x, screen.y));
    }
}

CLOUDHOP_COMPONENT(ScreenCaptureWide)

}  // namespace cloudhop
