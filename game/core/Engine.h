#pragma once

// The game's code is written against the engine's names unqualified, as component
// code in a game engine reads.
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Find.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {
using namespace ::engine;
}  // namespace game
