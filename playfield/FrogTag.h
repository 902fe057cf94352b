#pragma once
// Every trigger of the play field reacts only to the frog, known by its tag.

#include "host/Physics.h"

namespace plimo {

constexpr const char* FROG_TAG = "FROG";
inline bool IsFrog(const host::Collider2D& c) { return c.object().tag == FROG_TAG; }

}  // namespace plimo
