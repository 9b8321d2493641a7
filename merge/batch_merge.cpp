#include "merge/batch_merge.h"

#include "app/long_operation.h"
#include "app/workspace.h"
#include "image/atomic_file.h"
#include "image/cx_image.h"
#include "merge/batch_platform.h"
#include "merge/batch_run.h"
#include "merge/batch_workers.h"
#include "merge/progress_colours.h"

#include <algorithm>
#include <new>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessary {

namespace {

constexpr size_t kMark = 0;
constexpr size_t kFile = 1;

// Every file of a run needs images of the same few sizes. While the run lasts, large blocks are
// kept in the heap instead of being mapped afresh for each file, so their pages are reused rather
// than faulted in and cleared by the system again (less than half the time per file); at the end
// the allocator's defaults come back and the memory is handed back.
class ReusedLargeBlocks {
public:
    ReusedLargeBlocks()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, kLarge);
        mallopt(M_TRIM_THRESHOLD, kLarge);
#endif
    }
    ~ReusedLargeBlocks()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, kDefault);
        mallopt(M_TRIM_THRESHOLD, kDefault);
        malloc_trim(0);
#endif
    }
    ReusedLargeBlocks(const ReusedLargeBlocks&) = delete;
    ReusedLargeBlocks& operator=(const ReusedLargeBlocks&) = delete;

private:
    static constexpr int kLarge = 1 << 30;
    static constexpr int kDefault = 128 * 1024;
};

} // namespace

int defaultBatchJobs()
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxBatchJobs);
}

bool batchMergePossible(const MergeWorkspace& workspace)
{
    if (workspace.sourceCount < 2)
        return false;
    const VIrorozIzi* mark = workspace.documents[kMark].get();
    const VIrorozIzi* file = workspace.documents[kFile].get();
    return mark && !mark->image.empty() && file && file->sourceKind == kSourceImageFile
        && !file->filePath.empty();
}

namespace {

void tally(BatchSummary& summary, const BatchFile& file, const FileEnd& end)
{
    switch (end.kind) {
    case FileEnd::Written:
        summary.written.push_back(file.outputName);
        break;
    case FileEnd::Failed:
        summary.failed.push_back({ file.name, end.reason });
        break;
    case FileEnd::DoneBefore:
        ++summary.doneBefore;
        break;
    case FileEnd::Aborted:
        summary.aborted = true;
        break;
    }
}

BatchSummary runFiles(const MergeWorkspace& model, const BatchSettings& settings, Platform& platform,
    BatchListener* listener, PixelPath path)
{
    BatchSummary summary;
    const VIrorozIzi* mark = model.sourceCount >= 1 ? model.documents[kMark].get() : nullptr;
    if (!mark || mark->image.empty()) {
        platform.messageBox(kBatchNeedsTwoSources, MessageIcon::Error, MessageButtons::Ok);
        return summary;
    }
    const std::string refusal = prepareTargetFolder(settings.targetFolder, settings.inputFolder);
    if (!refusal.empty()) {
        platform.messageBox(refusal, MessageIcon::Error, MessageButtons::Ok);
        return summary;
    }
    // A run that was killed left its half-written results behind as temporary files.
    removeAbandonedTemporaries(settings.targetFolder);
    std::vector<std::string> names;
    if (settings.listedFiles.empty() && (!listBatchImages(settings.inputFolder, names) || names.empty())) {
        platform.messageBox(kImageFilesNotFound, MessageIcon::Error, MessageButtons::Ok);
        return summary;
    }
    // A listed run's files are not copied (a list may hold millions), only a share of them.
    const std::vector<BatchFile> planned = settings.listedFiles.empty() ? planBatchOutputs(names) : std::vector<BatchFile> {};
    const std::vector<BatchFile>& all = settings.listedFiles.empty() ? planned : settings.listedFiles;
    const bool whole = settings.shard.count == 1 && settings.shard.index == 1;
    const std::vector<BatchFile> share = whole ? std::vector<BatchFile> {} : shareOf(all, settings.shard);
    const std::vector<BatchFile>& files = whole ? all : share;
    summary.started = true;
    summary.listed = int(files.size());

    ReusedLargeBlocks reuse;
    BatchPlatform batchPlatform(platform, settings.pollInterval);
    LongOperation operation(batchPlatform);
    operation.showPaneText(0, kPressEscText);
    if (settings.jobs > 1 && files.size() > 1) {
        if (const auto ends = runFilesOnThreads(model, settings, files, batchPlatform, operation, listener, path)) {
            for (size_t i = 0; i < files.size(); ++i)
                if ((*ends)[i])
                    tally(summary, files[i], *(*ends)[i]);
                else
                    summary.aborted = true;
            return summary;
        }
    }
    BatchRun run(model, settings, batchPlatform, operation, path);
    const int count = int(files.size());
    for (int i = 0; i < count; ++i) {
        const BatchFile& file = files[size_t(i)];
        if (listener)
            listener->fileStarted(i, count, file);
        // Between files: the window shows the file's name, and Esc may end the run.
        batchPlatform.pollAtOnce();
        if (operation.pollEscape() || (settings.stopRequested && settings.stopRequested())) {
            summary.aborted = true;
            break;
        }
        const FileEnd end = runOneFile(run, settings, file);
        if (end.kind == FileEnd::Aborted) {
            summary.aborted = true;
            break;
        }
        tally(summary, file, end);
        if (listener && end.kind != FileEnd::DoneBefore)
            listener->fileFinished(i, count, file, end.kind == FileEnd::Written);
    }
    return summary;
}

} // namespace

BatchSummary runBatchMerge(const MergeWorkspace& model, const BatchSettings& settings, Platform& platform,
    BatchListener* listener, PixelPath path)
{
    // The images have their own checked allocations; what is left (names, small records) must
    // not throw out of the core either. The results written so far stay.
    try {
        return runFiles(model, settings, platform, listener, path);
    } catch (const std::bad_alloc&) {
        platform.messageBox(kRunOutOfMemory, MessageIcon::Error, MessageButtons::Ok);
        return BatchSummary {};
    }
}

std::string batchSummaryText(const BatchSummary& summary, const std::string& targetFolder)
{
    std::string text = summary.aborted ? kBatchStopped : kBatchComplete;
    const size_t written = summary.written.size();
    text += "\n\n" + std::to_string(written) + (written == 1 ? " file" : " files") + " of "
        + std::to_string(summary.listed) + " written to " + targetFolder + ".";
    if (summary.doneBefore > 0)
        text += " " + std::to_string(summary.doneBefore) + " of them had been written before.";
    if (!summary.failed.empty()) {
        text += "\n\n" + std::to_string(summary.failed.size()) + " failed:";
        for (const BatchFailure& f : summary.failed)
            text += "\n" + f.name + ": " + f.reason;
    }
    return text;
}

} // namespace tessary
