#include "automation/object.h"

#include <cassert>
#include <typeinfo>

namespace vexil::automation {

namespace {
std::atomic<int64_t> g_live{0};
}

Object::Object() { ++g_live; }
Object::~Object() {
  assert(count_ == 0 && "an automation object was deleted while still referenced");
  --g_live;
}

uint32_t Object::Release() const {
  assert(count_ > 0 && "Release without a matching AddRef");
  const uint32_t left = --count_;
  if (left == 0) delete this;
  return left;
}

std::string Object::ClassName() const { return typeid(*this).name(); }

int64_t Object::LiveObjects() { return g_live.load(); }

}  // namespace vexil::automation
