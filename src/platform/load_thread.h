// What the platform's loading threads share: a thread that takes loads one
// after another and decodes each without the lock, and the game's thread
// taking a load itself when it needs it before the thread has come to it.
// A Load has `stage`, under the mutex, whose values include kQueued,
// kDecoding, kDecoded and kDone in that order (anything before kDecoding is
// not taken yet).
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform_loads {

// A build without threads (the web's, QUORVEL_ONE_THREAD) starts none: each
// load is then decoded on the game's thread when it is needed (Finish).
#ifdef QUORVEL_ONE_THREAD
constexpr bool kLoadThreads = false;
#else
constexpr bool kLoadThreads = true;
#endif

class LoadThread {
public:
    std::mutex mutex;
    std::condition_variable changed;  // a load decoded, a load queued, or stop

    LoadThread() = default;
    LoadThread(const LoadThread&) = delete;
    LoadThread& operator=(const LoadThread&) = delete;
    // The owner stops the thread in its own destructor, before the loads go.
    ~LoadThread() { Stop(); }

    bool Running() const { return thread_.joinable(); }

    // Starts the thread: `next` (run under `mutex`) gives the next load due
    // or nullptr, and `decode` (run without it) decodes one.
    template <class Next, class Decode>
    void Start(Next next, Decode decode) {
        if (!kLoadThreads) return;
        thread_ = std::thread([this, next, decode] {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;) {
                auto* load = next();
                changed.wait(lock, [&] { return stop_ || load || (load = next()); });
                if (stop_) return;
                if (load->stage != load->kQueued) continue;  // taken or freed meanwhile
                load->stage = load->kDecoding;
                lock.unlock();
                decode(*load);
                lock.lock();
                load->stage = load->kDecoded;
                changed.notify_all();
            }
        });
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop_ = true;
        }
        changed.notify_all();
        if (thread_.joinable()) thread_.join();
        stop_ = false;
    }

    // `load` decoded: here when no thread has taken it yet, else waited for.
    // True for the one call that is to put it in place (it is then kDone).
    template <class Load, class Decode>
    bool Finish(Load& load, Decode decode) {
        std::unique_lock<std::mutex> lock(mutex);
        if (load.stage < Load::kDecoding) {
            load.stage = Load::kDecoding;
            lock.unlock();
            decode(load);
            lock.lock();
            load.stage = Load::kDecoded;
        }
        changed.wait(lock, [&load] { return load.stage >= Load::kDecoded; });
        if (load.stage == Load::kDone) return false;
        load.stage = Load::kDone;
        return true;
    }

private:
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace platform_loads
