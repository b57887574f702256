/*
 * Connects a component's life cycle to RenderWorld's lists and holds what is drawn: mesh, material
 * and blend weights. Visibility has two sources: a watched renderer stores the last answer and
 * sends messages when it changes, while an active unwatched one asks RenderWorld on demand. World
 * bounds are cached against the transform's change stamp, and a private material is made on the
 * first call to material().
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace engine {

MeshRenderer::MeshRenderer() : mesh_(Mesh::Primitive(MeshKind::Box)) {
  RenderWorld::Register(this);
}
// Deactivation may already have happened in OnComponentDestroy or OnActivation, so
// DeactivateRenderer gets called for renderers that are no longer listed.
MeshRenderer::~MeshRenderer() {
  RenderWorld::DeactivateRenderer(this);
  RenderWorld::Unregister(this);
}

void MeshRenderer::OnActivation(bool active) {
  if (active) {
    RenderWorld::ActivateRenderer(this);
    return;
  }
  RenderWorld::DeactivateRenderer(this);
  SetVisible(false);
}

void MeshRenderer::OnVisibilityListeners(bool any) {
  if (activeIndex_ < 0) return;  // active again, it is filed by what it then has
  if (any) {
    // It takes over the answer it would have given when asked, without messages: the
    // newcomer hears of changes from the next pass on.
    visible_ = RenderWorld::SeenInLastPass(this);
    RenderWorld::WatchRenderer(this);
  } else {
    // An unwatched active renderer no longer reads visible_. Clearing it keeps a stale true from
    // surfacing, or from sending a message, when the object is deactivated later.
    RenderWorld::UnwatchRenderer(this);
    visible_ = false;
  }
}

bool MeshRenderer::isVisible() const {
  // While inactive the stored flag answers, which OnActivation(false) has set to false.
  if (watchedIndex_ >= 0 || activeIndex_ < 0) return visible_;
  return RenderWorld::SeenInLastPass(this);
}

void MeshRenderer::OnComponentDestroy() {
  RenderWorld::DeactivateRenderer(this);
}

bool MeshRenderer::isActiveAndEnabled() const {
  return enabled_ && born_ && gameObject_ && gameObject_->activeInHierarchy();
}

void MeshRenderer::set_mesh(MeshKind kind) {
  // Caught here so that the mistake logs an error and keeps the current mesh, where
  // Mesh::Primitive would throw.
  if (kind == MeshKind::Custom) {
    Debug::LogError("MeshRenderer::set_mesh: give a custom mesh itself, not the Custom kind");
    return;
  }
  set_mesh(Mesh::Primitive(kind));
}

void MeshRenderer::set_mesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  // The cache is keyed to the transform's stamp, which a new mesh does not change.
  boundsValid_ = false;
  // Slots from earlier meshes stay with their weights, so a slot index here can differ from the
  // shape's index in the mesh; look it up by name.
  if (mesh_)
    for (const Mesh::BlendShape& s : mesh_->blendShapes()) AddBlendShape(s.name);
}

Bounds MeshRenderer::localBounds() const {
  return mesh_ ? mesh_->bounds() : Bounds();
}

Bounds MeshRenderer::bounds() const {
  const Transform* t = transform();
  if (boundsValid_ && boundsStamp_ == t->changeStamp()) return worldBounds_;
  const Bounds local = localBounds();
  const Matrix4x4 m = t->localToWorldMatrix();
  // The box around the eight transformed corners, without walking them: each world
  // half-extent is the local half-extents weighed by the absolute rotation-and-scale
  // column entries of its row. This runs for every renderer that moved, every frame.
  const Vector3 e = local.extents;
  Bounds out;
  out.center = m.MultiplyPoint3x4(local.center);
  // The matrix is stored by columns, so entries 0, 4 and 8 form the x row. A quarter turn about y
  // at scale 1 takes extents (1, 2, 3) to (3, 2, 1). Absolute values stop opposite signs from
  // cancelling.
  out.extents =
      Vector3(std::fabs(m.m[0]) * e.x + std::fabs(m.m[4]) * e.y + std::fabs(m.m[8]) * e.z,
              std::fabs(m.m[1]) * e.x + std::fabs(m.m[5]) * e.y + std::fabs(m.m[9]) * e.z,
              std::fabs(m.m[2]) * e.x + std::fabs(m.m[6]) * e.y + std::fabs(m.m[10]) * e.z);
  worldBounds_ = out;
  boundsStamp_ = t->changeStamp();
  boundsValid_ = true;
  return out;
}

void MeshRenderer::set_sharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  // Drops ownership even if the renderer's own copy is passed back in, so the next material() call
  // copies again.
  ownsMaterial_ = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
  if (!ownsMaterial_) {
    // The copy has its own colours and floats, but its texture entries point to the same textures.
    auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    copy->name += " (Instance)";
    material_ = std::move(copy);
    ownsMaterial_ = true;
  }
  return material_;
}

void MeshRenderer::set_material(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  // Null is not owned, so material() will then create a fresh one.
  ownsMaterial_ = material_ != nullptr;
}

int MeshRenderer::AddBlendShape(std::string name) {
  int existing = GetBlendShapeIndex(name);
  if (existing >= 0) return existing;
  blendShapes_.push_back({std::move(name), 0.0f});
  return blendShapeCount() - 1;
}

int MeshRenderer::GetBlendShapeIndex(std::string_view name) const {
  for (std::size_t i = 0; i < blendShapes_.size(); ++i)
    if (blendShapes_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool MeshRenderer::CheckShapeIndex(int index) const {
  if (index >= 0 && index < blendShapeCount()) return true;
  Debug::LogError(Format("MeshRenderer '{0}': blend shape index {1} is out of range (0..{2})",
                         gameObject_ ? name() : std::string("?"), index, blendShapeCount() - 1));
  return false;
}

const std::string& MeshRenderer::GetBlendShapeName(int index) const {
  // A static, since the function returns a reference. For a valid index the reference points into
  // the slot list, and adding a shape can invalidate it.
  static const std::string none;
  return CheckShapeIndex(index) ? blendShapes_[index].name : none;
}

float MeshRenderer::GetBlendShapeWeight(int index) const {
  return CheckShapeIndex(index) ? blendShapes_[index].weight : 0.0f;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (CheckShapeIndex(index)) blendShapes_[index].weight = weight;
}

void MeshRenderer::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Stored before the messages go out, so a handler that asks sees the new state.
  visible_ = visible;
  // Handlers may destroy or disable behaviours, so the targets are collected first as Refs and
  // checked again just before each call.
  std::vector<Ref<Behaviour>> targets;
  for (Behaviour* b : gameObject_->GetComponents<Behaviour>()) targets.emplace_back(b);
  for (const Ref<Behaviour>& ref : targets) {
    Behaviour* b = ref.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    if (visible)
      b->OnBecameVisible();
    else
      b->OnBecameInvisible();
  }
}

}  // namespace engine
