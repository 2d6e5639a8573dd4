// The writer thread: the player's files are written here, off the frame.
// Game code queues a path and its bytes (or how to merge them with the file
// on disk); the thread writes them atomically one after another, tries a
// failed write again a few times, and leaves its reports for the game's
// thread to log (the log is not shared between threads).
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/platform_state.h"
#include "platform/system.h"
#include "platform/user_files.h"

namespace {

#ifdef QUORVEL_ONE_THREAD
constexpr bool kWriterThread = false;
#else
constexpr bool kWriterThread = true;
#endif

constexpr int kTries = 4;
// The wait before the second, third and fourth try.
constexpr int kRetryWaitMs[kTries - 1] = {50, 250, 1000};

struct WriteJob {
    std::string path;                          // the file; for a chosen write, the lock
    std::shared_ptr<const std::string> bytes;  // or, for a merged file:
    UserFileMerge merge;
    std::size_t max_bytes = 0;
    std::function<void()> written;  // a merged file is on disk
    UserFileChooser choose;         // a chosen write: where `bytes` go
};

// A chosen write stands for every file of its lock's folder: its target is
// not known until it is written.
bool Covers(const std::string& job_path, bool chosen, const std::string& path) {
    if (!chosen) return job_path == path;
    const std::size_t slash = job_path.rfind('/');
    return slash != std::string::npos && path.compare(0, slash + 1, job_path, 0, slash + 1) == 0;
}

// A line for the log: each file's reports are a kind of their own, so one
// file's failures never leave out another's, and a write given up is always said.
struct WriterReport {
    std::string file;
    std::string line;
    bool must_say = false;
};

struct Writer {
    std::mutex mutex;
    std::condition_variable work;  // to the thread: a job, or stop
    std::condition_variable idle;  // to waiters: a job is finished
    std::deque<WriteJob> queue;
    std::string busy_path;     // the job being written, empty when none
    bool busy_chosen = false;  // it is a chosen write (busy_path: its lock)
    bool running = false;
    bool stopping = false;
    std::thread thread;
    std::vector<WriterReport> reports;  // log lines for the game's thread
    std::atomic<bool> has_reports{false};
    // Files whose last finished write was given up; `lost_count` is their
    // number, so that asking costs nothing while every write lands.
    std::vector<std::string> lost;
    std::atomic<int> lost_count{0};
    std::atomic<int> pending{0};  // queued plus the one being written
    std::atomic<int> given_up{0};
    std::atomic<int> delay_ms{0};
    // Without a thread (a build with none: the web's) each write is made
    // when it is queued, on the game's thread; `draining` while it is.
    bool threaded = kWriterThread;
    bool draining = false;
    // What failed when it was not the file itself (the lock beside it), for
    // the failure's line; the writer thread's alone.
    std::string failed_part;

    ~Writer() { Stop(); }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!running) return;
            stopping = true;
        }
        work.notify_all();
        thread.join();
        std::lock_guard<std::mutex> lock(mutex);
        running = false;
        stopping = false;
    }
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

void Report(Writer& w, const std::string& file, std::string line, bool must_say = false) {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.reports.push_back(WriterReport{file, std::move(line), must_say});
    w.has_reports.store(true, std::memory_order_release);
}

// The file's last finished write was given up (`lost`), or landed.
void NoteOutcome(Writer& w, const std::string& file, bool lost) {
    std::lock_guard<std::mutex> lock(w.mutex);
    for (auto it = w.lost.begin(); it != w.lost.end(); ++it) {
        if (*it != file) continue;
        if (lost) return;
        w.lost.erase(it);
        w.lost_count.store(static_cast<int>(w.lost.size()));
        return;
    }
    if (!lost) return;
    w.lost.push_back(file);
    w.lost_count.store(static_cast<int>(w.lost.size()));
}

// True when a newer write of `path` waits: the old one need not be tried again.
bool Superseded(Writer& w, const std::string& path) {
    std::lock_guard<std::mutex> lock(w.mutex);
    for (const WriteJob& job : w.queue) {
        if (!job.choose && job.path == path) return true;
    }
    return false;
}

// A temporary name of this process and write: two copies of the game, or two
// writes of one, never share one.
std::string UniqueTempSuffix() {
    static std::atomic<unsigned> temp_count{0};
    return ".tmp." + std::to_string(os::ProcessId()) + "." +
           std::to_string(temp_count.fetch_add(1));
}

