// Numbered tasks shared out to a few threads, the calling thread one of them.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vexil::estimate {

// Calls run(task, worker) once for each task in [0, tasks), on `threads` threads at most
// (worker 0 is the calling thread; workers are numbered from 0 up); each thread takes the next
// task when it is done with one. Returns when every task has ended; then rethrows the first
// exception a task threw, if any (the tasks not yet started when it was thrown are not run).
template <class Run>
void RunTasks(int threads, size_t tasks, const Run& run) {
  const size_t workers = std::min(static_cast<size_t>(std::max(threads, 1)), tasks);
  std::atomic<size_t> next{0};
  std::mutex failedMutex;
  std::exception_ptr failed;
  auto work = [&](int worker) {
    for (size_t task = next++; task < tasks; task = next++) {
      try {
        run(task, worker);
      } catch (...) {
        const std::lock_guard lock(failedMutex);
        if (!failed) failed = std::current_exception();
        next = tasks;
      }
    }
  };
  std::vector<std::thread> started;
  started.reserve(workers > 0 ? workers - 1 : 0);
  for (size_t i = 1; i < workers; ++i) {
    try {
      started.emplace_back(work, static_cast<int>(i));
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running take the remaining tasks
    }
  }
  work(0);
  for (std::thread& thread : started) thread.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace vexil::estimate
