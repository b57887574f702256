#pragma once

// Everything in the engine's maths library.
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Glm.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
