#include "composer/render_batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "composer/frame_threads.h"
#include "qorlib.h"

namespace {

using Clock = std::chrono::steady_clock;

// The composer's render state and the framework's image slots are one set
// per process, so sources render at once only in processes of their own:
// this process renders on its calling thread alone, and the threads that
// drive the render processes only pass numbers and answers.

// What each finished source came to, reported in the sources' order: a line
// per source, or on a terminal a progress line with the failures above it.
class BatchReport {
 public:
  BatchReport(const CommandLine& command, const RenderFiles& files, const std::vector<RenderJob>& jobs)
      : command_(command),
        files_(files),
        jobs_(jobs),
        progress_(files.terminal && files.printInPlace && jobs.size() > 1),
        outcomes_(jobs.size()),
        start_(Clock::now()) {}

  void Done(size_t index, std::string reason) {
    std::lock_guard<std::mutex> hold(lock_);
    outcomes_[index] = std::move(reason);
    ++done_;
    for (; next_ < outcomes_.size() && outcomes_[next_]; ++next_) Report(jobs_[next_], *outcomes_[next_]);
    if (progress_) ShowProgress(false);
  }

  bool AnyFailed() const { return failed_ > 0; }

  void Finish() {
    std::lock_guard<std::mutex> hold(lock_);
    if (progress_) {
      ShowProgress(true);
      files_.printInPlace("\n");
    }
  }

 private:
  void Report(const RenderJob& job, const std::string& reason) {
    if (!reason.empty()) {
      ++failed_;
      ClearProgress();
      files_.printError(std::string(files_.program) + ": " + job.name + ": " + reason);
    } else if (!progress_) {
      files_.print(job.name + " -> " + job.target + " (" + std::to_string(command_.start.width) + "x" +
                   std::to_string(command_.start.height) + ")");
    }
  }

  void ClearProgress() {
    if (shown_ == 0) return;
    std::string blank(shown_ + 2, ' ');
    blank.front() = blank.back() = '\r';
    files_.printInPlace(blank);
    shown_ = 0;
  }

  // "rendered 12 of 64 files, 9.8 files/s, 5 s left"; at the end the time taken.
  void ShowProgress(bool final) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const double rate = seconds > 0 ? done_ / seconds : 0;
    char text[160];
    if (final)
      std::snprintf(text, sizeof text, "rendered %zu of %zu files in %.1f s, %.1f files/s", done_, jobs_.size(),
                    seconds, rate);
    else if (rate > 0)
      std::snprintf(text, sizeof text, "rendered %zu of %zu files, %.1f files/s, %.0f s left", done_, jobs_.size(),
                    rate, (jobs_.size() - done_) / rate);
    else
      std::snprintf(text, sizeof text, "rendered %zu of %zu files", done_, jobs_.size());
    std::string line = "\r";
    line += text;
    const size_t length = line.size() - 1;
    // Spaces cover what a longer line before left on the screen.
    if (shown_ > length) line.append(shown_ - length, ' ');
    files_.printInPlace(line);
    shown_ = length;
  }

  const CommandLine& command_;
  const RenderFiles& files_;
  const std::vector<RenderJob>& jobs_;
  const bool progress_;  // a batch on a terminal: one line redrawn in place
  std::mutex lock_;
  std::vector<std::optional<std::string>> outcomes_;
  size_t next_ = 0;  // the first source not yet reported
  size_t done_ = 0;
  size_t failed_ = 0;
  size_t shown_ = 0;  // characters of the progress line on the screen
  Clock::time_point start_;
};

// The frame threads of a process of the batch: where several processes
// render at once they keep every processor busy, so each frame takes one
// thread unless --threads says otherwise.
int FrameThreadsInABatch(const CommandLine& command, bool severalProcesses) {
  return command.start.threads != 0 || !severalProcesses ? command.start.threads : 1;
}

// The lines between a batch and its render processes: the batch sends a
// source's number, the process answers with the number, a tab and the
// reason it failed (nothing when written). A reason is one line.
std::string Answer(size_t index, std::string reason) {
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  std::replace(reason.begin(), reason.end(), '\r', ' ');
  return std::to_string(index) + "\t" + reason;
}

bool ParseIndex(const std::string& text, size_t count, size_t& index) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  index = static_cast<size_t>(std::stoul(text));
  return index < count;
}

