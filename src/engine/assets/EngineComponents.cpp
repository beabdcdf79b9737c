/*
 * Fills the shared ComponentRegistry with the engine's component types, each under the text name
 * that content uses for it. Instantiator looks these names up while it builds objects, so this has
 * to run before the first template or level object is built.
 */
#include "engine/assets/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TilemapCollider.h"
#include "engine/physics/TriggerCounter.h"
#include "engine/platform/HouseAdView.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ReleaseHeldInput.h"
#include "engine/ui/TouchControlsVisibility.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace cloudhop {

// The strings are part of the content format: a template that lists "UiText" gets its component
// through the entry made here, and a name without an entry ends in a ContentError about an unknown
// component type. Renaming a class can leave its string alone, but changing a string breaks
// content that uses the old one.
void registerEngineComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<Collider>("Collider");
    r.add<BoxCollider>("BoxCollider");
    r.add<CircleCollider>("CircleCollider");
    r.add<PolygonCollider>("PolygonCollider");
    r.add<EdgeCollider>("EdgeCollider");
    r.add<TilemapCollider>("TilemapCollider");
    r.add<Rigidbody>("Rigidbody");
    r.add<SpringJoint>("SpringJoint");
    r.add<TriggerCounter>("TriggerCounter");
    r.add<Camera>("Camera");
    r.add<SpriteRenderer>("SpriteRenderer");
    r.add<LineRenderer>("LineRenderer");
    r.add<TileLayerRenderer>("TileLayerRenderer");
    r.add<Animator>("Animator");
    r.add<AudioSource>("AudioSource");
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<UiText>("UiText");
    r.add<UiImage>("UiImage");
    r.add<UiButton>("UiButton");
    r.add<TouchControlsVisibility>("TouchControlsVisibility");
    r.add<ReleaseHeldInput>("ReleaseHeldInput");
    r.add<HouseAdView>("HouseAdView");
}

}  // namespace cloudhop
