#pragma once
#include "merge/batch_merge.h"
#include "merge/batch_run.h"

#include <functional>
#include <optional>
#include <vector>

namespace tessary {

class BatchPlatform;
class LongOperation;

// Runs `files` on `settings.jobs` threads at once, each merging one file at a time with a
// BatchRun of its own, so the decoding, merging and encoding of different files overlap; at most
// that many files are in hand, and they are taken (and told started) in their order. The calling
// thread only watches: it tells `listener` which files start and end, passes on the workers' notes, and polls Esc (through `operation`, on `platform`,
// at once when a file starts) and `settings.stopRequested`; once either stops the run, no file is
// started but those in hand are finished.
// Returns each file's end in the order of `files` (none for a file never started), or nothing at
// all when the system would start no thread (then no file was touched).
std::optional<std::vector<std::optional<FileEnd>>> runFilesOnThreads(const MergeWorkspace& model,
    const BatchSettings& settings, const std::vector<BatchFile>& files, BatchPlatform& platform,
    LongOperation& operation, BatchListener* listener, PixelPath path);

} // namespace tessary