// A merged file: under the lock every copy of the game takes, the file as it
// is now is read, merged and written through a temporary file of this
// process's own. 0, or -1 with errno set.
int WriteMerged(Writer& w, const WriteJob& job) {
    const int lock = os::TakeLock(job.path + ".lock");
    if (lock < 0) {
        w.failed_part = "its lock " + job.path + ".lock";
        return -1;
    }
    std::string text;
    const ReadResult read = ReadUserFileNow(job.path, job.max_bytes, &text);
    std::string out;
    const bool merged = job.merge(read == READ_OK ? &text : nullptr, &out);
    if (read != READ_MISSING && (read != READ_OK || !merged)) {
        const std::string aside = MoveAsideBadFile(job.path);
        Report(w, job.path,
               job.path + (read == READ_OK ? ": damaged" : ": could not be read") +
                   " when it was to be merged; " +
                   (aside.empty() ? "it could not be moved aside and is written over"
                                  : "kept as " + aside));
    }
    const int result = WriteFileAtomicVia(job.path, UniqueTempSuffix(), out.data(), out.size());
    if (result == 0 && job.written) job.written();
    os::LetLockGo(lock);
    return result;
}

// A chosen write: under the lock, the chooser looks at the folder as it is
// now and names the file, which is written before the lock goes. `target`
// learns the file's name for the log. 0 (also when nothing is to be
// written), or -1 with errno set.
int WriteChosen(Writer& w, const WriteJob& job, std::string* target) {
    const int lock = os::TakeLock(job.path);
    if (lock < 0) {
        w.failed_part = "the lock " + job.path;
        return -1;
    }
    const UserFileChoice choice = job.choose();
    if (!choice.note.empty()) Report(w, job.path, choice.note);
    int result = 0;
    if (!choice.path.empty()) {
        *target = choice.path;
        result = WriteFileAtomicVia(choice.path, UniqueTempSuffix(), job.bytes->data(),
                                    job.bytes->size());
        if (result == 0 && !choice.written.empty()) Report(w, choice.path, choice.written);
    }
    os::LetLockGo(lock);
    return result;
}

int WriteOnce(Writer& w, const WriteJob& job, std::string* target) {
    *target = job.path;
    if (job.choose) return WriteChosen(w, job, target);
    if (job.merge) return WriteMerged(w, job);
    return WriteFileAtomic(job.path, job.bytes->data(), job.bytes->size());
}

void WriteWithTries(Writer& w, const WriteJob& job) {
    if (const int delay = w.delay_ms.load(); delay > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    std::string target;
    for (int attempt = 1;; ++attempt) {
        errno = 0;
        w.failed_part.clear();
        const int written = WriteOnce(w, job, &target);
        if (written == 0) {
            if (attempt > 1)
                Report(w, target, target + ": written at try " + std::to_string(attempt));
            NoteOutcome(w, target, false);
            return;
        }
        const std::string why = w.failed_part.empty() ? os::ErrorText(errno)
                                                      : w.failed_part + ": " + os::ErrorText(errno);
        if (!job.choose && Superseded(w, job.path)) {
            Report(w, target,
                   target + ": could not be written (" + why + "); a newer version follows");
            return;
        }
        if (attempt == kTries) {
            w.given_up.fetch_add(1);
            Report(w, target,
                   target + ": NOT SAVED after " + std::to_string(kTries) + " tries (" + why + ")",
                   true);
            NoteOutcome(w, target, true);
            return;
        }
        Report(w, target, target + ": could not be written (" + why + "); trying again");
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryWaitMs[attempt - 1]));
    }
}

// Takes the first job of the queue and writes it; `lock` is held on entry
// and on return, not while the file is written.
void WriteFront(Writer& w, std::unique_lock<std::mutex>& lock) {
    WriteJob job = std::move(w.queue.front());
    w.queue.pop_front();
    w.busy_path = job.path;
    w.busy_chosen = static_cast<bool>(job.choose);
    lock.unlock();
    WriteWithTries(w, job);
    job.bytes.reset();
    lock.lock();
    w.busy_path.clear();
    w.busy_chosen = false;
    w.pending.fetch_sub(1);
    w.idle.notify_all();
}

