/*
 * Registers the image component and exposes its picture, tint, fill and slicing settings to
 * reflection by name; no drawing happens here.
 */
#include "engine/ui/UiImage.h"

#include "engine/core/Reflection.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(UiImage)

void UiImage::describe(Describe<UiImage>& d) {
    d.field("sprite", &UiImage::sprite)
        .field("color", &UiImage::color)
        .field("fillAmount", &UiImage::fillAmount)
        .field("preserveAspect", &UiImage::preserveAspect)
        .field("sliced", &UiImage::sliced);
}

}  // namespace cloudhop
