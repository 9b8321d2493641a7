#pragma once
#include "app/workspace.h"
#include "merge/batch_merge.h"
#include "merge/batch_placement.h"
#include "merge/pixel_path.h"

#include <string>

namespace tessary {

class BatchPlatform;
class LongOperation;

// A run's own workspace: the watermark as source 1 and a place for each file as source 2.
// Each thread of a run merges with a BatchRun of its own; they share only `model`, which they
// read. Made on the thread that starts the run (it takes its own share of the watermark's
// pixels there), then used on one thread.
class BatchRun {
public:
    BatchRun(const MergeWorkspace& model, const BatchSettings& settings, BatchPlatform& platform,
        LongOperation& operation, PixelPath path);

    enum class Outcome { Written, Failed, Aborted };
    // Merges one file and writes its result; the reason of a failure is left in `reason`.
    Outcome merge(const BatchFile& file, std::string& reason);

private:
    Outcome mergeFile(const BatchFile& file, std::string& reason);
    Outcome transformMark(std::string& reason);

    const BatchSettings& settings_;
    BatchPlatform& platform_;
    LongOperation& operation_;
    PixelPath path_;
    MaskedDib mark_;
    MergeWorkspace ws_;
    SavedWatermark saved_;
    Size markOriginal_;
    bool markReady_ = false;
};

// How one file of a run ended.
struct FileEnd {
    enum Kind { Written, Failed, DoneBefore, Aborted } kind;
    std::string reason;
};

// One file of the run: passed over when the manifest records it done and its result exists,
// otherwise merged and written, and its end recorded in the manifest.
FileEnd runOneFile(BatchRun& run, const BatchSettings& settings, const BatchFile& file);

} // namespace tessary