void WriterThread(Writer* w) {
    std::unique_lock<std::mutex> lock(w->mutex);
    for (;;) {
        w->work.wait(lock, [w] { return !w->queue.empty() || w->stopping; });
        if (w->queue.empty()) return;  // stopping, and nothing is left to write
        WriteFront(*w, lock);
    }
}

void LogReports(Writer& w) {
    std::vector<WriterReport> lines;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        lines.swap(w.reports);
        w.has_reports.store(false, std::memory_order_relaxed);
    }
    for (const WriterReport& r : lines) {
        WriteLogLine(("writer: " + r.file).c_str(), r.must_say, r.line.c_str());
    }
}

bool PathPending(const Writer& w, const std::string& path) {
    if (!w.busy_path.empty() && Covers(w.busy_path, w.busy_chosen, path)) return true;
    for (const WriteJob& job : w.queue) {
        if (Covers(job.path, static_cast<bool>(job.choose), path)) return true;
    }
    return false;
}

}  // namespace

namespace {

// Queues `next`, in place of a write of its path still waiting.
void Queue(WriteJob next) {
    Writer& w = TheWriter();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        bool replaced = false;
        for (WriteJob& job : w.queue) {
            if (next.choose) break;  // each chosen write is a file of its own
            if (!job.choose && job.path == next.path) {
                job = std::move(next);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            w.queue.push_back(std::move(next));
            w.pending.fetch_add(1);
        }
        if (!w.threaded) {
            // A write queued while one is made (by a merge's callback)
            // waits for the loop below, so they land in order.
            if (w.draining) return;
            w.draining = true;
        } else if (!w.running) {
            w.running = true;
            w.thread = std::thread(WriterThread, &w);
        }
    }
    if (w.threaded) {
        w.work.notify_one();
        return;
    }
    std::unique_lock<std::mutex> lock(w.mutex);
    while (!w.queue.empty()) WriteFront(w, lock);
    w.draining = false;
}

}  // namespace

void QueueUserFileWrite(const std::string& path, std::shared_ptr<const std::string> bytes) {
    if (!bytes) return;
    WriteJob job;
    job.path = path;
    job.bytes = std::move(bytes);
    Queue(std::move(job));
}

void QueueUserFileMerge(const std::string& path, std::size_t max_bytes, UserFileMerge merge,
                        std::function<void()> written) {
    if (!merge) return;
    WriteJob job;
    job.path = path;
    job.merge = std::move(merge);
    job.max_bytes = max_bytes;
    job.written = std::move(written);
    Queue(std::move(job));
}

void QueueUserFileChosen(const std::string& lock_path, std::shared_ptr<const std::string> bytes,
                         UserFileChooser choose) {
    if (!bytes || !choose) return;
    WriteJob job;
    job.path = lock_path;
    job.bytes = std::move(bytes);
    job.choose = std::move(choose);
    Queue(std::move(job));
}

void QueueUserFileWrite(const std::string& path, std::string bytes) {
    QueueUserFileWrite(path, std::make_shared<const std::string>(std::move(bytes)));
}

void FlushUserFileWrites() {
    Writer& w = TheWriter();
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        w.idle.wait(lock, [&w] { return w.queue.empty() && w.busy_path.empty(); });
    }
    LogReports(w);
}

void WaitForUserFileWrite(const std::string& path) {
    Writer& w = TheWriter();
    if (w.pending.load() == 0) return;
    std::unique_lock<std::mutex> lock(w.mutex);
    w.idle.wait(lock, [&w, &path] { return !PathPending(w, path); });
}

int UserFileWritesGivenUp() {
    return TheWriter().given_up.load();
}

bool UserFileNotSaved(const std::string& path) {
    Writer& w = TheWriter();
    if (w.lost_count.load() == 0) return false;
    std::lock_guard<std::mutex> lock(w.mutex);
    for (const std::string& file : w.lost) {
        if (file == path) return true;
    }
    return false;
}

void ReportUserFileWrites() {
    Writer& w = TheWriter();
    if (w.has_reports.load(std::memory_order_acquire)) LogReports(w);
}

void EndUserFileWriter() {
    FlushUserFileWrites();
    TheWriter().Stop();
}

void SetUserFileWriterThread(bool threaded) {
    Writer& w = TheWriter();
    FlushUserFileWrites();
    w.Stop();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.threaded = threaded;
}

void SetUserFileWriteDelay(int ms) {
    TheWriter().delay_ms.store(ms > 0 ? ms : 0);
}
