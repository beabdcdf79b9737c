#pragma once
// Loaded content that components can point at by name: templates, sprites, sound clips, animator
// controllers. Assets are owned by the asset cache and outlive every scene, so plain const pointers
// to them are safe.
#include <string>

namespace cloudhop {

class Asset {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class Template;
class Sprite;
class AudioClip;
class AnimatorController;

}  // namespace cloudhop