// A render process: answers each number it is sent with what that source came to.
int ServeBatch(const CommandLine& command, const RenderFiles& files, const std::vector<RenderJob>& jobs, int format) {
  QOR_SetPngThreads(1);  // one of several processes rendering at once
  const FrameThreadsScope threads(FrameThreadsInABatch(command, true));
  for (std::string line; files.takeJob(line);) {
    size_t index = 0;
    if (!ParseIndex(line, jobs.size(), index)) return ExitBadUsage;
    files.answerJob(Answer(index, RenderSource(command, files, jobs[index], format)));
  }
  return ExitDone;
}

// Sends the render process `index` and waits for its answer; false when the
// process is gone (the source is then reported failed).
bool RenderThere(RenderWorker& worker, size_t index, std::string& reason) {
  std::string line;
  if (!worker.Send(std::to_string(index)) || !worker.Receive(line)) return false;
  const size_t tab = line.find('\t');
  size_t answered = 0;
  if (tab == std::string::npos || !ParseIndex(line.substr(0, tab), SIZE_MAX, answered) || answered != index)
    return false;
  reason = line.substr(tab + 1);
  return true;
}

}  // namespace

int RunRenderJobs(const CommandLine& command, const RenderFiles& files, const std::vector<RenderJob>& jobs,
                  int format) {
  if (command.renderWorker) return files.takeJob ? ServeBatch(command, files, jobs, format) : ExitBadUsage;
  BatchReport report(command, files, jobs);
  // A later source whose output an earlier one already wrote is refused;
  // one whose earlier namesake failed is written. Such later namesakes wait
  // until the first of each name is done, and then go one by one here.
  std::vector<size_t> firsts, later;
  {
    std::set<std::string> seen;
    for (size_t i = 0; i < jobs.size(); ++i) (seen.insert(jobs[i].key).second ? firsts : later).push_back(i);
  }
  std::set<std::string> written;
  std::mutex writtenLock;
  auto finished = [&](size_t i, std::string reason) {
    if (reason.empty()) {
      std::lock_guard<std::mutex> hold(writtenLock);
      written.insert(jobs[i].key);
    }
    report.Done(i, std::move(reason));
  };
  std::vector<size_t> here;  // rendered in this process, one after another
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const size_t processes = std::min<size_t>(command.jobs > 0 ? static_cast<size_t>(command.jobs) : processors,
                                            firsts.size());
  const FrameThreadsScope threads(FrameThreadsInABatch(command, processes > 1 && files.startWorker));
  if (processes > 1 && files.startWorker) {
    // Each file's PNG on one thread: the batch keeps every processor busy.
    QOR_SetPngThreads(1);
    // This process renders too, from the first source on, while the render
    // processes start (a Wine process takes about 100 ms to), and takes
    // whatever sources a render process that cannot start leaves.
    std::atomic<size_t> next{0};
    auto drive = [&] {
      std::unique_ptr<RenderWorker> worker = files.startWorker();
      for (size_t taken; worker && (taken = next.fetch_add(1)) < firsts.size();) {
        const size_t i = firsts[taken];
        std::string reason;
        if (RenderThere(*worker, i, reason)) {
          finished(i, std::move(reason));
          continue;
        }
        // The process ended under this source (it crashed, say): the source
        // is named, and a fresh process takes the rest.
        finished(i, "the render process ended while rendering it");
        worker = files.startWorker();
      }
    };
    std::vector<std::thread> drivers;
    try {
      for (size_t k = 1; k < processes; ++k) drivers.emplace_back(drive);
    } catch (...) {
      // Fewer render processes than asked: those there are share the sources.
    }
    for (size_t taken; (taken = next.fetch_add(1)) < firsts.size();)
      finished(firsts[taken], RenderSource(command, files, jobs[firsts[taken]], format));
    for (std::thread& t : drivers) t.join();
    QOR_SetPngThreads(0);
  } else {
    here = firsts;
  }
  here.insert(here.end(), later.begin(), later.end());
  std::sort(here.begin(), here.end());
  for (size_t i : here) {
    const std::string& key = jobs[i].key;
    finished(i, written.count(key) ? "its output " + jobs[i].target + " is taken by an earlier source"
                                   : RenderSource(command, files, jobs[i], format));
  }
  report.Finish();
  return report.AnyFailed() ? ExitSomeFailed : ExitDone;
}
