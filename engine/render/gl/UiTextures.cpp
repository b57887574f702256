/*
 * Holds one process-wide map from name to texture and id, which widget drawing queries through
 * Find. Find takes a sprite to either the id or the name lookup. The methods share that map
 * without a lock, so calls must not overlap across threads. Lookups hand out shared ownership, so
 * a texture already fetched outlives its removal here.
 */
#include "engine/render/gl/UiTextures.h"

#include <map>
#include <stdexcept>

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {
struct Entry {
  int id;
  std::shared_ptr<Texture2D> texture;
};
struct Registry {
  std::map<std::string, Entry, std::less<>> byName;
  int nextId = 1;
};
Registry& Get() {
  static Registry* registry = new Registry();  // never freed: textures may outlive exit order
  return *registry;
}
}  // namespace

int UiTextures::Register(std::string name, std::shared_ptr<Texture2D> texture) {
  if (name.empty()) throw std::invalid_argument("UiTextures::Register: the name is empty");
  if (!texture) throw std::invalid_argument("UiTextures::Register: '" + name + "' has no texture");
  Registry& r = Get();
  auto it = r.byName.find(name);
  if (it != r.byName.end()) {
    it->second.texture = std::move(texture);
    return it->second.id;
  }
  // Ids keep rising across Unregister and Clear, so a removed id is not handed out again: register
  // a and b, remove a, register a again, and it gets 3.
  const int id = r.nextId++;
  r.byName.emplace(std::move(name), Entry{id, std::move(texture)});
  return id;
}

void UiTextures::Unregister(std::string_view name) {
  Registry& r = Get();
  auto it = r.byName.find(name);
  if (it != r.byName.end()) r.byName.erase(it);
}

void UiTextures::Clear() {
  Get().byName.clear();
}

std::shared_ptr<Texture2D> UiTextures::FindById(int id) {
  for (const auto& [name, e] : Get().byName)
    if (e.id == id) return e.texture;
  return nullptr;
}

std::shared_ptr<Texture2D> UiTextures::FindByName(std::string_view name) {
  Registry& r = Get();
  auto it = r.byName.find(name);
  return it != r.byName.end() ? it->second.texture : nullptr;
}

std::shared_ptr<Texture2D> UiTextures::Find(const Sprite* sprite) {
  if (!sprite) return nullptr;
  // A non-zero id decides alone: if it is not registered the result is null, even when textureName
  // would match.
  if (sprite->textureId != 0) return FindById(sprite->textureId);
  if (!sprite->textureName.empty()) return FindByName(sprite->textureName);
  return nullptr;
}

}  // namespace engine
