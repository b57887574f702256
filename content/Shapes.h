#pragma once

#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

// A plain coloured material of the given shader ("Lit" unless told).
std::shared_ptr<engine::Material> Flat(engine::Color c, const char* shader = "Lit");

// A child object drawn as one of the built-in meshes, placed, turned (Euler degrees)
// and scaled in its parent's space.
engine::GameObject* Shape(std::string_view name, engine::Transform* parent, engine::MeshKind kind,
                          engine::Vector3 pos, engine::Vector3 scale,
                          const std::shared_ptr<engine::Material>& m,
                          engine::Vector3 euler = {0, 0, 0});

// A solid slab: a child object with a box collider of `size`, and unless `m` is null
// its look, a box of that size named "Look".
engine::GameObject* Slab(std::string_view name, engine::Transform* parent, engine::Vector3 pos,
                         engine::Vector3 size, const std::shared_ptr<engine::Material>& m);

}  // namespace content
