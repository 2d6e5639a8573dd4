// The writer thread: the player's files are written here, off the frame.
// Game code queues a path and its bytes (or how to merge them with the file
// on disk); the thread writes them atomically one after another, tries a
// failed write again a few times, and leaves its reports for the game's
// thread to log (the log is not shared between threads).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/platform_state.h"
#include "platform/user_files.h"

namespace {

constexpr int kTries = 4;
// The wait before the second, third and fourth try.
constexpr int kRetryWaitMs[kTries - 1] = {50, 250, 1000};

struct WriteJob {
    std::string path;
    std::shared_ptr<const std::string> bytes;  // or, for a merged file:
    UserFileMerge merge;
    std::size_t max_bytes = 0;
};

struct Writer {
    std::mutex mutex;
    std::condition_variable work;  // to the thread: a job, or stop
    std::condition_variable idle;  // to waiters: a job is finished
    std::deque<WriteJob> queue;
    std::string busy_path;  // the job being written, empty when none
    bool running = false;
    bool stopping = false;
    std::thread thread;
    std::vector<std::string> reports;  // log lines for the game's thread
    std::atomic<bool> has_reports{false};
    std::atomic<int> pending{0};  // queued plus the one being written
    std::atomic<int> given_up{0};
    std::atomic<int> delay_ms{0};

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

std::string Reason(int error) {
    char buffer[128];
    return strerror_r(error, buffer, sizeof buffer);  // the GNU form returns the text
}

void Report(Writer& w, std::string line) {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.reports.push_back(std::move(line));
    w.has_reports.store(true, std::memory_order_release);
}

// True when a newer write of `path` waits: the old one need not be tried again.
bool Superseded(Writer& w, const std::string& path) {
    std::lock_guard<std::mutex> lock(w.mutex);
    for (const WriteJob& job : w.queue) {
        if (job.path == path) return true;
    }
    return false;
}

// A merged file: under the lock every copy of the game takes, the file as it
// is now is read, merged and written through a temporary file of this
// process's own. 0, or -1 with errno set.
int WriteMerged(Writer& w, const WriteJob& job) {
    static std::atomic<unsigned> temp_count{0};
    const std::size_t slash = job.path.rfind('/');
    if (slash != std::string::npos && slash > 0 && MakeDirs(job.path.substr(0, slash)) != 0) {
        return -1;
    }
    const int lock = open((job.path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return -1;
    while (flock(lock, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        close(lock);
        errno = error;
        return -1;
    }
    std::string text;
    const ReadResult read = ReadUserFileNow(job.path, job.max_bytes, &text);
    std::string out;
    const bool merged = job.merge(read == READ_OK ? &text : nullptr, &out);
    if (read != READ_MISSING && (read != READ_OK || !merged)) {
        const std::string aside = MoveAsideBadFile(job.path);
        Report(w, job.path + (read == READ_OK ? ": damaged" : ": could not be read") +
                      " when it was to be merged; " +
                      (aside.empty() ? "it could not be moved aside" : "kept as " + aside));
    }
    const std::string temp_suffix =
        ".tmp." + std::to_string(getpid()) + "." + std::to_string(temp_count.fetch_add(1));
    const int result = WriteFileAtomicVia(job.path, temp_suffix, out.data(), out.size());
    const int error = errno;
    close(lock);  // lets the lock go
    errno = error;
    return result;
}

void WriteWithTries(Writer& w, const WriteJob& job) {
    if (const int delay = w.delay_ms.load(); delay > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    for (int attempt = 1;; ++attempt) {
        errno = 0;
        const int written = job.merge
                                ? WriteMerged(w, job)
                                : WriteFileAtomic(job.path, job.bytes->data(), job.bytes->size());
        if (written == 0) {
            if (attempt > 1) Report(w, job.path + ": written at try " + std::to_string(attempt));
            return;
        }
        const std::string why = Reason(errno);
        if (Superseded(w, job.path)) {
            Report(w, job.path + ": could not be written (" + why + "); a newer version follows");
            return;
        }
        if (attempt == kTries) {
            w.given_up.fetch_add(1);
            Report(w, job.path + ": NOT SAVED after " + std::to_string(kTries) + " tries (" + why +
                          ")");
            return;
        }
        Report(w, job.path + ": could not be written (" + why + "); trying again");
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryWaitMs[attempt - 1]));
    }
}

void WriterThread(Writer* w) {
    std::unique_lock<std::mutex> lock(w->mutex);
    for (;;) {
        w->work.wait(lock, [w] { return !w->queue.empty() || w->stopping; });
        if (w->queue.empty()) return;  // stopping, and nothing is left to write
        WriteJob job = std::move(w->queue.front());
        w->queue.pop_front();
        w->busy_path = job.path;
        lock.unlock();
        WriteWithTries(*w, job);
        job.bytes.reset();
        lock.lock();
        w->busy_path.clear();
        w->pending.fetch_sub(1);
        w->idle.notify_all();
    }
}

void LogReports(Writer& w) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        lines.swap(w.reports);
        w.has_reports.store(false, std::memory_order_relaxed);
    }
    for (const std::string& line : lines) WriteLog("%s\n", line.c_str());
}

bool PathPending(const Writer& w, const std::string& path) {
    if (w.busy_path == path) return true;
    for (const WriteJob& job : w.queue) {
        if (job.path == path) return true;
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
            if (job.path == next.path) {
                job = std::move(next);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            w.queue.push_back(std::move(next));
            w.pending.fetch_add(1);
        }
        if (!w.running) {
            w.running = true;
            w.thread = std::thread(WriterThread, &w);
        }
    }
    w.work.notify_one();
}

}  // namespace

void QueueUserFileWrite(const std::string& path, std::shared_ptr<const std::string> bytes) {
    if (!bytes) return;
    WriteJob job;
    job.path = path;
    job.bytes = std::move(bytes);
    Queue(std::move(job));
}

void QueueUserFileMerge(const std::string& path, std::size_t max_bytes, UserFileMerge merge) {
    if (!merge) return;
    WriteJob job;
    job.path = path;
    job.merge = std::move(merge);
    job.max_bytes = max_bytes;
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

void ReportUserFileWrites() {
    Writer& w = TheWriter();
    if (w.has_reports.load(std::memory_order_acquire)) LogReports(w);
}

void EndUserFileWriter() {
    FlushUserFileWrites();
    TheWriter().Stop();
}

void SetUserFileWriteDelay(int ms) {
    TheWriter().delay_ms.store(ms > 0 ? ms : 0);
}
