/*
 * Two process-wide atomic counters, which threads can change without a lock; the library is idle
 * when both read zero.
 */
#include "windows/com/bridge/object_count.h"

#include <atomic>

namespace vexil::com {

namespace {
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};
}  // namespace

void ObjectCreated() { ++g_objects; }
void ObjectDestroyed() { --g_objects; }
void LockModule() { ++g_locks; }
void UnlockModule() { --g_locks; }
bool ModuleIsIdle() { return g_objects.load() == 0 && g_locks.load() == 0; }

}  // namespace vexil::com
