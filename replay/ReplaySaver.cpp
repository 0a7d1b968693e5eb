// The replay worker and the main thread's side of it.
#include "replay/ReplaySaver.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayFolder.h"

// Passes runs from the main thread to one worker that encodes and writes them. submitRun and
// keepRun queue a job with the folder as it is at that moment, work takes the jobs in order, and
// endFrame logs their outcomes. mutex_ guards the queue, the outcomes, the written list and both
// flags, but not lastRun_ or folder_, which the worker does not touch.
ReplaySaver::ReplaySaver(eng::Engine& engine) : EngineModule(engine), worker_([this] { work(); }) {}

ReplaySaver::~ReplaySaver() {
  {
    std::lock_guard lock(mutex_);
    // Jobs still queued are written before the join returns, because work leaves only once the
    // queue is empty.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

std::filesystem::path ReplaySaver::folder() const {
  if (!folder_.empty()) return folder_;
  const std::filesystem::path& data = engine().app().persistentDataPath();
  return data.empty() ? data : data / "replays";
}

void ReplaySaver::submitRun(std::shared_ptr<const Replay> run) {
  if (!run) return;
  lastRun_ = run;
  if (folder().empty()) return;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(run), folder(), false});
  }
  wake_.notify_one();
}

void ReplaySaver::keepRun(std::shared_ptr<const Replay> run) {
  if (!run || folder().empty()) return;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(run), folder(), true});
  }
  wake_.notify_one();
}

void ReplaySaver::waitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: a job leaves it before it is encoded and written, and busy_
  // covers that time.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<std::filesystem::path> ReplaySaver::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

void ReplaySaver::endFrame() {
  std::vector<Outcome> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(outcomes_);
  }
  for (const Outcome& o : done) {
    if (!o.error.empty()) eng::logWarning("replay not saved: " + o.error);
    else eng::logInfo("replay saved " + o.file.filename().string() + (o.best ? " (best)" : ""));
  }
}

void ReplaySaver::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Encoding and writing run unlocked, so the main thread can queue more runs meanwhile.
    lock.unlock();

    Outcome o;
    const std::string bytes = encodeReplay(*job.run);
    const ReplayFolder folder(job.folder);
    if (bytes.empty()) o.error = "the run could not be compressed";
    else if (job.keep) {
      if (auto kept = folder.keep(job.run->header, bytes, o.error)) o.file = *kept;
    } else {
      const ReplayFolder::Written w = folder.writeRun(job.run->header, bytes);
      o.file = w.run;
      o.best = w.best;
      o.error = w.error;
    }

    lock.lock();
    if (o.error.empty()) written_.push_back(o.file);
    outcomes_.push_back(std::move(o));
    // Cleared under the same lock that adds the file, so whoever waitIdle releases finds it in
    // written().
    busy_ = false;
    idle_.notify_all();
  }
}
