#include "merge/batch_workers.h"

#include "app/long_operation.h"
#include "app/silent_platform.h"
#include "merge/batch_platform.h"
#include "merge/progress_colours.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <new>
#include <system_error>
#include <optional>
#include <thread>
#include <utility>

namespace tessary {

namespace {

// What a worker tells the watching thread: a file started or ended, or a passing note.
struct News {
    enum Kind { Started, Ended, Note } kind;
    int index = 0;
    FileEnd end {};
    std::string note {};
};

class NewsBoard {
public:
    void post(News news)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(news));
        }
        posted_.notify_one();
    }
    // The next of `count` files for a worker, told as started in the same step, so the files
    // are told started in their order; none when all are taken.
    std::optional<size_t> startNext(size_t count)
    {
        size_t index = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_ >= count)
                return std::nullopt;
            index = next_++;
            queue_.push_back({ News::Started, int(index) });
        }
        posted_.notify_one();
        return index;
    }
    // What was posted, waiting at most `wait` for something.
    std::deque<News> take(std::chrono::milliseconds wait)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        posted_.wait_for(lock, wait, [this] { return !queue_.empty(); });
        return std::exchange(queue_, {});
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<News> queue_;
    size_t next_ = 0;
};

// A worker has nobody in front of it: its questions are answered No (so it never abandons a
// file), its messages become the file's reason (BatchPlatform), and its passing notes reach the
// user through the watching thread.
class WorkerPlatform final : public SilentPlatform {
public:
    explicit WorkerPlatform(NewsBoard& board)
        : board_(board)
    {
    }
    void showStatusMessage(const std::string& text) override { board_.post({ News::Note, 0, {}, text }); }

private:
    NewsBoard& board_;
};

struct Worker {
    Worker(const MergeWorkspace& model, const BatchSettings& settings, NewsBoard& board, PixelPath path)
        : relay(board)
        , platform(relay, settings.pollInterval)
        , operation(platform)
        , run(model, settings, platform, operation, path)
    {
    }
    WorkerPlatform relay;
    BatchPlatform platform;
    LongOperation operation;
    BatchRun run;
    std::thread thread;
};

// The workers of one run. However the watching ends (an exception included), they are told to
// stop and waited for: none outlives the files, the board and the model it reads.
struct Crew {
    ~Crew()
    {
        stop.store(true);
        for (Worker& w : workers)
            if (w.thread.joinable())
                w.thread.join();
    }
    std::list<Worker> workers;
    std::atomic<bool> stop { false };
    // How many workers have left (no file is left for them, or the run was stopped): counted
    // without allocating, so the watching always learns it, after all their news.
    std::atomic<size_t> left { 0 };
};

void work(Worker& worker, const BatchSettings& settings, const std::vector<BatchFile>& files, Crew& crew,
    NewsBoard& board)
{
    // Only running out of memory can throw here; a file whose end cannot be told counts as not
    // done.
    try {
        while (!crew.stop.load()) {
            const std::optional<size_t> taken = board.startNext(files.size());
            if (!taken)
                break;
            FileEnd end;
            try {
                end = runOneFile(worker.run, settings, files[*taken]);
            } catch (const std::bad_alloc&) {
                end = { FileEnd::Failed, kNotEnoughMemoryText };
            }
            board.post({ News::Ended, int(*taken), std::move(end) });
        }
    } catch (const std::bad_alloc&) {
        crew.stop.store(true);
    }
    crew.left.fetch_add(1);
}

} // namespace

std::optional<std::vector<std::optional<FileEnd>>> runFilesOnThreads(const MergeWorkspace& model,
    const BatchSettings& settings, const std::vector<BatchFile>& files, BatchPlatform& platform,
    LongOperation& operation, BatchListener* listener, PixelPath path)
{
    std::vector<std::optional<FileEnd>> ends(files.size());
    NewsBoard board;
    // Each file is merged on one thread: the threads are the files.
    const PixelPath workerPath = path == PixelPath::RowsTwoThreads ? PixelPath::Rows : path;
    const size_t jobs = std::min(size_t(std::max(settings.jobs, 1)), files.size());
    Crew crew;
    for (size_t i = 0; i < jobs; ++i)
        crew.workers.emplace_back(model, settings, board, workerPath);
    std::atomic<bool>& stop = crew.stop;
    size_t started = 0;
    for (Worker& w : crew.workers) {
        try {
            w.thread = std::thread([&w, &settings, &files, &crew, &board] { work(w, settings, files, crew, board); });
        } catch (const std::system_error&) {
            break; // the system gives no more threads: those started share the files
        }
        ++started;
    }
    if (started == 0)
        return std::nullopt;

    const int count = int(files.size());
    const auto askedToStop = [&] {
        return operation.pollEscape() || (settings.stopRequested && settings.stopRequested());
    };
    size_t ended = 0;
    for (;;) {
        // Read before taking: a worker posts all its news before it leaves.
        const bool allLeft = crew.left.load() == started;
        for (News& news : board.take(allLeft ? std::chrono::milliseconds(0) : settings.pollInterval)) {
            switch (news.kind) {
            case News::Note:
                platform.showStatusMessage(news.note);
                break;
            case News::Started:
                if (listener)
                    listener->fileStarted(news.index, count, files[size_t(news.index)]);
                // As between files of one at a time: the window shows the file's name, and Esc
                // is looked at whatever the interval.
                platform.pollAtOnce();
                if (!stop.load() && askedToStop())
                    stop.store(true);
                break;
            case News::Ended:
                if (listener && news.end.kind != FileEnd::DoneBefore)
                    listener->fileFinished(
                        news.index, count, files[size_t(news.index)], news.end.kind == FileEnd::Written);
                ends[size_t(news.index)] = std::move(news.end);
                operation.showProgress(int(++ended * 100 / files.size()), kProgressMerging);
                break;
            }
        }
        if (allLeft)
            break;
        if (!stop.load() && askedToStop())
            stop.store(true);
    }
    return ends;
}

} // namespace tessary
