#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;

// Draws a mesh with a material at its object's transform. Visibility is worked out
// each frame in the Render phase (see RenderWorld): a renderer is visible while it is
// enabled, on an active object, has a mesh, and its world bounds touch the frustum of
// at least one enabled camera that counts for visibility and whose cullingMask holds
// its layer. Each change sends
// OnBecameVisible / OnBecameInvisible to the enabled behaviours on its object; a new
// renderer starts invisible. The pass walks only the renderers whose objects have a
// behaviour that overrides one of those messages; any other renderer answers
// isVisible() when asked, by the same rule against the cameras as the last pass saw
// them.
class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  // Unlike a behaviour's, this flag sends no messages: it only says whether to draw.
  bool enabled() const { return enabled_; }
  void set_enabled(bool value) { enabled_ = value; }
  // Enabled, fully built and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool isVisible() const;

  // = the Box primitive.
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  MeshKind meshKind() const { return mesh_ ? mesh_->kind() : MeshKind::Custom; }
  void set_mesh(MeshKind kind);
  // Null draws nothing. Blend shapes of the mesh get a weight slot each (by name).
  void set_mesh(std::shared_ptr<const Mesh> mesh);

  // The mesh's bounds in object space; an empty box at the origin without a mesh.
  Bounds localBounds() const;
  // The world-space box around the transformed local bounds.
  Bounds bounds() const;

  // The material as assigned, possibly shared with other renderers; null draws with
  // the backend's default.
  std::shared_ptr<Material> sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: the first call replaces the shared one with a copy
  // named "<name> (Instance)" (a fresh "Lit" material when there was none), so changes
  // affect this renderer only; sharedMaterial() then returns the copy too.
  std::shared_ptr<Material> material();
  // Takes the material as this renderer's own: material() will not copy it.
  void set_material(std::shared_ptr<Material> material);

  // Multiplies the material's colour for this renderer only, without copying the
  // material; = white.
  Color instanceColor = Color::white;

  // Named weights (0..100 by convention, not clamped) the backend applies to the
  // mesh's blend shapes of the same name. Adding an existing name returns its index.
  int AddBlendShape(std::string name);
  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  // -1 when there is no such shape.
  int GetBlendShapeIndex(std::string_view name) const;
  // An index outside 0..count-1 logs an error (and reads as "" or 0).
  const std::string& GetBlendShapeName(int index) const;
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);

 protected:
  // Only renderers on active objects are walked each frame.
  void OnActivation(bool active) override;
  void OnComponentDestroy() override;
  void OnVisibilityListeners(bool any) override;

 private:
  friend class RenderWorld;
  bool CheckShapeIndex(int index) const;
  void SetVisible(bool visible);

  struct Shape {
    std::string name;
    float weight = 0.0f;
  };

  bool enabled_ = true;
  bool visible_ = false;
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  std::vector<Shape> blendShapes_;

  int activeIndex_ = -1;   // place in RenderWorld's list of active renderers
  int watchedIndex_ = -1;  // place in its list of those the visibility pass walks
  mutable bool boundsValid_ = false;
  mutable uint64_t boundsStamp_ = 0;
  mutable Bounds worldBounds_;
};

}  // namespace engine
