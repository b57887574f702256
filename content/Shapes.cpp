/*
 * Small builders for coloured materials, drawn shapes and solid slabs, where a slab hands its
 * visible half to Shape.
 */
#include "content/Shapes.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

// Each call makes a new material, so recolouring one result leaves the others alone.
std::shared_ptr<Material> Flat(Color c, const char* shader) {
  auto m = std::make_shared<Material>(shader);
  m->set_color(c);
  return m;
}

GameObject* Shape(std::string_view name, Transform* parent, MeshKind kind, Vector3 pos,
                  Vector3 scale, const std::shared_ptr<Material>& m, Vector3 euler) {
  GameObject* go = GameObject::Create(std::string(name), parent);
  go->transform()->set_localPosition(pos);
  go->transform()->set_localRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
  go->transform()->set_localScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->set_mesh(kind);
  // The material is shared, not cloned here: recolouring `m` later shows on every shape built with
  // it.
  r->set_sharedMaterial(m);
  return go;
}

GameObject* Slab(std::string_view name, Transform* parent, Vector3 pos, Vector3 size,
                 const std::shared_ptr<Material>& m) {
  GameObject* go = GameObject::Create(std::string(name), parent);
  go->transform()->set_localPosition(pos);
  go->AddComponent<BoxCollider>()->set_size(size);
  // The size goes to the child's scale, not the slab's: at {4, 1, 2} the slab's own scale stays
  // untouched, so other children put under it are not stretched.
  if (m) Shape("Look", go->transform(), MeshKind::Box, {0, 0, 0}, size, m);
  return go;
}

}  // namespace content
