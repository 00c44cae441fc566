#include "automation/object.h"

#include <array>
#include <cassert>
#include <typeinfo>

namespace vexil::automation {

namespace {

// The live-object count, spread over counters of a cache line each: a thread keeps to one of
// them, so that threads building objects side by side (the estimate reader does) do not contend
// for one line on every object made or deleted. The sum over them is the count.
constexpr uint32_t kCounterSlots = 64;
struct alignas(64) Counter {
  std::atomic<int64_t> value{0};
};
std::array<Counter, kCounterSlots> g_live;
std::atomic<uint32_t> g_nextSlot{0};

// The calling thread's counter, handed out round robin on its first use. A plain integer per
// thread, so that nothing is left to destroy when a thread ends (a DLL may be unloaded first).
std::atomic<int64_t>& OwnCounter() {
  thread_local uint32_t slot = kCounterSlots;
  if (slot == kCounterSlots) slot = g_nextSlot.fetch_add(1, std::memory_order_relaxed) % kCounterSlots;
  return g_live[slot].value;
}

}  // namespace

Object::Object() { OwnCounter().fetch_add(1, std::memory_order_relaxed); }
Object::~Object() {
  assert(count_ == 0 && "an automation object was deleted while still referenced");
  OwnCounter().fetch_sub(1, std::memory_order_relaxed);
}

uint32_t Object::Release() const {
  assert(count_ > 0 && "Release without a matching AddRef");
  const uint32_t left = --count_;
  if (left == 0) delete this;
  return left;
}

std::string Object::ClassName() const { return typeid(*this).name(); }

int64_t Object::LiveObjects() {
  int64_t live = 0;
  for (const Counter& counter : g_live) live += counter.value.load(std::memory_order_relaxed);
  return live;
}

}  // namespace vexil::automation
